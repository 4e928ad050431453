// EnemyAINew: the kill statistics at the killing hit (CharacterDamage), the release of its cover,
// and mission 31's count of bazooka soldiers.

#include <string>

#include "core/GameState.h"
#include "enemies/CoverParent.h"
#include "enemies/EnemyAINew.h"
#include "enemies/KillStatistics.h"
#include "engine/math/Math.h"
#include "mission/GameController_Shared.h"
#include "mission/ObjectivesManager.h"

// Nothing here tests dead, so a second call would score and count the same soldier again: call it
// once per kill.
void EnemyAINew::DieStats() {
    const float distance = target ? Vec3::Distance(transform()->position(), target->position()) : 0;
    enemies::ScoreKill(hitHeadShotCount, hitBodyShotCount, timeTakenToKillFromFirstHit, distance);
    // Must precede the clearing below, which drops this soldier's only handle on the cover it
    // holds.
    if (coverPoint) coverPoint->ReleaseCoverPoint();
    coverPoint = nullptr;
    dead       = true;

    auto objectives = ObjectivesManager::instance;
    if (!bazookaEnemy || !objectives ||
        !mission::IsMission({GameState::AllMissions::k_SeaPortEnemyBazookas}))
        return;
    // Counts this death first: with bazookas at 3, the third shows " 3/3" and completes objective
    // 0.
    const int died = ++objectives->bazookasDied;
    objectives->ShowNotificiationAlert(
        "Bazooka Enemies Killed",
        " " + std::to_string(died) + "/" + std::to_string(objectives->bazookas), 0);
    // Equality, not >=, so deaths beyond the total don't complete it again.
    if (died == objectives->bazookas) objectives->ObjectiveCompleted(0);
}
