#pragma once
// The player's walker: movement input and the frame step of the rig.

#include "engine/core/Component.h"

class FPSRigidBodyWalker : public Behaviour {
    COMPONENT(FPSRigidBodyWalker, Behaviour)
  public:
    float inputY = 0;  // -1..1; non-zero while moving forward or back
};
