/*
 * Registers three player components, each with only the few members listed: the look angles, the
 * walker's inputY and InputControl's FireUp.
 */
#include "engine/core/TypeRegistry.h"
#include "player/FPSController.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"

REGISTER_COMPONENT(FPSController) {
    type.Field("rotationX", &FPSController::rotationX)
        .Field("rotationY", &FPSController::rotationY);
}
REGISTER_COMPONENT(FPSRigidBodyWalker) {
    type.Field("inputY", &FPSRigidBodyWalker::inputY);
}
REGISTER_COMPONENT(InputControl) {
    type.Method("FireUp", &InputControl::FireUp);
}
