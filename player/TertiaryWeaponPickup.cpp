/*
 * Acts once on the player's touch: the current mission decides what the gun triggers, then the
 * sound plays and the object is destroyed.
 */
#include "player/TertiaryWeaponPickup.h"

#include "core/GameState.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "mission/GameController.h"
#include "mission/LevelObjects_Shared.h"
#include "player/Pickups_Shared.h"
#include "player/PlayerWeapons.h"

using M = GameState::AllMissions;

void TertiaryWeaponPickup::OnTriggerEnter(const Ref<Collider>& other) {
    // Other colliders leave the gun lying there.
    if (!pickups::IsPlayer(other)) return;
    auto& game = GameState::GetInstance();
    switch (game.currentMission) {
        case M::k_JungleNight_First:
            // Set before the holder is looked up, so the level can end even when no holder is
            // found and the failure is only logged.
            game.shouldFinishLevel = true;
            if (auto holder = FindObjectOfType<PlayerWeapons>(true))
                holder->SelectWeaponTertiary(weaponType);
            else
                levelobjects::LogMissing(*this, "player's weapon holder", "no gun handed over");
            levelobjects::HideArrow();
            break;
        case M::k_SeaPortCollection:
            levelobjects::CompleteObjective(*this, 0);
            if (auto controller = GameController::instance) controller->holdLastWave = false;
            break;
        // In other missions the touch changes no mission state, but the gun still sounds and goes.
        default:
            break;
    }
    pickups::PlayAt(pickupSound, transform()->position());
    Destroy(gameObject());
}

REGISTER_COMPONENT(TertiaryWeaponPickup) {
    type.Field("weaponType", &TertiaryWeaponPickup::weaponType)
        .Field("pickupSound", &TertiaryWeaponPickup::pickupSound);
}
