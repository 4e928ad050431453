#pragma once
// A prop that blows up when shot. Shots and blasts wear it down through ApplyDamage; the blast
// comes with the world objects code.

#include "engine/core/Component.h"

class ExplosiveObject : public Behaviour {
    COMPONENT(ExplosiveObject, Behaviour)
  public:
    float hitPoints = 100;

    void ApplyDamage(float damage);
};
