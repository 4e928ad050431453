/*
 * Lowers the sniper's hit points for each hit until they reach 0, and registers six preset fields
 * by name.
 */
#include "enemies/EnemySniperAI.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

void EnemySniperAI::ApplyDamage(float damage, Vector3, Vector3, bool) {
    if (hitPoints <= 0) return;
    // The floor keeps an overkill at 0: 10 points less 25 gives 0.
    hitPoints = std::max(hitPoints - damage, 0.0f);
}

REGISTER_COMPONENT(EnemySniperAI) {
    type.Field("shootRange", &EnemySniperAI::shootRange)
        .Field("fireRate", &EnemySniperAI::fireRate)
        .Field("damage", &EnemySniperAI::damage)
        .Field("damageX", &EnemySniperAI::damageX)
        .Field("accuracy", &EnemySniperAI::accuracy)
        .Field("hitPoints", &EnemySniperAI::hitPoints);
}
