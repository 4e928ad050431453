#pragma once
// An ammunition pickup of the levels. A powerUp is taken by walking within 1 m of it: it fills the
// magazine of the weapon in hand, else tops up its reserve by a magazine, and goes. An ammoBox is
// taken by touch, again and again: it fills the magazine and adds ammoToAdd to the reserve; the
// first full-handed touch in mission 7 hands out the weapons and moves the mission on. Either can
// also refill the grenades.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class PlayerWeapons;
class WeaponBehavior;

class AmmoPickup : public Behaviour {
    COMPONENT(AmmoPickup, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    AmmoPickup();
    AmmoPickup(const AmmoPickup&);
    ~AmmoPickup() override;

    enum class Ammo : std::int32_t { powerUp = 0, ammoBox = 1 };

    Ammo                thisPower = Ammo::ammoBox;
    Ref<GameObject>     weaponObj;  // the weapon in hand, looked up at each pickup
    Ref<WeaponBehavior> weaponBehaviour;
    int                 weaponNumber = 0;                  // its slot
    Ref<PlayerWeapons>  PlayerWeaponsComponent;            // first frame
    Ref<GameObject>     powerUpNotifier, grenadeNotifier;  // first frame: "PowerUp", "GrenadeUp"
    std::string         notifyText  = "Ammo Picked...";
    int                 ammoToAdd   = 1;     // reserve rounds (a powerUp adds a magazine)
    bool                removeOnUse = true;  // a powerUp goes once used
    std::string         pickupSound, fullSound;
    bool                giveGrenade = false;  // also refills the grenades
    bool                itemPicked  = false;

    void PickUpItem();        // the ammoBox refill
    void PickupByDistance();  // the powerUp refill

  protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Ref<Collider>& other) override;

  private:
    bool LookUpWeapon();  // false when no weapon is in hand
    void RefillGrenades();
    void HandOutWeapons();  // mission 7's first full-handed touch
    void PlaySound() const;
};
