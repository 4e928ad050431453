#include "player/GrenadeScript.h"

#include "enemies/CharacterDamage.h"
#include "engine/core/TypeRegistry.h"

// The bomber dies with its charge.
void GrenadeScript::ExplodeBomber() {
    if (!isSuicideBomber) return;
    isTrigger = true;
    if (auto body = GetComponent<CharacterDamage>()) body->Die();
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
