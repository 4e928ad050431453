#include "mission/JeepMoveGetAway.h"

#include "engine/core/TypeRegistry.h"

void JeepMoveGetAway::StartJeep() {
    carstopped = false;
    if (agent) agent->SetEnabled(true);
}

REGISTER_COMPONENT(JeepMoveGetAway) {
    type.Field("agent", &JeepMoveGetAway::agent)
        .Field("carstopped", &JeepMoveGetAway::carstopped)
        .Method("StartJeep", &JeepMoveGetAway::StartJeep);
}
