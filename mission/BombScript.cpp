#include "mission/BombScript.h"

#include "engine/core/TypeRegistry.h"

void BombScript::ForceExplode() {
    activated = false;
}

REGISTER_COMPONENT(BombScript) {
    type.Field("timerValue", &BombScript::timerValue)
        .Field("activated", &BombScript::activated)
        .Method("ForceExplode", &BombScript::ForceExplode);
}
