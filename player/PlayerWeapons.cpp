#include "player/PlayerWeapons.h"

#include "core/GameState.h"
#include "engine/core/TypeRegistry.h"

Ref<WeaponBehavior> PlayerWeapons::CurrentWeaponBehavior() const {
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weaponOrder.size())) return {};
    const Ref<GameObject>& weapon = weaponOrder[static_cast<size_t>(currentWeapon)];
    return weapon ? weapon->GetComponent<WeaponBehavior>() : Ref<WeaponBehavior>();
}

void PlayerWeapons::SelectWeaponPrimary() {
    auto& game         = GameState::GetInstance();
    game.currentWeapon = game.primaryWeapon;
}

REGISTER_COMPONENT(PlayerWeapons) {
    type.Field("weaponOrder", &PlayerWeapons::weaponOrder)
        .Field("currentWeapon", &PlayerWeapons::currentWeapon)
        .Method("SelectWeaponPrimary", &PlayerWeapons::SelectWeaponPrimary);
}
