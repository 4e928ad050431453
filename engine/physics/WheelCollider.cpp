/*
 * Keeps a wheel listed with the physics world while it is enabled and turns its stored simulation
 * state into answers for callers. The speed, pose and contact getters only read private fields,
 * which the world can reach as a friend, so they describe the last step and not the present
 * moment.
 */
#include "engine/physics/WheelCollider.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

using engine::physics::PhysicsWorld;

void WheelCollider::OnEnable() {
    PhysicsWorld::Get().AddWheel(*this);
}

void WheelCollider::OnDisable() {
    // Asked first because a wheel may be disabled after the world is gone.
    if (PhysicsWorld::Exists()) PhysicsWorld::Get().RemoveWheel(*this);
}

float WheelCollider::rpm() const {
    // From rad/s to turns per minute: 10 rad/s is 600 / 6.283, about 95.5 rpm.
    return angularVelocity_ * 60.0f / (2 * Mathf::PI);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Ref<Rigidbody> body  = attachedRigidbody();
    const Transform&     t     = Owner().GetTransform();
    // The body's axes are used, so a tilt of the wheel's own object does not tilt the pose; a
    // wheel without a body falls back on its own transform.
    const Transform&     frame = body ? body->Owner().GetTransform() : t;
    const Quaternion     base  = frame.rotation();
    const Vector3        up    = Quat::Rotate(base, Vec3::up);
    // Before the first step the wheel hangs fully extended: an upright wheel centred at height 1
    // with 0.3 of travel is placed at 0.7.
    position                   = stepped_ ? wheelCenter_
                                          : t.TransformPoint(center) - up * std::max(0.0f, suspensionDistance);
    // Spin applies first, then steer, then the body's rotation; with spin and steer swapped, the
    // steered axle would tumble as the wheel rolls.
    rotation = base * Quat::AngleAxis(steerAngle, Vec3::up) * Quat::AngleAxis(spin_, Vec3::right);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

REGISTER_COMPONENT(WheelCollider) {
    type.Field("center", &WheelCollider::center)
        .Field("radius", &WheelCollider::radius)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("suspensionSpring", &WheelCollider::suspensionSpring)
        .Field("suspensionDamper", &WheelCollider::suspensionDamper)
        .Field("targetPosition", &WheelCollider::targetPosition)
        .Field("mass", &WheelCollider::mass)
        .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .Field("motorTorque", &WheelCollider::motorTorque)
        .Field("brakeTorque", &WheelCollider::brakeTorque)
        .Field("steerAngle", &WheelCollider::steerAngle);
}
