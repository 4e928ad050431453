#include "player/GrenadeScript.h"

#include "enemies/CharacterDamage.h"
#include "engine/core/TypeRegistry.h"

void GrenadeScript::ExplodeC4() {
    explodeTimer = -1;
    isTrigger    = true;
}

void GrenadeScript::ExplodeLandMine() {
    explodeTimer = -1;
    isTrigger    = true;
}

// The bomber dies with its charge.
void GrenadeScript::ExplodeBomber() {
    if (!isSuicideBomber) return;
    isTrigger = true;
    if (auto body = GetComponent<CharacterDamage>()) body->Die();
}

REGISTER_COMPONENT(GrenadeScript) {
    type.Field("player", &GrenadeScript::player)
        .Field("grenade", &GrenadeScript::grenade)
        .Field("explodeTimer", &GrenadeScript::explodeTimer)
        .Field("isTrigger", &GrenadeScript::isTrigger)
        .Field("broken", &GrenadeScript::broken)
        .Field("radius", &GrenadeScript::radius)
        .Field("isC4", &GrenadeScript::isC4)
        .Field("isLandmine", &GrenadeScript::isLandmine)
        .Field("isSuicideBomber", &GrenadeScript::isSuicideBomber)
        .Method("ExplodeC4", &GrenadeScript::ExplodeC4)
        .Method("ExplodeLandMine", &GrenadeScript::ExplodeLandMine)
        .Method("ExplodeBomber", &GrenadeScript::ExplodeBomber);
}
