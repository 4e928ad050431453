#pragma once
// A prop that starts to fall when shot or knocked: its rigid body starts without gravity. Its
// sound and the collision trigger come with the world objects code.

#include "engine/core/Component.h"

class AppleFall : public Behaviour {
    COMPONENT(AppleFall, Behaviour)
  public:
    void ApplyDamage(float damage);  // any amount: gravity on
};
