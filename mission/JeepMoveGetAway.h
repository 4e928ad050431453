#pragma once
// The escape jeep of mission 9, which the player rides: it waits at the minefield until the mines
// are cleared. Declared with the restart the mine counter calls; the drive comes with the jeep.

#include "engine/core/Component.h"
#include "engine/nav/NavMeshAgent.h"

class JeepMoveGetAway : public Behaviour {
    COMPONENT(JeepMoveGetAway, Behaviour)
  public:
    Ref<NavMeshAgent> agent;              // drives the jeep
    bool              carstopped = true;  // the jeep stands

    void StartJeep();  // drives on: agent on
};
