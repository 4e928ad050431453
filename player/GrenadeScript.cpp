#include "player/GrenadeScript.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(GrenadeScript) {
    type.Field("player", &GrenadeScript::player).Field("grenade", &GrenadeScript::grenade);
}
