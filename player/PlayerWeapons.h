#pragma once
// The player's weapon holder: the object that carries every weapon of the player. The slots,
// switching sequence, grenades and goggles come with the player's weapons.

#include "engine/core/Component.h"

class PlayerWeapons : public Behaviour {
    COMPONENT(PlayerWeapons, Behaviour)
  public:
    // Puts the primary gun (GameState.primaryWeapon) in hand.
    void SelectWeaponPrimary();
};
