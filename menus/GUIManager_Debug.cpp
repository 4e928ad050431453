// GUIManager: the debug panel (switches, unlocks, a progress reset and free currencies).

#include "core/AchievementsManager.h"
#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/GUIManager.h"
#include "menus/LevelManager.h"
#include "menus/MenuWidgets.h"
#include "menus/MissionScroller.h"
#include "services/AdRewardPopup.h"
#include "services/AdsManagerWG.h"

using menus::Show;

void GUIManager::DebugInit() {
    for (const auto& panel : debugPanels) Show(panel, debugMode);
    if (debugMode) {
        if (additionalStars)
            additionalStars->SetText(PlayerPrefs::GetString("additionalStarsField", ""));
    } else {
        PlayerPrefs::SetInt("playerDamage", 1);
    }
    ShowPlayerDamageMarkers();
}

void GUIManager::ShowPlayerDamageMarkers() {
    const bool damage = PlayerPrefs::GetInt("playerDamage", 1) == 1;
    Show(playerDamageOn, damage);
    Show(playerDamageOff, !damage);
}

void GUIManager::TogglePlayerDamage() {
    PlayerPrefs::SetInt("playerDamage", PlayerPrefs::GetInt("playerDamage", 1) == 1 ? 0 : 1);
    PlayerPrefs::Save();
    ShowPlayerDamageMarkers();
}

void GUIManager::ForceUnlockAllMission() {
    PlayerPrefs::SetInt("MissionsCompleted", GameState::GetInstance().totalMissionsHeroic);
    PlayerPrefs::Save();
    if (LevelManager::instance) LevelManager::instance->CheckMissionLocksCompletedRewards();
    Ref<MissionScroller> list = GetComponent<MissionScroller>();
    if (list && !list->scrollItems.empty()) list->ScrollToIndex(35);
}

void GUIManager::ForceLockAllMission() {
    PlayerPrefs::SetInt("MissionsCompleted", 1);
    PlayerPrefs::Save();
    if (LevelManager::instance) LevelManager::instance->CheckMissionLocksCompletedRewards();
}

// A true first run: besides the stored keys, nothing held in memory may write the old progress
// back, so the statistics object goes with its whole managers object, the achievement counters
// are dropped and the run's guns, mode and flags start over.
void GUIManager::ResetProgress() {
    PlayerPrefs::DeleteAll();
    if (Ref<GameStatisticsManager> stats = GameStatisticsManager::instance)
        Destroy(stats->gameObject());
    Achievements::AchievementsManager::Unload();
    auto& game = GameState::GetInstance();
    game.SelectWeapons();  // the default guns and mode of an empty store
    game.openMissionScreen = false;
    game.isInTutorial      = false;
    PlayerPrefs::Save();
    SceneManager::LoadScene("SplashScene");
}

void GUIManager::FreeMedals(int n) {
    if (GameStatisticsManager::instance) GameStatisticsManager::instance->IncrementMedals(n);
    if (AdRewardPopup::instance)
        AdRewardPopup::instance->ShowPopup(GameState::AdRewardType::low_currency_medals, n, true);
}

void GUIManager::FreeCash(int n) {
    if (GameStatisticsManager::instance) GameStatisticsManager::instance->IncrementCash(n);
    if (AdRewardPopup::instance)
        AdRewardPopup::instance->ShowPopup(GameState::AdRewardType::low_currency_cash, n, true);
}

void GUIManager::TestShowInterstial() {
    if (AdsManagerWG::instance) AdsManagerWG::instance->AdmobShowForceInterstitial(false);
}

void GUIManager::TestShowBanner() {
    if (AdsManagerWG::instance) AdsManagerWG::instance->AdmobShowBanner();
}
