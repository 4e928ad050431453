#pragma once
// A stop marker on a car route's waypoint: a car that honours stops halts for good on reaching
// it, until the mission controller clears the car's `stop`.

#include "engine/core/Component.h"

class WaypointScript : public Behaviour {
    COMPONENT(WaypointScript, Behaviour)
  public:
    bool doesMakeStop = false;
};
