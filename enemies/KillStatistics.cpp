#include "enemies/KillStatistics.h"

#include <algorithm>

#include "core/AchievementsManager.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"

namespace enemies {

namespace {
constexpr int   kHeadKillPoints = 50;
constexpr int   kFastKillPoints = 25;
constexpr float kFastKill       = 5;  // s from the first hit
}  // namespace

// A head kill needs more head hits than body hits; a kill within 5 s of the first hit earns the
// quick-kill points, a slower one none.
void ScoreKill(int headHits, int bodyHits, float secondsToKill, float distance) {
    auto stats = GameStatisticsManager::instance;
    if (!stats) {
        Log::Warning("Kill statistics: no GameStatisticsManager; the kill is not scored");
        return;
    }
    auto& achievements = Achievements::AchievementsManager::GetInstance();
    stats->killsCurrentLevel += 1;
    achievements.UpdateTotalKills();
    achievements.UpdateWeaponKills();
    if (headHits > bodyHits) {
        stats->headKillsCurrentLevel += 1;
        achievements.UpdateHeadKills();
        stats->GiveKillPoints(kHeadKillPoints, true);
    } else if (secondsToKill < kFastKill) {
        stats->GiveKillPoints(kFastKillPoints, false);
    }
    stats->UpdateCurrentLevelAccuracy();
    stats->longestShotDistanceCurrentLevel =
        std::max(stats->longestShotDistanceCurrentLevel, distance);
}

}  // namespace enemies
