#include "mission/BeforeAfterSystem.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(BeforeAfterSystem) {
    type.Field("isAfterPoint", &BeforeAfterSystem::isAfterPoint)
        .Field("isBeforePoint", &BeforeAfterSystem::isBeforePoint)
        .Field("centerTrigger", &BeforeAfterSystem::centerTrigger);
}
