#include "player/GrenadeScript.h"

#include "engine/core/TypeRegistry.h"

void GrenadeScript::ExplodeC4() {
    explodeTimer = -1;
    isTrigger    = true;
}

void GrenadeScript::ExplodeLandMine() {
    explodeTimer = -1;
    isTrigger    = true;
}

REGISTER_COMPONENT(GrenadeScript) {
    type.Field("player", &GrenadeScript::player)
        .Field("grenade", &GrenadeScript::grenade)
        .Field("explodeTimer", &GrenadeScript::explodeTimer)
        .Field("isTrigger", &GrenadeScript::isTrigger)
        .Field("isC4", &GrenadeScript::isC4)
        .Field("isLandmine", &GrenadeScript::isLandmine)
        .Method("ExplodeC4", &GrenadeScript::ExplodeC4)
        .Method("ExplodeLandMine", &GrenadeScript::ExplodeLandMine);
}
