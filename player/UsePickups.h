#pragma once
// The "use" pickups: a weapon, health, food and drink lying in the level, taken through the
// message "PickUpItem" that the player's "use" ray sends. No control fires that ray, so only a
// weapon pickup marked weaponshop (which takes itself at its first frame) acts in play.

#include <string>

#include "engine/core/Component.h"

class WeaponPickup : public Behaviour {
    COMPONENT(WeaponPickup, Behaviour)
  public:
    int         weaponNumber = 0;  // the holder's slot of the gun
    int         weaponToDrop = 0;  // the slot last dropped for it
    bool        removeOnUse  = true;
    std::string pickupSound, fullSound;
    bool        weaponshop = false;  // takes itself at the first frame

    // An owned gun gets a magazine more (not past its cap; nothing for melee weapons); a new one
    // is given, dropping a droppable owned gun first when the inventory is full, and selected.
    void PickUpItem();

  protected:
    void Start() override;
};

class HealthPickup : public Behaviour {
    COMPONENT(HealthPickup, Behaviour)
  public:
    float       healthToAdd = 25;
    bool        removeOnUse = true;
    std::string pickupSound, fullSound;

    void PickUpItem();  // nothing but fullSound at full health
};

class FoodPickup : public Behaviour {
    COMPONENT(FoodPickup, Behaviour)
  public:
    float       hungerToRemove  = 15;
    float       healthToRestore = 5;
    bool        removeOnUse     = true;
    std::string pickupSound;

    void PickUpItem();  // only while the player keeps hunger
};

class DrinkPickup : public Behaviour {
    COMPONENT(DrinkPickup, Behaviour)
  public:
    float       thirstToRemove  = 15;
    float       healthToRestore = 5;
    bool        removeOnUse     = true;
    std::string pickupSound;

    void PickUpItem();  // only while the player keeps thirst
};
