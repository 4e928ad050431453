#pragma once
// The third gun lying in the level, taken by touch. In mission 7 it hands the gun over and lets
// the mission end; in mission 27 it ticks the first objective and releases the last wave. It goes
// once taken.

#include <string>

#include "engine/core/Component.h"

class TertiaryWeaponPickup : public Behaviour {
    COMPONENT(TertiaryWeaponPickup, Behaviour)
  public:
    int         weaponType = 7;  // the GameState::AllGuns value handed out
    std::string pickupSound;

  protected:
    void OnTriggerEnter(const Ref<Collider>& other) override;
};
