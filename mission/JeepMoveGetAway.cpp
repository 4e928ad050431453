#include "mission/JeepMoveGetAway.h"

#include "engine/core/TypeRegistry.h"

void JeepMoveGetAway::StartJeep() {
    carstopped = false;
}

REGISTER_COMPONENT(JeepMoveGetAway) {
    type.Field("carstopped", &JeepMoveGetAway::carstopped)
        .Method("StartJeep", &JeepMoveGetAway::StartJeep);
}
