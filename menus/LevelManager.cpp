#include "menus/LevelManager.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(LevelManager) {}
