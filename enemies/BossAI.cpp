#include "enemies/BossAI.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(BossAI) {}
