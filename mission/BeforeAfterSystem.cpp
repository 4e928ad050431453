/*
 * Works as a small latch: the centre arms it, and the next side point sets the result and disarms
 * it.
 */
#include "mission/BeforeAfterSystem.h"

#include "engine/core/TypeRegistry.h"

void BeforeAfterSystem::PointTrigger(BeforeAfterPoint::PointType pointType) {
    using P = BeforeAfterPoint::PointType;
    if (pointType == P::center) {
        centerTrigger = true;
        return;
    }
    if (!centerTrigger) return;
    // Both flags are written together, so one side replaces the other; until then the previous
    // result stands.
    isBeforePoint = pointType == P::before;
    isAfterPoint  = pointType == P::after;
    centerTrigger = false;
}

REGISTER_COMPONENT(BeforeAfterSystem) {
    type.Field("isAfterPoint", &BeforeAfterSystem::isAfterPoint)
        .Field("isBeforePoint", &BeforeAfterSystem::isBeforePoint)
        .Field("centerTrigger", &BeforeAfterSystem::centerTrigger);
}
