#include "player/GrenadeScript.h"

#include "engine/core/TypeRegistry.h"

void GrenadeScript::ExplodeBomber() {
    if (!isSuicideBomber) return;
    isTrigger = true;
}

REGISTER_COMPONENT(GrenadeScript) {
    type.Field("player", &GrenadeScript::player)
        .Field("grenade", &GrenadeScript::grenade)
        .Field("isTrigger", &GrenadeScript::isTrigger)
        .Field("broken", &GrenadeScript::broken)
        .Field("radius", &GrenadeScript::radius)
        .Field("isSuicideBomber", &GrenadeScript::isSuicideBomber)
        .Method("ExplodeBomber", &GrenadeScript::ExplodeBomber);
}
