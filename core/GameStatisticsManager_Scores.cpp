// GameStatisticsManager: kill points with their popups, stars, and score reporting to the game
// services and the tournament.

#include <cmath>
#include <optional>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "hud/GUIManagerInGame.h"
#include "mission/GameController.h"
#include "services/GooglePlayServicesManager.h"
#include "web/TournamentManager.h"
#include "web/TournamentServices.h"

namespace {

// Ideal mission time in seconds by mission number; 60 for any other number.
constexpr int kIdealTimes[] = {
    0,                                                                       // unused: 0 gives 60
    93,   174,  87,   71,   151, 118, 127, 108, 127, 116, 164, 94, 72, 122,  // 1-14
    180,  180,  180,  180,  180, 180, 180,                                   // 15-21
    390,  330,  210,  300,  210, 240, 240, 180, 210, 240, 240,               // 22-32
    300,  300,  300,  300,                                                   // 33-36
    9999, 9999, 9999, 9999,                                                  // 37-40
};

// A figure over a divisor, clamped to [0, top]; a zero divisor gives top for a positive figure
// and no value for 0.
std::optional<float> Ratio(float figure, float divisor, float top) {
    // Testing for zero first keeps infinity and NaN out of the star sum: 3 hits with 0 shots give
    // top, while 0 of 0 is left for the caller to handle.
    if (divisor == 0) return figure > 0 ? std::optional<float>(top) : std::nullopt;
    return std::fmax(0.0f, std::fmin(figure / divisor, top));
}

// Nearest whole number, halves to the even one; s lies in [0, 3].
int RoundHalfEven(float s) {
    const float whole = std::floor(s);
    const float part  = s - whole;
    int         n     = static_cast<int>(whole);
    // Parity matters just for an exact half: 1.5 has the odd whole part 1 and goes up to 2, while
    // 2.5 has the even 2 and stays there.
    if (part > 0.5f || (part == 0.5f && n % 2 != 0)) ++n;
    return n;
}

// Whole units of a non-negative figure; NaN and negatives give 0.
int Whole(float figure) {
    return figure > 0 ? static_cast<int>(std::fmin(figure, 2.0e9f)) : 0;
}

// Whole milliseconds, 12.5 s giving 12500. Negative and NaN times fail the comparison and give 0,
// and the cap stays below the 64-bit limit of about 9.22e18, past which the cast would be
// undefined.
std::int64_t Milliseconds(float seconds) {
    const float ms = seconds * 1000.0f;
    return ms > 0 ? static_cast<std::int64_t>(std::fmin(ms, 9.0e18f)) : 0;
}

}  // namespace

// --- Kill points

void GameStatisticsManager::GiveKillPoints(int num, bool head) {
    const Ref<GameObject>& popup = head ? killPointsHeadObj : killPointsObj;
    // While this popup still shows an earlier award, nothing is counted yet: the award goes to a
    // retry coroutine that calls back here once the popup has hidden. Body and head popups don't
    // wait for each other.
    if (popup && popup->activeSelf()) {
        StartCoroutine(head ? GKPH(num) : GKP(num));
        return;
    }
    // The mission counter takes the award at once, while the lifetime total lags behind until its
    // count-up ends.
    killPointsCurrentLevel += num;
    StartCoroutine(UpdateTotalKillPoints(num, true));
    StartCoroutine(UpdateKillPointsUI(num, head));
    if (popup) {
        popup->SetActive(true);
    } else {
        Log::Warning("GameStatisticsManager: no {} kill-point popup; points counted without it",
                     head ? "head-shot" : "body-shot");
    }
    // The sound needs the stored "soundfx" setting at 1; with nothing stored, the default 0 keeps
    // it silent.
    if (!head || PlayerPrefs::GetInt("soundfx", 0) != 1 || headShotAudio.empty()) return;
    Ref<AudioSource> source = GetComponent<AudioSource>();
    if (source) {
        source->PlayOneShot(AudioClip::Load(headShotAudio));
    } else {
        Log::Warning("GameStatisticsManager: no audio source for the head-shot sound");
    }
}

void GameStatisticsManager::GiveBonusPts(int num) {
    killPointsCurrentLevel += num;
    StartCoroutine(UpdateTotalKillPoints(num, true));
}

// Adds num to the lifetime total in 30 equal parts, one per fixed step: 60 points go in as 2.0 a
// step. updatingPrev lets one count-up run at a time, and the others poll it each fixed step until
// it clears.
Routine GameStatisticsManager::UpdateTotalKillPoints(int num, bool positive) {
    while (updatingPrev) co_await WaitForFixedUpdate{};
    updatingPrev      = true;
    const float delta = static_cast<float>(num) / 30.0f;
    for (int i = 0; i < 30; ++i) {
        float& total = IsHeroic() ? totalKillPoints : totalKillPointsLegendary;
        total += positive ? delta : -delta;
        co_await WaitForFixedUpdate{};
    }
    updatingPrev = false;
    SaveStats();
}

Routine GameStatisticsManager::UpdateKillPointsUI(int num, bool head) {
    const Ref<Text>       label = head ? killpointsHeadText : killpointsText;
    const Ref<GameObject> popup = head ? killPointsHeadObj : killPointsObj;
    float                 j     = 0;
    // j sums the step times from 0 to just past 1, so the number climbs for about a second; at j =
    // 0.5 an award of 50 shows +25.
    while (j <= 1) {
        if (label) label->text = fmt::format("+{}", static_cast<int>(j * static_cast<float>(num)));
        co_await WaitForFixedUpdate{};
        j += Time::deltaTime();
    }
    // The loop need not meet j = 1 exactly, so the full award is written here. Hiding the popup
    // afterwards is what GKP and GKPH wait for.
    if (label) label->text = fmt::format("+{}", num);
    co_await WaitForSeconds{0.25f};
    if (popup) popup->SetActive(false);
}

// Waits at least one fixed step, then until the popup hides. Of several waiting awards, the first
// to resume shows the popup again and the rest keep waiting, so they appear one by one.
Routine GameStatisticsManager::GKP(int num) {
    do co_await WaitForFixedUpdate{};
    while (killPointsObj && killPointsObj->activeSelf());
    GiveKillPoints(num, false);
}

Routine GameStatisticsManager::GKPH(int num) {
    do co_await WaitForFixedUpdate{};
    while (killPointsHeadObj && killPointsHeadObj->activeSelf());
    GiveKillPoints(num, true);
}

// --- Stars

int GameStatisticsManager::IdealMissionTime(int mission) {
    const bool listed = mission >= 1 && mission < static_cast<int>(std::size(kIdealTimes));
    return listed ? kIdealTimes[mission] : 60;
}

int GameStatisticsManager::IdealMissionTime() const {
    return IdealMissionTime(static_cast<int>(GameState::GetInstance().currentMission));
}

// Worked case: 4 head shots in 10 kills give H = 0.4, 15 hits in 20 shots A = 0.75, an 80 m shot L
// = 40 / 100 = 0.4, and 142 s against an ideal 71 s T = 35.5 / 142 = 0.25. The sum 1.8 rounds to 2
// stars, and the caps hold it to 3 at most.
int GameStatisticsManager::RewardedStars(const MissionFigures& f, float idealTime) {
    const auto H = Ratio(static_cast<float>(f.headKills), static_cast<float>(f.kills), 1.0f);
    const auto A = Ratio(static_cast<float>(f.shotsHit), static_cast<float>(f.shotsFired), 1.0f);
    const auto L = Ratio(f.longestShot * 0.5f, 100.0f, 0.5f);
    const auto T = Ratio(idealTime * 0.5f, f.timePlayed, 0.5f);
    // No kill, or neither a shot nor a hit: the sum has no value, and the mission earns nothing.
    if (f.kills == 0 || !A || !L || !T) {
        Log::Info(
            "Stars Calculated: 0 ---- Criterias: none (no kill, or neither a shot nor a hit)");
        return 0;
    }
    const float S = ((*H + *A) + *L) + *T;
    Log::Info("Stars Calculated: {} ---- Criterias: {},{},{},{}", S, *H, *A, *L, *T);
    return RoundHalfEven(S);
}

// Reads the counters of the current mission, so it has to run before they are reset.
int GameStatisticsManager::CalculateRewardedStarts() {
    MissionFigures f;
    f.kills       = killsCurrentLevel;
    f.headKills   = headKillsCurrentLevel;
    f.shotsFired  = shotsFiredCurrentLevel;
    f.shotsHit    = shotsHitEnemyCurrentLevel;
    f.longestShot = longestShotDistanceCurrentLevel;
    f.timePlayed  = totalTimePlayedCurrentLevel;
    return RewardedStars(f, static_cast<float>(IdealMissionTime()));
}

// --- Game services

void GameStatisticsManager::GPGSPushLeaderboardData() {
    Log::Info("LB PUSH");
    Ref<GooglePlayServicesManager> services = GooglePlayServicesManager::instance;
    if (!services.get()) {
        Log::Warning(
            "GameStatisticsManager: no game-services manager has started; no scores posted");
        return;
    }
    // The menu scene that held it may be gone: posting reads only its identifier lists.
    services->GPSGPostScoreToLeaderBoard(1, Milliseconds(totalTimePlayed));
    // Accuracy goes out in hundredths of a percent, 87 as 8700, widened to 64 bits before the
    // multiplication.
    services->GPSGPostScoreToLeaderBoard(2, static_cast<std::int64_t>(accuracy) * 100);
    services->GPSGPostScoreToLeaderBoard(3, longestShotDistance);
    services->GPSGPostScoreToLeaderBoard(4, totalheadKills);
    services->GPSGPostScoreToLeaderBoard(5, totalKills);
}

void GameStatisticsManager::GPGSPushAchievementData() {
    Log::Info("ACH PUSH");
    Log::Info("kills:{}", totalKills);
    Log::Info("head-kills:{}", totalheadKills);
    Log::Info("ACH PUSH");
    Ref<GooglePlayServicesManager> services = GooglePlayServicesManager::instance;
    if (!services.get()) {
        Log::Warning(
            "GameStatisticsManager: no game-services manager has started; no achievements posted");
        return;
    }
    static constexpr int kThresholds[] = {50, 100, 200};
    // The thresholds rise, so the loop stops at the first one not reached: 120 kills post
    // achievements 0 and 1. Head kills use the same limits with indices 3 to 5.
    for (int i = 0; i < 3 && totalKills >= kThresholds[i]; ++i)
        services->GPSGPostAchievement(i, 100);
    for (int i = 0; i < 3 && totalheadKills >= kThresholds[i]; ++i)
        services->GPSGPostAchievement(3 + i, 100);
}

// --- Tournament

std::string GameStatisticsManager::GetTournamentKey() const {
    return PlayerPrefs::GetString(TournamentManager::tournamentID, "");
}

// Adds the mission's counters to totals stored under keys that begin with the tournament key, then
// pushes the new totals. Each call adds them again, so it belongs once per mission, before the
// counters are reset.
void GameStatisticsManager::TournamentSaveStats() {
    const std::string   T          = GetTournamentKey();
    Ref<GameController> controller = GameController::instance;
    if (T.empty() || !controller || !controller->isEndless) return;

    // Returns the new total, so the pushed figure equals the stored one: 40 stored kills plus 12
    // make 52 in both.
    auto add = [&](const char* name, int amount) {
        const int total = PlayerPrefs::GetInt(T + name, 0) + amount;
        PlayerPrefs::SetInt(T + name, total);
        return total;
    };
    const int kills   = add("StatstotalKills", killsCurrentLevel);
    const int heads   = add("StatstotalheadKills", headKillsCurrentLevel);
    const int fired   = add("StatstotalShotsFired", shotsFiredCurrentLevel);
    const int hit     = add("StatstotalShotsHitEnemy", shotsHitEnemyCurrentLevel);
    const int played  = add("StatstotalTimePlayed", Whole(totalTimePlayedCurrentLevel));
    int       longest = PlayerPrefs::GetInt(T + "StatslongestShotDistance", 0);
    const int mission = Whole(longestShotDistanceCurrentLevel);
    if (mission > longest) {
        longest = mission;
        PlayerPrefs::SetInt(T + "StatslongestShotDistance", longest);
    }
    PlayerPrefs::Save();

    Ref<GUIManagerInGame> gui = GUIManagerInGame::instance;
    // Without an in-mission screen the mission does not count as a success, and the level goes out
    // as "0".
    const bool        success = gui && gui->stateGame == GUIManagerInGame::GamePlayState::SUCCESS;
    const std::string level =
        success ? std::to_string(PlayerPrefs::GetInt("currentLevel", 0)) : std::string("0");
    TournamentServices::Instance()->PushScores(
        PlayerPrefs::GetString(TournamentManager::userEmail),
        PlayerPrefs::GetString(TournamentManager::userID),
        PlayerPrefs::GetString(TournamentManager::userName), T, std::to_string(kills),
        std::to_string(heads), std::to_string(fired), std::to_string(hit), std::to_string(longest),
        std::to_string(played), level);
}
