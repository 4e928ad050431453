#pragma once
// The escape jeep of mission 9, which the player rides: it waits at the minefield until the mines
// are cleared. Declared with the restart the mine counter calls; the drive comes with the jeep.

#include "engine/core/Component.h"

class JeepMoveGetAway : public Behaviour {
    COMPONENT(JeepMoveGetAway, Behaviour)
  public:
    bool carstopped = false;  // waiting at its stop

    void StartJeep();
};
