#include "mission/BreakableObject.h"

#include "engine/core/TypeRegistry.h"

void BreakableObject::ApplyDamage(float damage) {
    hitPoints -= damage;
}

REGISTER_COMPONENT(BreakableObject) {
    type.Field("hitPoints", &BreakableObject::hitPoints)
        .Method("ApplyDamage", &BreakableObject::ApplyDamage);
}
