#pragma once
// A proximity mine. A shot or a blast sets it off once through ApplyDamage, whatever the amount;
// its trigger, beep and blast come with the world objects code.

#include "engine/core/Component.h"

class MineExplosion : public Behaviour {
    COMPONENT(MineExplosion, Behaviour)
  public:
    bool detonated = false;

    void ApplyDamage(float damage);  // the amount is ignored
};
