/*
 * Ties members of the weapon classes to text names in the type registry, so that they can be
 * reached by name, and defines the one small method registered along with them.
 */
#include "engine/core/TypeRegistry.h"
#include "player/Ironsights.h"
#include "player/WeaponBehavior.h"
#include "player/WeaponEffects.h"

// Clears the sprint flag alone; other weapon state is left as it is.
void WeaponBehavior::ResetSprintShootVariables() {
    isSprinting = false;
}

REGISTER_COMPONENT(WeaponBehavior) {
    using W = WeaponBehavior;
    // The text is the key, separate from the member's C++ name: renaming a member does not change
    // it.
    type.Field("canZoom", &W::canZoom)
        .Field("meleeSwingDelay", &W::meleeSwingDelay)
        .Field("showAimingCrosshair", &W::showAimingCrosshair)
        .Field("bulletsPerClip", &W::bulletsPerClip)
        .Field("bulletsToReload", &W::bulletsToReload)
        .Field("reloadLastTime", &W::reloadLastTime)
        .Field("aimDistance", &W::aimDistance)
        .Method("ResetSprintShootVariables", &W::ResetSprintShootVariables);
}

REGISTER_COMPONENT(Ironsights) {
    using I = Ironsights;
    type.Field("zoomMode", &I::zoomMode)
        .Field("sprintStrafeRoll", &I::sprintStrafeRoll)
        .Field("walkStrafeRoll", &I::walkStrafeRoll)
        .Field("cameraIdleBob", &I::cameraIdleBob)
        .Field("cameraSwimBob", &I::cameraSwimBob);
}

REGISTER_COMPONENT(WeaponEffects) {}
