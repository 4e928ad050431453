#include "enemies/EnemySniperAI.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

void EnemySniperAI::ApplyDamage(float damage, Vector3, Vector3, bool) {
    if (hitPoints <= 0) return;
    hitPoints = std::max(hitPoints - damage, 0.0f);
}

REGISTER_COMPONENT(EnemySniperAI) {
    type.Field("hitPoints", &EnemySniperAI::hitPoints);
}
