/*
 * Takes hits off the gunner's hit points, never below 0, and registers six of its tuning fields by
 * name.
 */
#include "enemies/EnemyGunnerAI.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

void EnemyGunnerAI::ApplyDamage(float damage, Vector3, Vector3, bool) {
    if (hitPoints <= 0) return;
    // With 10 points left, a hit of 25 leaves 0.
    hitPoints = std::max(hitPoints - damage, 0.0f);
}

REGISTER_COMPONENT(EnemyGunnerAI) {
    type.Field("shootRange", &EnemyGunnerAI::shootRange)
        .Field("fireRate", &EnemyGunnerAI::fireRate)
        .Field("damage", &EnemyGunnerAI::damage)
        .Field("damageX", &EnemyGunnerAI::damageX)
        .Field("accuracy", &EnemyGunnerAI::accuracy)
        .Field("hitPoints", &EnemyGunnerAI::hitPoints);
}
