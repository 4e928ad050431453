#pragma once
// The explosive barrel. Shots and blasts wear it down through ApplyDamage; the flame, its own
// blast and the break come with the world objects code.

#include "engine/core/Component.h"

class BreakableObject : public Behaviour {
    COMPONENT(BreakableObject, Behaviour)
  public:
    float hitPoints = 150;  // remaining health

    void ApplyDamage(float damage);
};
