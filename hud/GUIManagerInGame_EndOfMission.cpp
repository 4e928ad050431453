// The once-per-end bookkeeping of the in-mission screens (statistics, cash, stars, progress
// keys, end-screen buttons), the end screens' count-ups and statistics panel, the leaderboard
// button, the statistics push and the gift box.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/AchievementsManager.h"
#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUIManagerInGame_Shared.h"
#include "mission/GameController.h"
#include "player/InputControl.h"
#include "services/AdsManagerWG.h"
#include "services/AnalyticsManager.h"
#include "web/GetLeaderboardWebService.h"
#include "web/PushStatsWebService.h"

using State = GUIManagerInGame::GamePlayState;

namespace {

// SetEndButtons takes the red, green and blue from here and puts in its own alpha.
const Color     kEndTextColor{0.84313726f, 0.74509805f, 0.16078432f, 1};
constexpr float kDimmedAlpha = 0.19607843f;  // 50 of 255

// The highest story mission that raises "MissionsCompleted" (later ones never do).
constexpr int kMissionsCompletedCap = 23;

// Sets both the look and the response of the end buttons. Images are set to white with the chosen
// alpha, so any tint they had is lost. Null entries and missing components are skipped, so a
// partly filled list still works.
void SetEndButtons(const std::vector<Ref<GameObject>>& buttons,
                   const std::vector<Ref<GameObject>>& texts, bool on) {
    const float alpha = on ? 1.f : kDimmedAlpha;
    for (const auto& obj : buttons) {
        if (!obj) continue;
        if (auto button = obj->GetComponent<Button>()) button->interactable = on;
        if (auto image = obj->GetComponent<Image>()) image->color = Color{1, 1, 1, alpha};
    }
    for (const auto& obj : texts) {
        if (!obj) continue;
        if (auto text = obj->GetComponent<Text>())
            text->color = Color{kEndTextColor.r, kEndTextColor.g, kEndTextColor.b, alpha};
    }
}

int WholeSecondsPlayed() {
    // The cast drops the fraction, so 59.9 seconds count as 59. Without a statistics manager the
    // time is 0.
    auto stats = GameStatisticsManager::instance;
    return stats ? static_cast<int>(stats->totalTimePlayedCurrentLevel) : 0;
}

// The time one count-up step waits for `step` of `target`: with nothing to count to (0 cash,
// quests, kills or seconds) the wait never ends and the text stays at its "0".
float StepWait(float step, int target) {
    // Waiting in proportion to the step keeps the whole count near one second for a step of 1 per
    // unit: 4 kills wait 0.25 s each, 50 kills wait 0.02 s each.
    return target > 0 ? step / static_cast<float>(target) : std::numeric_limits<float>::infinity();
}

// Leaves the object's active state alone, unlike ShowText, so a count-up step does not bring back
// a text that was hidden meanwhile.
void SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void ShowText(const Ref<Text>& text, const std::string& value) {
    if (!text) return;
    text->gameObject()->SetActive(true);
    text->text = value;
}

void ShowImage(const Ref<Image>& image) {
    if (image) image->gameObject()->SetActive(true);
}

}  // namespace

void GUIManagerInGame::FireUp() {
    // The fire button is released by code because the mission can end while the player is still
    // holding it.
    if (!playerObj) {
        Log::Warning("GUIManagerInGame on '{}': no player; the fire button is not released",
                     name());
        return;
    }
    if (auto input = playerObj->GetComponentInChildren<InputControl>(true)) input->FireUp();
}

// The latch is cleared first, so a fault further down cannot run the bookkeeping twice.
void GUIManagerInGame::FailureBookkeeping() {
    onceStatsUpdate = false;
    auto stats      = GameStatisticsManager::instance;
    Resources::UnloadUnusedAssets();
    MissionFailSound();
    if (stats) stats->TournamentSaveStats();
    FireUp();
    // ShowInterstitial in turn enables the end buttons 0.1 s later, so after a failure they come
    // back about 2.35 s from here.
    Invoke("ShowInterstitial", 2.25f);
    // Stored in the member, not a local, because CashCountUp reads it again when the count starts,
    // about two seconds later.
    randomCash = Random::Range(10, 21);
    if (stats) stats->IncrementCash(randomCash);
    // The images come after one second and schedule the texts and their count-ups for one second
    // after that.
    Invoke("ShowSuccessRewardImages", 1);
    hintno = Random::Range(0, static_cast<int>(hints.size()));
    if (stats) stats->UpdateCurrentLevelStatsToTotalStats();
    PushScores();
    auto& analytics = AnalyticsManager::GetInstance();
    analytics.MissionFail();
    analytics.MissionFailedTime(WholeSecondsPlayed());
    Achievements::AchievementsManager::GetInstance().UpdateTimeAchievement();
}

void GUIManagerInGame::SuccessBookkeeping() {
    onceStatsUpdate = false;
    auto& game      = GameState::GetInstance();
    auto  stats     = GameStatisticsManager::instance;
    Resources::UnloadUnusedAssets();
    Memory::Collect();
    MissionPassSound();
    if (stats) stats->TournamentSaveStats();
    // Comes well after the 0.1 s step below, so the end buttons are dealt with before the popup is
    // tried.
    if (hud::Mission() != 0) Invoke("CheckAndShowRatePopup", 3);
    FireUp();
    // When the rate popup will come, the end buttons show without an interstitial attempt.
    Invoke(CheckRateCriteria() ? "EnableEndScreenButtons" : "ShowInterstitial", 0.1f);
    if (stats) stats->UpdateCurrentLevelStatsToTotalStats();
    PushScores();
    auto& analytics = AnalyticsManager::GetInstance();
    analytics.MissionComplete();
    analytics.MissionCompleteTime(WholeSecondsPlayed());

    // The number of the mission just won, taken from the preference; the progress keys, the star
    // key and the cash below are all worked out from it.
    const int n = PlayerPrefs::GetInt("currentLevel", 0);
    // MissionsCompleted only goes up: with 5 stored, winning mission 7 stores 7, and replaying
    // mission 3 later leaves it there. Past the cap the unlock key is still written.
    if (game.currentGameMode == "Heroic") {
        if (n > PlayerPrefs::GetInt("MissionsCompleted", 0) && n <= kMissionsCompletedCap)
            PlayerPrefs::SetInt("MissionsCompleted", n);
        PlayerPrefs::SetInt("MissionUnlockedNumber" + std::to_string(n), 1);
        PlayerPrefs::Save();
    } else if (n >
               PlayerPrefs::GetInt("MissionsCompletedLegendary", 0) + game.totalMissionsHeroic) {
        // Missions outside Heroic are numbered after the Heroic ones, and the key stores the
        // number without that offset. With 30 Heroic missions and 2 stored, winning number 33
        // passes the test 33 > 32 and stores 3.
        PlayerPrefs::SetInt("MissionsCompletedLegendary", n - game.totalMissionsHeroic);
    }
    // The Heroic branch has already saved; this call is what saves the other branch.
    PlayerPrefs::Save();

    auto& achievements = Achievements::AchievementsManager::GetInstance();
    // Reads the preference back, so it must follow the block above or the achievement would lag
    // one mission behind.
    achievements.UpdateMissions(PlayerPrefs::GetInt("MissionsCompleted", 0));
    achievements.UpdateTimeAchievement();

    if (stats) {
        const int         stars = stats->CalculateRewardedStarts();
        // The mode is part of the key, for example "rewardsHeroic7", so the stars of each mode are
        // kept apart.
        const std::string key   = "rewards" + game.currentGameMode + std::to_string(n);
        // Keeps the best result: a replay that earns fewer stars does not lower the stored number.
        if (stars > PlayerPrefs::GetInt(key, 0)) PlayerPrefs::SetInt(key, stars);
        PlayerPrefs::Save();
    }

    hud::Show(joystick, false);
    hintno     = Random::Range(0, static_cast<int>(hints.size()));
    // Cash grows by 5 a mission from 65: mission 1 pays 65 and mission 10 pays 110. The max makes
    // an unset level of 0 pay 65 as well, not 60.
    randomCash = 65 + 5 * std::max(n - 1, 0);
    if (stats) stats->IncrementCash(randomCash);
    Invoke("ShowSuccessRewardImages", 1);
    Log::Info("Current = {}", game.MissionName(n));
    if (game.CheckIsGameDownloaded(n + 1)) {
        hud::Show(failedPanelObj, false);
        hud::Show(endlessPanelObj, false);
    }
}

void GUIManagerInGame::PushScores() {
    if (PlayerPrefs::GetString("userNameGooglePlay", "").empty()) {
        Log::Info("USER NOT REGISTERED TO GOOGLE PLAY");
        return;
    }
    // The push gets an object of its own that survives scene loads, so leaving the end screen does
    // not destroy the component.
    auto push = GameObject::Create("PushScores");
    DontDestroyOnLoad(push);
    push->AddComponent<PushStatsWebService>();
}

void GUIManagerInGame::LeaderBoardButton() {
    // Without a stored user name the button does nothing, and the panel stays closed.
    if (!PlayerPrefs::HasKey("userNameGooglePlay")) return;
    hud::Show(leaderBoardMenu, true);
    auto board = GetLeaderboardWebService::instance;
    if (!board) {
        Log::Warning("GUIManagerInGame on '{}': no leaderboard panel in the scene", name());
        return;
    }
    // Opens the board on the tab of the mode being played; every mode other than Heroic goes to
    // the Legendary tab.
    if (GameState::GetInstance().currentGameMode == "Heroic")
        board->HeroicClicked();
    else
        board->LegendaryClicked();
}

void GUIManagerInGame::LeaderBoardBack() {
    hud::Show(leaderBoardMenu, false);
}

void GUIManagerInGame::ShowInterstitial() {
    // One of the two ad calls is made, with the second as the fallback when no video is available.
    if (auto ads = AdsManagerWG::instance) {
        if (ads->KorvaAdAvailable("video"))
            ads->KorvaShowAd("video");
        else
            ads->AdmobShowForceInterstitial(false);
    } else {
        Log::Info("GUIManagerInGame on '{}': no ads facade; no interstitial", name());
    }
    // Runs whether or not an ad was requested, so a missing ads facade cannot leave the end
    // buttons dimmed.
    Invoke("EnableEndScreenButtons", 0.1f);
}

void GUIManagerInGame::CheckAndShowRatePopup() {
    if (!rpScript) {
        Log::Warning("GUIManagerInGame on '{}': rpScript not set; no rate popup", name());
        return;
    }
    rpScript->CheckAndShowPopup();
}

// Without the rate popup component nothing will come, so the interstitial step runs.
bool GUIManagerInGame::CheckRateCriteria() {
    if (!rpScript) {
        Log::Warning("GUIManagerInGame on '{}': rpScript not set; no rate criteria", name());
        return false;
    }
    return rpScript->RatePopupCriteria();
}

void GUIManagerInGame::EnableEndScreenButtons() {
    // After a win in the last mission the buttons are not enabled; the closing scene loads three
    // seconds later instead. A failure there still enables them, so missionfailed must be settled
    // before this runs.
    if (!missionfailed && hud::Mission() == GameState::GetInstance().lastMission) {
        Invoke("GameEndSequence", 3);
        return;
    }
    SetEndButtons(endScreenButtons, endScreenTexts, true);
}

void GUIManagerInGame::DisableEndScreenButtons() {
    SetEndButtons(endScreenButtons, endScreenTexts, false);
}

void GUIManagerInGame::GameEndSequence() {
    hud::Show(loadingPanel, true);
    // Back to normal speed before the load, so the next scene does not begin with a slowed or
    // stopped clock.
    Time::SetTimeScale(1);
    SceneManager::LoadScene("GameComplete");
}

// The headshot share divides by the kills needed; with none (or a negative count) it is 0.
void GUIManagerInGame::GameOverStats(int headShotsCount, int accuracyCount, int longestShot,
                                     int /*bonusPoints*/) {
    const int   S         = GameController::enemiesShouldDie;
    const float headShare = S > 0 ? static_cast<float>(headShotsCount) / S : 0.f;
    int         bonus     = 0;
    float       bonusBar  = 0;
    if (stateGame == State::SUCCESS && maxBonusPoints > 0) {
        // Accuracy and headshot share weigh half each, and the fraction is dropped. With accuracy
        // 50, 2 headshots for 8 needed kills and a maximum of 100, this is (0.25 + 0.125) * 100 =
        // 37.5, so the bonus is 37 and its bar 0.37. Any state other than SUCCESS gives no bonus.
        bonus    = static_cast<int>((accuracyCount / 100.f * 0.5f + headShare * 0.5f) *
                                 static_cast<float>(maxBonusPoints));
        bonusBar = static_cast<float>(bonus) / static_cast<float>(maxBonusPoints);
        if (auto stats = GameStatisticsManager::instance) stats->GiveBonusPts(bonus);
    }
    // Bars take fractions, so a 40 m longest shot gives 0.4. Both arrays share one order, which
    // must match the bars in statsBar and the figure indices in UpdateStats.
    tempStatsVal     = {headShare, accuracyCount / 100.f, longestShot / 100.f, bonusBar};
    tempStatsOrignal = {headShotsCount, accuracyCount, longestShot, bonus};
    StartCoroutine(UpdateStats());
}

Routine GUIManagerInGame::UpdateStats() {
    // Draws one frame of the count at share i. With exact set it ignores i and uses the stored
    // numbers, so no rounding reaches the final figures.
    auto show = [this](float i, bool exact) {
        auto figure = [&](int k) {
            return exact ? tempStatsOrignal[k]
                         : static_cast<int>(i * static_cast<float>(tempStatsOrignal[k]));
        };
        if (headShotGameOverText) headShotGameOverText->text = std::to_string(figure(0));
        if (accuracyGameOverText) accuracyGameOverText->text = fmt::format("{}%", figure(1));
        if (longestShotGameOverText) longestShotGameOverText->text = fmt::format("{}m", figure(2));
        if (BonusPointsGameOverText) BonusPointsGameOverText->text = fmt::format("+{}", figure(3));
        // Bounded by both sizes, so a scene with fewer or more than four bars is handled.
        for (size_t k = 0; k < statsBar.size() && k < tempStatsVal.size(); ++k)
            if (statsBar[k]) statsBar[k]->SetValue(exact ? tempStatsVal[k] : i * tempStatsVal[k]);
    };
    // About two seconds in steps of a twentieth. Halfway, a count of 9 headshots shows as 4,
    // because the fraction is dropped.
    for (float i = 0; i <= 1; i += 0.05f) {
        show(i, false);
        co_await WaitForSeconds{0.1f};
    }
    // Adding 0.05 repeatedly need not land exactly on 1, so the final values are set apart from
    // the loop.
    show(1, true);
}

// --- Count-ups

void GUIManagerInGame::ShowSuccessRewardImages() {
    // The success and endless screens share this step; an image that the scene does not set is
    // skipped.
    for (const auto* image :
         {&totalCahsOnSuccessImage, &totalQuestsOnSuccessImage, &totalCashEndlessImage,
          &totalQuestsEndlessImage, &totalKillsEndlessImage, &totalTimeEndlessImage})
        ShowImage(*image);
    Invoke("ShowSuccessRewardTexts", 1);
}

void GUIManagerInGame::ShowSuccessRewardTexts() {
    ShowText(totalCahsOnSuccessText, "0");
    ShowText(totalCashEndlessText, "0");
    Log::Info("randomCash:{}", randomCash);
    // The sound starts with the count and is stopped by CashCountUp on its last step. Small
    // amounts of 5 or less count in silence.
    if (randomCash > 5 && hud::SoundOn()) SetCountSounds(true);
    // Each count-up is its own coroutine, so one that waits for ever on a zero target does not
    // hold up the others.
    StartCoroutine("CashCountUp", 0);

    ShowText(totalQuestsOnSuccessText, "0");
    ShowText(totalQuestsEndlessText, "0");
    StartCoroutine("QuestsCountUp", 0);

    ShowText(totalKillsEndlessText, "0");
    StartCoroutine("KillsCountUp", 0);

    ShowText(totalTimeEndlessText, "00:00");
    StartCoroutine("TimeCountUp", 0);
}

void GUIManagerInGame::ShowCashTexts(int cash) {
    SetText(totalCahsOnSuccessText, std::to_string(cash));
    SetText(totalCashEndlessText, std::to_string(cash));
}

void GUIManagerInGame::SetCountSounds(bool on) {
    for (const auto* text : {&totalCahsOnSuccessText, &totalCashEndlessText}) {
        if (!*text) continue;
        auto source = (*text)->GetComponent<AudioSource>();
        if (!source) continue;
        if (on)
            source->Play();
        else
            source->Stop();
    }
}

// About a second whatever the amount: steps of randomCash / 30 (1 to 6). randomCash is read at
// every step, so cash added meanwhile by a reward is counted up to.
Routine GUIManagerInGame::CashCountUp(int total) {
    for (;;) {
        // Integer division, so less than 60 gives 0 or 1 and the next line makes the step 1. For
        // 110 cash the step is 3 and the wait 3/110 s; the loop stops at 108, after 36 steps or
        // about 0.98 s, and then shows 110.
        int step = std::min(randomCash / 30, 6);
        if (step < 2) step = 1;
        total += step;
        co_await WaitForSeconds{StepWait(static_cast<float>(step), randomCash)};
        ShowCashTexts(total);
        // Stops within one step of the goal, and the exact amount is written next, so the text
        // never ends on a near miss.
        if (total < randomCash - step) continue;
        ShowCashTexts(randomCash);
        SetCountSounds(false);
        co_return;
    }
}

Routine GUIManagerInGame::QuestsCountUp(int total) {
    auto unclaimed = [] {
        return Achievements::AchievementsManager::GetInstance().GetUnclaimedAchievements();
    };
    // The count goes up before the test. With 3 unclaimed it shows 1, 2 and 3, a third of a second
    // apart; with none, the endless wait is what keeps a false "1" off the screen.
    do {
        ++total;
        co_await WaitForSeconds{StepWait(1, unclaimed())};
        SetText(totalQuestsOnSuccessText, std::to_string(total));
        SetText(totalQuestsEndlessText, std::to_string(total));
    } while (total < unclaimed());
}

Routine GUIManagerInGame::KillsCountUp(int total) {
    do {
        ++total;
        // KilledAnimals is read at each step, so a kill counted during the end screen shortens the
        // wait and extends the count.
        co_await WaitForSeconds{StepWait(1, KilledAnimals)};
        SetText(totalKillsEndlessText, std::to_string(total));
    } while (total < KilledAnimals);
}

// Two seconds a step in about a quarter of a second. The count ends at the clock's whole
// seconds; compared with the clock itself, a fraction would restart it for ever.
Routine GUIManagerInGame::TimeCountUp(int total) {
    do {
        // The upper bound lets an odd time end exactly: 75 seconds run 2, 4, up to 74 and then 75.
        // The inner max keeps the clamp's bounds in order if the clock were negative.
        total = std::clamp(total + 2, 0, std::max(WholeSecondsPlayed(), 0));
        co_await WaitForSeconds{StepWait(0.5f, WholeSecondsPlayed())};
        SetText(totalTimeEndlessText, GetTimeString(total));
    } while (WholeSecondsPlayed() > total);
}

// --- Gift box

void GUIManagerInGame::TrigGift() {
    // Cleared first, so a flag left over from an earlier gift cannot let VanishGift hide the new
    // box at once.
    shouldVanishGift = false;
    hud::Show(completeFade, true);
    boxNumber = Random::Range(1, 4);
    hud::Show(GiftBox, true);
    // Counted before the award is scheduled, since GiftBoxAward refuses to pay when the count is
    // 0.
    ++giftsDrawn_;
    Invoke("GiftBoxAward", 0.1f);
}

// Pays the box drawn last, once for each TrigGift; an award without a draw pays nothing.
void GUIManagerInGame::GiftBoxAward() {
    if (giftsDrawn_ <= 0) {
        Log::Warning("GUIManagerInGame on '{}': gift award without a gift drawn; nothing paid",
                     name());
        return;
    }
    // Taken off before anything is paid, so a second award call for the same draw finds nothing
    // left.
    --giftsDrawn_;
    hud::Show(canvas, true);
    switch (boxNumber) {
        case 1:
            hud::Show(gift1Ray, true);
            hud::Show(gift1, true);
            IncrementGrenades(1);
            break;
        case 2: {
            hud::Show(gift2Ray, true);
            hud::Show(gift2, true);
            // Medals come in fives: a draw of 2 pays 10, and the text reads "10X".
            const int medals = 5 * Random::Range(1, 4);
            if (auto stats = GameStatisticsManager::instance) {
                stats->totalMedals += medals;
                stats->SaveStats();
            } else {
                Log::Warning("GUIManagerInGame on '{}': no statistics manager; medals not paid",
                             name());
            }
            SetText(medalCount, std::to_string(medals) + "X");
            // The total shown is the stored preference, while the line above shows just this gift.
            SetText(totalMedalsText, std::to_string(PlayerPrefs::GetInt("StatstotalMedals", 0)));
            break;
        }
        case 3:
            hud::Show(gift3Ray, true);
            hud::Show(gift3, true);
            AddArmor(1);
            break;
        default:
            break;
    }
    // Gives the gift two seconds on screen before VanishGift is allowed to clear it.
    Invoke("EnableVanishGift", 2);
}

void GUIManagerInGame::EnableVanishGift() {
    shouldVanishGift = true;
}

void GUIManagerInGame::VanishGift() {
    // Calls that come too early are ignored, not remembered, so the caller has to call again once
    // the flag is set.
    if (!shouldVanishGift) return;
    // The canvas stays active and just its animator is switched off; the box, its fade and all
    // three gifts are hidden whichever one was drawn.
    if (canvas)
        if (auto animator = canvas->GetComponent<Animator>()) animator->SetEnabled(false);
    for (const auto* obj :
         {&completeFade, &GiftBox, &gift1, &gift1Ray, &gift2, &gift2Ray, &gift3, &gift3Ray})
        hud::Show(*obj, false);
}
