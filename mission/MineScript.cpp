#include "mission/MineScript.h"

#include "engine/core/TypeRegistry.h"

void MineScript::ForceExplode() {
    if (!activated) return;
    activated = false;
}

REGISTER_COMPONENT(MineScript) {
    type.Field("activated", &MineScript::activated)
        .Method("ForceExplode", &MineScript::ForceExplode);
}
