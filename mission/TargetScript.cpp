#include "mission/TargetScript.h"

#include "engine/core/TypeRegistry.h"

void TargetScript::ApplyDamage() {
    health -= 1;
}

REGISTER_COMPONENT(TargetScript) {
    type.Field("maxHealth", &TargetScript::maxHealth)
        .Field("health", &TargetScript::health)
        .Method("ApplyDamage", &TargetScript::ApplyDamage);
}
