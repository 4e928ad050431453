#pragma once
// A hit box of a pop-up target of the training range. Shots and blasts knock the target down
// through ApplyDamage; the target itself comes with the training code.

#include "engine/core/Component.h"

class TargetDamage : public Behaviour {
    COMPONENT(TargetDamage, Behaviour)
  public:
    void ApplyDamage();
};
