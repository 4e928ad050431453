/*
 * Applies a pickup's effect to the player, then plays its sound and removes it if so set. Each
 * PickUpItem looks up its target anew, returns early when the item is of no use, and otherwise
 * ends in Taken. Weapons go through the PlayerWeapons holder; health, food and drink go through
 * the FPSPlayer found by tag.
 */
#include "player/UsePickups.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "player/FPSPlayer.h"
#include "player/Pickups_Shared.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

namespace {

Ref<FPSPlayer> Player() {
    auto obj = GameObject::FindWithTag("Player");
    return obj ? obj->GetComponent<FPSPlayer>() : Ref<FPSPlayer>();
}

// The last step of a successful pickup: the position is read for the sound before the object is
// destroyed.
void Taken(const Component& pickup, const std::string& sound, bool removeOnUse) {
    pickups::PlayAt(sound, pickup.transform()->position());
    if (removeOnUse) Destroy(pickup.gameObject());
}

}  // namespace

// --- Weapon

void WeaponPickup::Start() {
    if (!weaponshop) return;
    // Cleared first, so the automatic pickup is tried once even if PickUpItem returns without
    // taking anything.
    weaponshop = false;
    PickUpItem();
}

void WeaponPickup::PickUpItem() {
    auto holder = FindObjectOfType<PlayerWeapons>(true);
    auto weapon = holder ? holder->Slot(weaponNumber) : Ref<WeaponBehavior>();
    // No holder or an empty slot leaves the pickup in place, without a sound.
    if (!weapon) return;
    if (weapon->haveWeapon) {
        if (weapon->Melee()) return;
        if (weapon->ammo >= weapon->maxAmmo) {
            pickups::PlayAt(fullSound, transform()->position());
            return;
        }
        // With 25 rounds, a clip of 30 and a cap of 40 the result is 40; the surplus is lost with
        // the pickup.
        weapon->ammo = std::min(weapon->ammo + weapon->bulletsPerClip, weapon->maxAmmo);
        return Taken(*this, pickupSound, removeOnUse);
    }
    if (holder->totalWeapons >= holder->maxWeapons) {
        const int slots = static_cast<int>(holder->weaponOrder.size());
        for (int k = 0; k < slots; ++k) {
            // The search starts at the gun in hand and wraps round: with 5 slots and currentWeapon
            // 3 it visits 3, 4, 0, 1, 2. If no gun is droppable, the new one is still given.
            const int slot  = (holder->currentWeapon + k) % slots;
            auto      owned = holder->Slot(slot);
            if (!owned || !owned->haveWeapon || !owned->droppable) continue;
            weaponToDrop = slot;
            holder->DropWeapon(slot);
            break;
        }
    }
    weapon->haveWeapon = true;
    // The coroutine runs on the holder, not on this pickup, which Taken may destroy just below.
    holder->StartCoroutine(holder->SelectWeapon(weaponNumber));
    holder->UpdateTotalWeapons();
    Taken(*this, pickupSound, removeOnUse);
}

// --- Health, food and drink

void HealthPickup::PickUpItem() {
    auto player = Player();
    if (!player) return;
    if (player->hitPoints >= player->maximumHitPoints) {
        pickups::PlayAt(fullSound, transform()->position());
        return;
    }
    player->HealPlayer(healthToAdd);
    Taken(*this, pickupSound, removeOnUse);
}

void FoodPickup::PickUpItem() {
    auto player = Player();
    // With hunger switched off the food stays, and its health is not given either.
    if (!player || !player->usePlayerHunger) return;
    // The amount is negated because UpdateHunger adds to hunger; at full health the food is still
    // eaten.
    player->UpdateHunger(-hungerToRemove);
    player->HealPlayer(healthToRestore);
    Taken(*this, pickupSound, removeOnUse);
}

void DrinkPickup::PickUpItem() {
    auto player = Player();
    // As with food, the thirst setting also gates the healing.
    if (!player || !player->usePlayerThirst) return;
    player->UpdateThirst(-thirstToRemove);
    player->HealPlayer(healthToRestore);
    Taken(*this, pickupSound, removeOnUse);
}

REGISTER_COMPONENT(WeaponPickup) {
    using P = WeaponPickup;
    type.Field("weaponNumber", &P::weaponNumber)
        .Field("weaponToDrop", &P::weaponToDrop)
        .Field("removeOnUse", &P::removeOnUse)
        .Field("pickupSound", &P::pickupSound)
        .Field("fullSound", &P::fullSound)
        .Field("weaponshop", &P::weaponshop)
        .Method("PickUpItem", &P::PickUpItem);
}

REGISTER_COMPONENT(HealthPickup) {
    using P = HealthPickup;
    type.Field("healthToAdd", &P::healthToAdd)
        .Field("removeOnUse", &P::removeOnUse)
        .Field("pickupSound", &P::pickupSound)
        .Field("fullSound", &P::fullSound)
        .Method("PickUpItem", &P::PickUpItem);
}

REGISTER_COMPONENT(FoodPickup) {
    using P = FoodPickup;
    type.Field("hungerToRemove", &P::hungerToRemove)
        .Field("healthToRestore", &P::healthToRestore)
        .Field("removeOnUse", &P::removeOnUse)
        .Field("pickupSound", &P::pickupSound)
        .Method("PickUpItem", &P::PickUpItem);
}

REGISTER_COMPONENT(DrinkPickup) {
    using P = DrinkPickup;
    type.Field("thirstToRemove", &P::thirstToRemove)
        .Field("healthToRestore", &P::healthToRestore)
        .Field("removeOnUse", &P::removeOnUse)
        .Field("pickupSound", &P::pickupSound)
        .Method("PickUpItem", &P::PickUpItem);
}
