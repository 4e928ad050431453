/*
 * Copies the pose that physics gives a wheel collider onto the wheel's mesh each frame, so
 * steering and spin show; without a collider the mesh is left where it is.
 */
#include "enemies/CarWheel.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/WheelCollider.h"

CarWheel::CarWheel()                = default;
CarWheel::CarWheel(const CarWheel&) = default;
CarWheel::~CarWheel()               = default;

void CarWheel::Update() {
    if (!targetWheel) return;
    targetWheel->GetWorldPose(wheelPosition, wheelRotation);
    transform()->SetPositionAndRotation(wheelPosition, wheelRotation);
}

REGISTER_COMPONENT(CarWheel) {
    type.Field("targetWheel", &CarWheel::targetWheel);
}
