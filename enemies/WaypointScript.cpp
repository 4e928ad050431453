#include "enemies/WaypointScript.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(WaypointScript) {
    type.Field("doesMakeStop", &WaypointScript::doesMakeStop);
}
