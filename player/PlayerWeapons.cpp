#include "player/PlayerWeapons.h"

#include "core/GameState.h"
#include "engine/core/TypeRegistry.h"

void PlayerWeapons::SelectWeaponPrimary() {
    auto& game         = GameState::GetInstance();
    game.currentWeapon = game.primaryWeapon;
}

REGISTER_COMPONENT(PlayerWeapons) {
    type.Method("SelectWeaponPrimary", &PlayerWeapons::SelectWeaponPrimary);
}
