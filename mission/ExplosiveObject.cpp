#include "mission/ExplosiveObject.h"

#include "engine/core/TypeRegistry.h"

void ExplosiveObject::ApplyDamage(float damage) {
    hitPoints -= damage;
}

REGISTER_COMPONENT(ExplosiveObject) {
    type.Field("hitPoints", &ExplosiveObject::hitPoints)
        .Method("ApplyDamage", &ExplosiveObject::ApplyDamage);
}
