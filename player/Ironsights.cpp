#include "player/Ironsights.h"

#include "engine/core/TypeRegistry.h"
#include "player/WeaponBehavior.h"

Ironsights::Ironsights()                  = default;
Ironsights::Ironsights(const Ironsights&) = default;
Ironsights::~Ironsights()                 = default;

REGISTER_COMPONENT(Ironsights) {
    using I = Ironsights;
    type.Field("WeaponBehaviorComponent", &I::WeaponBehaviorComponent)
        .Field("gunObj", &I::gunObj)
        .Field("gun", &I::gun)
        .Field("zoomMode", &I::zoomMode)
        .Field("sprintStrafeRoll", &I::sprintStrafeRoll)
        .Field("walkStrafeRoll", &I::walkStrafeRoll)
        .Field("cameraIdleBob", &I::cameraIdleBob)
        .Field("cameraSwimBob", &I::cameraSwimBob);
}
