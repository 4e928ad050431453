#include "mission/BombManager.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(BombManager) {}
