// GUIManager: the game mode, the statistics panel and the quest count.

#include <cmath>

#include "core/AchievementsManager.h"
#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/GUIManager.h"
#include "menus/LevelManager.h"
#include "menus/MenuWidgets.h"

using menus::Show;
using Mode = GameState::GameMode;

namespace {

// Shows the first pair and hides the second: the selected look of one mode's control.
void Pick(const Ref<GameObject>& selected, const Ref<GameObject>& plain,
          const Ref<GameObject>& otherSelected, const Ref<GameObject>& otherPlain) {
    // The first and last arguments are shown and the middle two hidden, so one mode looks selected
    // while the other keeps its plain control visible for switching. Callers select the other mode
    // by swapping the two pairs; swapping within a pair would show the wrong looks.
    Show(selected, true);
    Show(plain, false);
    Show(otherSelected, false);
    Show(otherPlain, true);
}

}  // namespace

// --- Statistics tabs

void GUIManager::HeroicClicked() {
    // A tab changes only the figures on display. The current game mode and the stored preference
    // stay as they are, so the statistics of one mode can be read while playing the other.
    UpdateStatsFunc(true);
    Pick(HeroicSelected, Heroic, LegendarySelected, Legendary);
}

void GUIManager::LegendaryClicked() {
    UpdateStatsFunc(false);
    Pick(LegendarySelected, Legendary, HeroicSelected, Heroic);
}

// --- Game mode

void GUIManager::HeroicModeSelected() {
    UpdateStatsFunc(true);
    Pick(HeroicSelectedSettings, HeroicSettings, LegendarySelectedSettings, LegendarySettings);
    const std::string mode = GameState::NameOf(Mode::Heroic);
    PlayerPrefs::SetString("Duskhollow_GameMode", mode);
    // Must be set before UpdateStarLabels below, which asks GameState for the stars of the current
    // mode and would otherwise show those of the mode just left.
    GameState::GetInstance().currentGameMode = mode;
    if (gameModeImage) gameModeImage->sprite = heroicSprite;
    if (gameModeText) gameModeText->text = mode;
    if (starsText && GameStatisticsManager::instance)
        starsText->text = std::to_string(GameStatisticsManager::instance->totalCash);
    UpdateStarLabels();
    if (LevelManager::instance) LevelManager::instance->SwitchToHeroic();
}

// Legendary opens once "MissionsCompleted" reaches the story's length; the choice is not stored.
void GUIManager::LegendaryModeSelected() {
    auto&     game      = GameState::GetInstance();
    const int completed = PlayerPrefs::GetInt("MissionsCompleted", 0);
    Log::Info("MissionsCompleted: {}", completed);
    // The refusal returns before anything has changed, so the current mode, its buttons and its
    // picture stay. With 36 story missions, 35 completed is refused and 36 passes. Start takes
    // this path too, so the notice can also appear as the menu opens.
    if (completed < game.totalMissionsHeroic) {
        Show(ModeErrorNotificationObject, true);
        return;
    }
    UpdateStatsFunc(false);
    Pick(LegendarySelectedSettings, LegendarySettings, HeroicSelectedSettings, HeroicSettings);
    const std::string mode = GameState::NameOf(Mode::Legendary);
    // Set before the LevelManager calls, as in the heroic switch. The star label is not rewritten
    // here; the next Update brings it up to date.
    game.currentGameMode   = mode;
    if (gameModeImage) gameModeImage->sprite = legendarySprite;
    if (gameModeText) gameModeText->text = mode;
    if (LevelManager::instance) LevelManager::instance->CalculateAndShowStarsLegendary();
    if (starsText && GameStatisticsManager::instance)
        starsText->text = std::to_string(GameStatisticsManager::instance->totalCash);
    if (LevelManager::instance) LevelManager::instance->SwitchToLegendary();
}

// --- Statistics panel

void GUIManager::UpdateStatsFunc(bool isHeroic) {
    // Shared by both tabs and both mode switches, so choosing a mode also changes the figures on
    // the statistics panel.
    Ref<GameStatisticsManager> stats = GameStatisticsManager::instance;
    if (!stats) {
        Log::Warning("GUIManager on '{}': no statistics manager; the statistics stay as they are",
                     name());
        return;
    }
    const GameStatisticsManager& s     = *stats;
    const int                    kills = isHeroic ? s.totalKills : s.totalKillsLegendary;
    const int   headKills              = isHeroic ? s.totalheadKills : s.totalheadKillsLegendary;
    const int   accuracy               = isHeroic ? s.accuracy : s.accuracyLegendary;
    const int   longest = isHeroic ? s.longestShotDistance : s.longestShotDistanceLegendary;
    const float played  = isHeroic ? s.totalTimePlayed : s.totalTimePlayedLegendary;
    if (totalKillStats) totalKillStats->text = std::to_string(kills);
    if (totalHeadShotKillStats) totalHeadShotKillStats->text = std::to_string(headKills);
    if (overallAccuracyStats) overallAccuracyStats->text = std::to_string(accuracy) + "%";
    if (longestShotStats) longestShotStats->text = std::to_string(longest) + "m";
    // Negative and NaN times fail the comparison and give 0. Larger ones are capped at
    // 2,000,000,000, just under the int maximum of 2,147,483,647, because converting a float
    // beyond the int range is undefined.
    if (totalTimeStats)
        totalTimeStats->text =
            GetTimeString(played > 0 ? static_cast<int>(std::fmin(played, 2.0e9f)) : 0);
    // Medals and cash are common to both modes, so they have no legendary counterpart.
    if (totalMedalsStats) totalMedalsStats->text = std::to_string(s.totalMedals);
    if (starsText) starsText->text = std::to_string(s.totalCash);
}

std::string GUIManager::GetTimeString(int seconds) {
    // Example: 7384 seconds give 2 hours with 184 seconds over, hence "2h:3m". Leftover seconds
    // are dropped and minutes are not padded.
    if (seconds < 0) seconds = 0;
    return std::to_string(seconds / 3600) + "h:" + std::to_string(seconds % 3600 / 60) + "m";
}

void GUIManager::UpdateQuestsCount() {
    if (!questsText) return;
    // Single digits get a leading zero: 7 becomes "07", 12 stays "12". Update does not call this,
    // so a count that changes later shows only after another call.
    const int unclaimed = Achievements::AchievementsManager::GetInstance().unclaimedMedals;
    questsText->text    = (unclaimed >= 0 && unclaimed <= 9 ? "0" : "") + std::to_string(unclaimed);
}
