#pragma once
// A weapon shipment to destroy. A blast that reaches a breakable prop below it destroys the whole
// shipment; the props it takes along and the manager's count come with the mission objects code.

#include "engine/core/Component.h"

class WeaponRepository : public Behaviour {
    COMPONENT(WeaponRepository, Behaviour)
  public:
    bool destroyed = false;

    void DestroyWeaponRepository();  // once: the shipment's object goes
};
