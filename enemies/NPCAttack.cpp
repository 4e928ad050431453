#include "enemies/NPCAttack.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(NPCAttack) {}
