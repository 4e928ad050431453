#pragma once
// An enemy or friendly car's health. Hits from weapons and blasts arrive through Hit; burning and
// the explosion come with the car code.

#include "engine/core/Component.h"

class CarDamage : public Behaviour {
    COMPONENT(CarDamage, Behaviour)
  public:
    float Health = 500;  // current health

    void Hit(float damage);
};
