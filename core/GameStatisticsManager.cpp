// GameStatisticsManager: lifecycle, first-run seeding, totals, balances and the mission fold-in.

#include "core/GameStatisticsManager.h"

#include <cmath>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "hud/GUIManagerInGame.h"
#include "web/TournamentServices.h"

// Keeps the player's lifetime statistics for two game modes, along with medal and cash balances,
// and stores them in PlayerPrefs. Awake seeds a first run before Start loads the totals, so the
// starting balances are already there to be read. During a mission separate current-level counters
// are used; at its end they are added to the totals of the active mode, shown on the in-mission
// screen, saved and then pushed out. Loading, saving and adding go through one table of member
// pointers, so both modes share the same code.
REGISTER_COMPONENT(GameStatisticsManager) {
    type.Field("totalKills", &GameStatisticsManager::totalKills)
        .Field("totalheadKills", &GameStatisticsManager::totalheadKills)
        .Field("totalShotsFired", &GameStatisticsManager::totalShotsFired)
        .Field("totalShotsHitEnemy", &GameStatisticsManager::totalShotsHitEnemy)
        .Field("accuracy", &GameStatisticsManager::accuracy)
        .Field("totalKillPoints", &GameStatisticsManager::totalKillPoints)
        .Field("longestShotDistance", &GameStatisticsManager::longestShotDistance)
        .Field("totalTimePlayed", &GameStatisticsManager::totalTimePlayed)
        .Field("totalKillsLegendary", &GameStatisticsManager::totalKillsLegendary)
        .Field("totalheadKillsLegendary", &GameStatisticsManager::totalheadKillsLegendary)
        .Field("totalShotsFiredLegendary", &GameStatisticsManager::totalShotsFiredLegendary)
        .Field("totalShotsHitEnemyLegendary", &GameStatisticsManager::totalShotsHitEnemyLegendary)
        .Field("accuracyLegendary", &GameStatisticsManager::accuracyLegendary)
        .Field("totalKillPointsLegendary", &GameStatisticsManager::totalKillPointsLegendary)
        .Field("longestShotDistanceLegendary", &GameStatisticsManager::longestShotDistanceLegendary)
        .Field("totalTimePlayedLegendary", &GameStatisticsManager::totalTimePlayedLegendary)
        .Field("totalMedals", &GameStatisticsManager::totalMedals)
        .Field("totalCash", &GameStatisticsManager::totalCash)
        .Field("killsCurrentLevel", &GameStatisticsManager::killsCurrentLevel)
        .Field("headKillsCurrentLevel", &GameStatisticsManager::headKillsCurrentLevel)
        .Field("shotsFiredCurrentLevel", &GameStatisticsManager::shotsFiredCurrentLevel)
        .Field("shotsHitEnemyCurrentLevel", &GameStatisticsManager::shotsHitEnemyCurrentLevel)
        .Field("accuracyCurrentLevel", &GameStatisticsManager::accuracyCurrentLevel)
        .Field("killPointsCurrentLevel", &GameStatisticsManager::killPointsCurrentLevel)
        .Field("longestShotDistanceCurrentLevel",
               &GameStatisticsManager::longestShotDistanceCurrentLevel)
        .Field("totalTimePlayedCurrentLevel", &GameStatisticsManager::totalTimePlayedCurrentLevel)
        .Field("missionCashOnSuccess", &GameStatisticsManager::missionCashOnSuccess)
        .Field("killPointsObj", &GameStatisticsManager::killPointsObj)
        .Field("killPointsHeadObj", &GameStatisticsManager::killPointsHeadObj)
        .Field("killpointsText", &GameStatisticsManager::killpointsText)
        .Field("killpointsHeadText", &GameStatisticsManager::killpointsHeadText)
        .Field("headShotAudio", &GameStatisticsManager::headShotAudio)
        .Field("updatingPrev", &GameStatisticsManager::updatingPrev)
        .Field("updatingPrevMeds", &GameStatisticsManager::updatingPrevMeds)
        .Method("LoadStats", &GameStatisticsManager::LoadStats)
        .Method("SaveStats", &GameStatisticsManager::SaveStats)
        .Method("IncrementCash", &GameStatisticsManager::IncrementCash)
        .Method("IncrementMedals", &GameStatisticsManager::IncrementMedals)
        .Method("AddMedals", &GameStatisticsManager::AddMedals)
        .Method("OffMedalAnim", &GameStatisticsManager::OffMedalAnim)
        .Method("OffCashAnim", &GameStatisticsManager::OffCashAnim)
        .Method("ResetCurrentLevelPoints", &GameStatisticsManager::ResetCurrentLevelPoints)
        .Method("UpdateCurrentLevelAccuracy", &GameStatisticsManager::UpdateCurrentLevelAccuracy)
        .Method("UpdateCurrentLevelStatsToTotalStats",
                &GameStatisticsManager::UpdateCurrentLevelStatsToTotalStats)
        .Method("EnablePlayerPrefs", &GameStatisticsManager::EnablePlayerPrefs)
        .Method("EnableTestPlayerPrefs", &GameStatisticsManager::EnableTestPlayerPrefs)
        .Method("GiveBonusPts", &GameStatisticsManager::GiveBonusPts)
        .Method("GKP", &GameStatisticsManager::GKP)
        .Method("GKPH", &GameStatisticsManager::GKPH)
        .Method("GPGSPushLeaderboardData", &GameStatisticsManager::GPGSPushLeaderboardData)
        .Method("GPGSPushAchievementData", &GameStatisticsManager::GPGSPushAchievementData)
        .Method("TournamentSaveStats", &GameStatisticsManager::TournamentSaveStats);
}

namespace {

// One mode's totals: the member each key is stored from, in key order.
struct ModeKeys {
    // Pointers to members, not to values: they are applied to the current object as
    // this->*m.kills, which lets the table be a compile-time constant.
    int GameStatisticsManager::*kills;
    int GameStatisticsManager::*headKills;
    int GameStatisticsManager::*shotsFired;
    int GameStatisticsManager::*shotsHit;
    int GameStatisticsManager::*accuracy;
    float GameStatisticsManager::*killPoints;
    int GameStatisticsManager::*longestShot;
    float GameStatisticsManager::*timePlayed;
    // Appended to the key, and the only thing that keeps the two modes' stored values apart.
    const char*                   suffix;
};
using G                     = GameStatisticsManager;
// The order matters: UpdateCurrentLevelStatsToTotalStats picks entry 0 for Heroic and entry 1
// otherwise. The empty suffix gives Heroic the plain keys.
constexpr ModeKeys kModes[] = {
    {&G::totalKills, &G::totalheadKills, &G::totalShotsFired, &G::totalShotsHitEnemy, &G::accuracy,
     &G::totalKillPoints, &G::longestShotDistance, &G::totalTimePlayed, ""},
    {&G::totalKillsLegendary, &G::totalheadKillsLegendary, &G::totalShotsFiredLegendary,
     &G::totalShotsHitEnemyLegendary, &G::accuracyLegendary, &G::totalKillPointsLegendary,
     &G::longestShotDistanceLegendary, &G::totalTimePlayedLegendary, "Legendary"},
};

// For example "totalKills" becomes "StatstotalKills" for the first mode and
// "StatstotalKillsLegendary" for the second. Changing the pattern would leave values already
// stored under the old keys unread.
std::string Key(const char* name, const ModeKeys& mode) {
    return std::string("Stats") + name + mode.suffix;
}

// Whole metres of a distance; NaN and negatives give 0.
int WholeMetres(float metres) {
    // The cap fits in an int, whose conversion from a larger float would be undefined. The
    // fraction is dropped, so 37.9 gives 37.
    return metres > 0 ? static_cast<int>(std::fmin(metres, 2.0e9f)) : 0;
}

}  // namespace

// --- Lifecycle

void GameStatisticsManager::Awake() {
    instance = this;
    // Has to come before LoadStats in Start, which would otherwise read 0 for both balances on a
    // first run.
    EnablePlayerPrefs();
    PlayerPrefs::Save();
    SubscribeTournamentReplies();
}

void GameStatisticsManager::Start() {
    // Keeps the object across scene changes, so the totals in memory outlive a mission's scene.
    DontDestroyOnLoad(gameObject());
    LoadStats();
}

void GameStatisticsManager::OnDisable() {
    UnsubscribeTournamentReplies();
}

// The returned ids are kept because they are what UnsubscribeTournamentReplies needs to remove the
// handlers again.
void GameStatisticsManager::SubscribeTournamentReplies() {
    Ref<GameStatisticsManager> self(this);
    pushCompleteHandler_ = TournamentServices::pushScoresComplete.Add(
        [self](const std::string& response) { self->OnPushScoresComplete(response); });
    pushFailedHandler_ = TournamentServices::pushScoresFailed.Add(
        [self](const std::string& error) { self->OnPushScoresFailed(error); });
}

void GameStatisticsManager::UnsubscribeTournamentReplies() {
    if (pushCompleteHandler_) TournamentServices::pushScoresComplete.Remove(pushCompleteHandler_);
    if (pushFailedHandler_) TournamentServices::pushScoresFailed.Remove(pushFailedHandler_);
    // Zero stands for "not subscribed", so a second call removes nothing.
    pushCompleteHandler_ = pushFailedHandler_ = 0;
}

bool GameStatisticsManager::IsHeroic() const {
    // The mode is compared as text, so any other value, an empty one included, counts as not
    // Heroic.
    return GameState::GetInstance().currentGameMode == "Heroic";
}

// --- Seeding, loading, saving

void GameStatisticsManager::EnablePlayerPrefs() {
    // Seeds once: the flag set below makes later runs return here, leaving the player's balances
    // untouched.
    if (PlayerPrefs::GetInt("firstTimeLoaded", 0) != 0) return;
    PlayerPrefs::SetInt("Grenades", 3);
    PlayerPrefs::SetInt("HasArmor", 1);
    // The members and the stored keys are given the same numbers. LoadStats later replaces the
    // members from the keys, so the two pairs must be changed together.
    totalMedals = 7;
    totalCash   = 350;
    PlayerPrefs::SetInt("StatstotalMedals", 7);
    PlayerPrefs::SetInt("StatstotalCash", 350);
    PlayerPrefs::SetInt("firstTimeLoaded", 1);
    PlayerPrefs::SetInt("autofire", 1);
}

int GameStatisticsManager::Accuracy(int shotsHit, int shotsFired) {
    // No shots fired would mean a division by zero, so accuracy is 0 then.
    if (shotsFired == 0) return 0;
    const float percent = static_cast<float>(shotsHit) / static_cast<float>(shotsFired) * 100.0f;
    // The percentage is cut, not rounded: 7 hits of 9 shots give 77.77 and return 77. The limits
    // keep the conversion within the range of an int even if the counters hold extreme values.
    return static_cast<int>(std::fmax(std::fmin(percent, 2.0e9f), -2.0e9f));
}

// Overwrites the totals in memory, so changes not yet saved are lost. Keys that don't exist read
// as 0.
void GameStatisticsManager::LoadStats() {
    for (const ModeKeys& m : kModes) {
        this->*m.kills       = PlayerPrefs::GetInt(Key("totalKills", m), 0);
        this->*m.headKills   = PlayerPrefs::GetInt(Key("totalheadKills", m), 0);
        this->*m.shotsFired  = PlayerPrefs::GetInt(Key("totalShotsFired", m), 0);
        this->*m.shotsHit    = PlayerPrefs::GetInt(Key("totalShotsHitEnemy", m), 0);
        this->*m.killPoints  = PlayerPrefs::GetFloat(Key("totalKillPoints", m), 0);
        this->*m.longestShot = PlayerPrefs::GetInt(Key("longestShotDistance", m), 0);
        this->*m.timePlayed  = PlayerPrefs::GetFloat(Key("totalTimePlayed", m), 0);
        // Accuracy is derived and not stored, so it must follow the two counters it is computed
        // from.
        this->*m.accuracy    = Accuracy(this->*m.shotsHit, this->*m.shotsFired);
    }
    totalMedals = PlayerPrefs::GetInt("StatstotalMedals", 0);
    totalCash   = PlayerPrefs::GetInt("StatstotalCash", 0);
}

// Every key written here must be spelled as in LoadStats, or a total would come back as 0 after a
// restart.
void GameStatisticsManager::SaveStats() {
    for (const ModeKeys& m : kModes) {
        PlayerPrefs::SetInt(Key("totalKills", m), this->*m.kills);
        PlayerPrefs::SetInt(Key("totalheadKills", m), this->*m.headKills);
        PlayerPrefs::SetInt(Key("totalShotsFired", m), this->*m.shotsFired);
        PlayerPrefs::SetInt(Key("totalShotsHitEnemy", m), this->*m.shotsHit);
        PlayerPrefs::SetFloat(Key("totalKillPoints", m), this->*m.killPoints);
        PlayerPrefs::SetInt(Key("longestShotDistance", m), this->*m.longestShot);
        PlayerPrefs::SetFloat(Key("totalTimePlayed", m), this->*m.timePlayed);
    }
    PlayerPrefs::SetInt("StatstotalMedals", totalMedals);
    PlayerPrefs::SetInt("StatstotalCash", totalCash);
    // One flush after all the values are set, instead of one per key.
    PlayerPrefs::Save();
}

// --- Balances

void GameStatisticsManager::IncrementCash(int cashToAdd) {
    totalCash += cashToAdd;
    PlayerPrefs::SetInt("StatstotalCash", totalCash);
    PlayerPrefs::Save();
}

void GameStatisticsManager::IncrementMedals(int medalsToAdd) {
    totalMedals += medalsToAdd;
    PlayerPrefs::SetInt("StatstotalMedals", totalMedals);
    PlayerPrefs::Save();
}

// Returns before the medals are counted: UpdateTotalMedals adds them over the following fixed
// updates. The animation is optional, and the medals are added without it.
void GameStatisticsManager::AddMedals(int meds) {
    Ref<GUIManagerInGame> gui = GUIManagerInGame::instance;
    if (gui && gui->medalsGainedAnim) gui->medalsGainedAnim->SetActive(true);
    // The method is given by its name as text, so the compiler won't notice if OffMedalAnim is
    // renamed.
    Invoke("OffMedalAnim", 2.5f);
    StartCoroutine(UpdateTotalMedals(meds, false));
}

// Moves the total by one medal per fixed update, so 5 medals take five steps and totalMedals holds
// a partial sum until then. Runs started together wait for one another through updatingPrevMeds.
// With num at 0 or below the total stays as it is, but the statistics are still saved.
Routine GameStatisticsManager::UpdateTotalMedals(int num, bool positive) {
    while (updatingPrevMeds) co_await WaitForFixedUpdate{};
    // Nothing suspends between the last test of the flag and this line, so two waiting runs can't
    // both go on.
    updatingPrevMeds = true;
    for (int i = 0; i < num; ++i) {
        // The parameter reads the other way round from what one may expect: true takes a medal
        // away, false adds one, and AddMedals passes false.
        totalMedals += positive ? -1 : 1;
        co_await WaitForFixedUpdate{};
    }
    // Must be cleared once the loop ends, or the next run would wait forever.
    updatingPrevMeds = false;
    SaveStats();
}

void GameStatisticsManager::OffMedalAnim() {
    // Looked up again rather than kept from AddMedals, since the screen may have gone in the 2.5
    // seconds between.
    Ref<GUIManagerInGame> gui = GUIManagerInGame::instance;
    if (gui && gui->medalsGainedAnim) gui->medalsGainedAnim->SetActive(false);
}

void GameStatisticsManager::OffCashAnim() {
    Ref<GUIManagerInGame> gui = GUIManagerInGame::instance;
    if (gui && gui->cashGainedAnim) gui->cashGainedAnim->SetActive(false);
}

// Mission 1 reads element 0. The list is a registered field whose length isn't fixed here, so its
// size is checked on each call.
int GameStatisticsManager::MissionCashOnSuccessFor(int missionNumber) const {
    if (missionNumber < 1 || missionNumber > static_cast<int>(missionCashOnSuccess.size())) {
        Log::Warning("GameStatisticsManager: no success cash for mission {} ({} entries); 0 paid",
                     missionNumber, missionCashOnSuccess.size());
        return 0;
    }
    return missionCashOnSuccess[static_cast<size_t>(missionNumber - 1)];
}

// --- The mission being played

void GameStatisticsManager::ResetCurrentLevelPoints() {
    killsCurrentLevel               = 0;
    headKillsCurrentLevel           = 0;
    shotsFiredCurrentLevel          = 0;
    shotsHitEnemyCurrentLevel       = 0;
    accuracyCurrentLevel            = 0;
    killPointsCurrentLevel          = 0;
    longestShotDistanceCurrentLevel = 0;
}

// Recomputes from the mission's counters, so it can be called at any time and as often as needed.
void GameStatisticsManager::UpdateCurrentLevelAccuracy() {
    accuracyCurrentLevel = Accuracy(shotsHitEnemyCurrentLevel, shotsFiredCurrentLevel);
}

// Adds to the totals without clearing the mission's counters, so a second call for the same
// mission would count it twice.
void GameStatisticsManager::UpdateCurrentLevelStatsToTotalStats() {
    // Comes first because the statistics panel below shows this accuracy.
    UpdateCurrentLevelAccuracy();
    const ModeKeys& m = kModes[IsHeroic() ? 0 : 1];
    this->*m.kills += killsCurrentLevel;
    this->*m.headKills += headKillsCurrentLevel;
    this->*m.shotsFired += shotsFiredCurrentLevel;
    this->*m.shotsHit += shotsHitEnemyCurrentLevel;
    this->*m.timePlayed += totalTimePlayedCurrentLevel;
    // A record and not a sum. With 50 stored, a shot of 50.6 passes the test but is cut to 50, so
    // the record stays; 51.2 makes it 51.
    if (longestShotDistanceCurrentLevel > static_cast<float>(this->*m.longestShot))
        this->*m.longestShot = WholeMetres(longestShotDistanceCurrentLevel);

    Ref<GUIManagerInGame> gui = GUIManagerInGame::instance;
    if (gui) {
        // A fault in the panel must not keep the totals from being saved.
        engine::detail::Guarded(*gui, "GameOverStats", [&] {
            gui->GameOverStats(headKillsCurrentLevel, accuracyCurrentLevel,
                               WholeMetres(longestShotDistanceCurrentLevel), 0);
        });
    } else {
        Log::Warning("GameStatisticsManager: no in-mission screen for the mission's statistics");
    }
    // Runs whether or not there was a screen to show the figures on, and before the pushes, so the
    // totals are stored first.
    SaveStats();
    GPGSPushLeaderboardData();
    GPGSPushAchievementData();
}
