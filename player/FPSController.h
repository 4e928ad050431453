#pragma once
// The player's look controller on the object named "Player"; the end screens disable it.

#include "engine/core/Component.h"

class FPSController : public Behaviour {
    COMPONENT(FPSController, Behaviour)
  public:
    float rotationX = 0;  // degrees; non-zero once the player has looked around
    float rotationY = 0;
};
