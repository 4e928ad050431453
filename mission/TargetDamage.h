#pragma once
// A hit box of a pop-up target of the training range. Shots and blasts knock the target down
// through ApplyDamage, which goes to the TargetAI above it.

#include "engine/core/Component.h"

class TargetDamage : public Behaviour {
    COMPONENT(TargetDamage, Behaviour)
  public:
    void ApplyDamage();
};
