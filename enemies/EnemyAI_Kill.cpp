// EnemyAI: the kill statistics, scored once by the killing hit (CharacterDamage).

#include "enemies/EnemyAI.h"
#include "enemies/KillStatistics.h"
#include "engine/math/Math.h"

void EnemyAI::DieStats() {
    if (dead) return;
    dead                 = true;
    const float distance = target ? Vec3::Distance(transform()->position(), target->position()) : 0;
    enemies::ScoreKill(hitHeadShotCount, hitBodyShotCount, timeTakenToKillFromFirstHit, distance);
}
