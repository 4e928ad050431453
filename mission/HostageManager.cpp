#include "mission/HostageManager.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(HostageManager) {}
