#pragma once
// The weapon holder under the weapon camera: the player's guns in slot order and the one in
// hand. Switching and the goggles come with the weapon code.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "player/WeaponBehavior.h"

class PlayerWeapons : public Behaviour {
    COMPONENT(PlayerWeapons, Behaviour)
  public:
    std::vector<Ref<GameObject>> weaponOrder;            // the weapon objects, by slot
    int                          currentWeapon = 0;      // slot in hand
    bool                         switching     = false;  // a weapon change runs

    // The weapon in hand; empty when the slot holds none.
    Ref<WeaponBehavior> CurrentWeaponBehavior() const;
    // Puts the primary gun (GameState.primaryWeapon) in hand.
    void SelectWeaponPrimary();
};
