/*
 * Refills the weapon in hand along two paths chosen by thisPower. Update watches the distance and
 * runs PickupByDistance once for a powerUp; OnTriggerEnter serves the grenades for either kind,
 * then runs PickUpItem for an ammoBox, which can be repeated. Both paths call LookUpWeapon first,
 * which fills weaponBehaviour for the methods after it and stops them when the slot is empty.
 * Without the weapon holder that Start looks for, nothing is refilled.
 */
#include "player/AmmoPickup.h"

#include <algorithm>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/prefs/PlayerPrefs.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/LevelSoundManager.h"
#include "player/Pickups_Shared.h"
#include "player/PlayerShared.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

using M = GameState::AllMissions;

namespace {

constexpr float kWalkReach        = 1;  // m from the weapon holder
constexpr int   kGrenadeRefill    = 3;
constexpr M     kWeaponsAtAmmoBox = M::k_JungleNight_First;  // the ammo box hands out the guns

}  // namespace

AmmoPickup::AmmoPickup()                  = default;
AmmoPickup::AmmoPickup(const AmmoPickup&) = default;
AmmoPickup::~AmmoPickup()                 = default;

void AmmoPickup::Start() {
    PlayerWeaponsComponent = FindObjectOfType<PlayerWeapons>(true);
    powerUpNotifier        = player::FindTagged("PowerUp");
    grenadeNotifier        = player::FindTagged("GrenadeUp");
}

// The weapon in hand is looked up only among the holder's slots.
bool AmmoPickup::LookUpWeapon() {
    const int slot = static_cast<int>(GameState::GetInstance().currentWeapon);
    // Assigned even when the lookup fails, so a weapon from an earlier pickup is not refilled by
    // mistake.
    weaponBehaviour =
        PlayerWeaponsComponent ? PlayerWeaponsComponent->Slot(slot) : Ref<WeaponBehavior>();
    if (!weaponBehaviour) {
        Log::Warning(
            "AmmoPickup on '{}': no weapon in slot {} of the player's holder; nothing "
            "refilled",
            name(), slot);
        return false;
    }
    weaponObj    = weaponBehaviour->gameObject();
    weaponNumber = slot;
    return true;
}

// --- By walking

void AmmoPickup::Update() {
    if (thisPower != Ammo::powerUp || itemPicked || !PlayerWeaponsComponent) return;
    const float away =
        Vec3::Distance(transform()->position(), PlayerWeaponsComponent->transform()->position());
    // Distance is tested first, so the lookup and its warning are reached only when the player is
    // within reach.
    if (away >= kWalkReach || !LookUpWeapon()) return;
    PickupByDistance();
}

void AmmoPickup::PickupByDistance() {
    if (!weaponBehaviour) return;
    WeaponBehavior& w = *weaponBehaviour;
    // Overwrites the scene's ammoToAdd: a powerUp is worth one magazine of whichever weapon is in
    // hand.
    ammoToAdd         = w.bulletsPerClip;
    // Only one of the two is filled. With 12 of 30 rounds loaded the magazine goes to 30 and the
    // reserve is untouched; with a full magazine and a reserve of 100 out of 120, the reserve is
    // capped at 120.
    if (w.bulletsLeft < w.bulletsPerClip) {
        pickups::Show(powerUpNotifier, notifyText, false);
        w.bulletsLeft = w.bulletsPerClip;
        PlaySound();
    } else if (w.ammo < w.maxAmmo) {
        pickups::Show(powerUpNotifier, notifyText, false);
        w.ammo = std::min(w.ammo + ammoToAdd, w.maxAmmo);
        PlaySound();
    } else {
        pickups::Show(powerUpNotifier, "Ammo Full!", true);
    }
    // Set on every path, so a powerUp is used up even when the ammunition was full. If removeOnUse
    // is off the object stays, but Update ignores it from then on.
    itemPicked = true;
    if (removeOnUse) gameObject()->SetActive(false);
}

// --- By touch

void AmmoPickup::OnTriggerEnter(const Ref<Collider>& other) {
    if (!pickups::IsPlayer(other) || !LookUpWeapon()) return;
    RefillGrenades();
    if (thisPower == Ammo::ammoBox) PickUpItem();
}

void AmmoPickup::RefillGrenades() {
    // The saved count is set, not added to: 0, 1 or 2 grenades become 3, while 3 or more are left
    // alone and show no message.
    if (!giveGrenade || PlayerPrefs::GetInt("Grenades", 0) > 2) return;
    PlayerPrefs::SetInt("Grenades", kGrenadeRefill);
    if (PlayerWeaponsComponent) PlayerWeaponsComponent->UpdateGrenadeStats();
    pickups::Show(grenadeNotifier, "Grenade Collected", false);
}

void AmmoPickup::PickUpItem() {
    // Repeated here so that a call not coming through OnTriggerEnter also works on the weapon now
    // in hand.
    if (!LookUpWeapon()) return;
    WeaponBehavior& w = *weaponBehaviour;
    if (w.ammo < w.maxAmmo || w.bulletsLeft < w.bulletsPerClip) {
        pickups::Show(powerUpNotifier, notifyText, true);
        // The rounds loaded here are not taken from the reserve. With 10 of 30 loaded, a reserve
        // of 118 out of 120 and ammoToAdd 5, the result is 30 and 120.
        w.bulletsLeft = w.bulletsPerClip;
        w.ammo        = std::min(w.ammo + ammoToAdd, w.maxAmmo);
        PlaySound();
    } else if (GameState::GetInstance().currentMission == kWeaponsAtAmmoBox &&
               !GameState::GetInstance().shouldAllowWeaponSwitch) {
        HandOutWeapons();
    } else {
        pickups::Show(powerUpNotifier, "Ammo Full!", true);
    }
}

// The objective is reported twice, as the mission's flow expects.
void AmmoPickup::HandOutWeapons() {
    // Closes the branch of PickUpItem that leads here, so a later touch with full ammunition shows
    // the full message instead of repeating the mission step.
    GameState::GetInstance().shouldAllowWeaponSwitch = true;
    if (PlayerWeaponsComponent) PlayerWeaponsComponent->SelectWeaponPrimary();
    pickups::Show(powerUpNotifier, "Weapons Equipped!", true);
    levelobjects::RemoveChild(*this, "CollectAmmoText", "CollectAmmoText");
    levelobjects::CompleteObjective(*this, 0);
    if (auto checkpoint = GameObject::FindWithTag("Checkpoint")) Destroy(checkpoint);
    if (auto sounds = LevelSoundManager::instance) sounds->PlayLevelAVoiceOver(1, 1);
    levelobjects::CompleteObjective(*this, 0);
    levelobjects::Banner(*this, levelobjects::ObjectiveText(*this, 1), 3);
}

void AmmoPickup::PlaySound() const {
    pickups::PlayAt(pickupSound, transform()->position());
}

REGISTER_COMPONENT(AmmoPickup) {
    using A = AmmoPickup;
    type.Field("thisPower", &A::thisPower)
        .Field("weaponObj", &A::weaponObj)
        .Field("weaponBehaviour", &A::weaponBehaviour)
        .Field("weaponNumber", &A::weaponNumber)
        .Field("PlayerWeaponsComponent", &A::PlayerWeaponsComponent)
        .Field("powerUpNotifier", &A::powerUpNotifier)
        .Field("grenadeNotifier", &A::grenadeNotifier)
        .Field("notifyText", &A::notifyText)
        .Field("ammoToAdd", &A::ammoToAdd)
        .Field("removeOnUse", &A::removeOnUse)
        .Field("pickupSound", &A::pickupSound)
        .Field("fullSound", &A::fullSound)
        .Field("giveGrenade", &A::giveGrenade)
        .Field("itemPicked", &A::itemPicked)
        .Method("PickUpItem", &A::PickUpItem)
        .Method("PickupByDistance", &A::PickupByDistance);
}
