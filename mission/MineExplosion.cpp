#include "mission/MineExplosion.h"

#include "engine/core/TypeRegistry.h"

void MineExplosion::ApplyDamage(float) {
    detonated = true;
}

REGISTER_COMPONENT(MineExplosion) {
    type.Field("detonated", &MineExplosion::detonated)
        .Method("ApplyDamage", &MineExplosion::ApplyDamage);
}
