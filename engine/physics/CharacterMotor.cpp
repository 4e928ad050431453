/*
 * Turns input into a velocity each frame, moves the controller by it, then corrects the velocity
 * by what was hit. Update runs Steer, ApplyGravityAndJump and MoveController in that order: the
 * first two read the grounded flag left by the last move or by SetVelocity, and the third moves by
 * the climb_ set just before it.
 */
#include "engine/physics/CharacterMotor.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"

void CharacterMotor::Awake() {
    controller = GetComponent<CharacterController>();
    if (!controller)
        Log::Warning(
            "CharacterMotor on '{}': no CharacterController on the object; it will not "
            "move",
            Owner().name);
}

// Clearing grounded matters for an upward push: otherwise the next ApplyGravityAndJump would
// overwrite velocity.y with -gravity * dt.
void CharacterMotor::SetVelocity(Vector3 v) {
    velocity = v;
    if (v.y > 0) grounded = false;
}

void CharacterMotor::Update() {
    if (!controller) controller = GetComponent<CharacterController>();
    if (!controller || !controller->IsActiveAndEnabled()) return;
    const float dt = Time::deltaTime();
    // Written as a negation so that a NaN step is rejected along with zero and negative ones.
    if (!(dt > 0)) return;
    Steer(dt);
    ApplyGravityAndJump(dt);
    MoveController(dt);
}

// The speed for the input direction: on the ellipse of the sideways and forward (or backwards)
// limits, scaled by the input's length and the speed factor.
Vector3 CharacterMotor::WantedHorizontalVelocity() const {
    // A zero target makes Steer brake at the acceleration limit instead of stopping dead.
    if (!canControl) return Vector3(0);
    Vector3 dir = inputMoveDirection;
    dir.y       = 0;
    float input = std::min(1.0f, Vec3::Magnitude(dir));
    if (input < 1e-4f) return Vector3(0);
    const Transform& t     = Owner().GetTransform();
    const Vector3    local = Vec3::Normalize(t.InverseTransformDirection(dir));
    const float      zMax  = local.z >= 0 ? maxForwardSpeed : maxBackwardsSpeed;
    const float      ex    = local.x / std::max(1e-4f, maxSidewaysSpeed);
    const float      ez    = local.z / std::max(1e-4f, zMax);
    // Distance from the centre to the ellipse along the local direction. With limits 6 forward and
    // 5 sideways, an exact diagonal gives ex 0.141, ez 0.118 and a speed of about 5.43 m/s.
    const float      speed = 1 / std::sqrt(ex * ex + ez * ez);
    return Vec3::Normalize(dir) * (speed * input * speedFactor);
}

void CharacterMotor::Steer(float dt) {
    const Vector3 wanted  = WantedHorizontalVelocity();
    Vector3       current = Vector3(velocity.x, 0, velocity.z);
    const float   accel   = grounded ? maxGroundAcceleration : maxAirAcceleration;
    // Height is left out so that falling does not use up the step. At 30 m/s² and dt 0.02 the
    // change is at most 0.6 m/s per frame.
    current               = Vec3::MoveTowards(current, wanted, accel * dt);
    velocity.x            = current.x;
    velocity.z            = current.z;
}

void CharacterMotor::ApplyGravityAndJump(float dt) {
    // Only a jump sets the latch, so a press first made in mid-air and still held fires on
    // landing.
    if (!inputJump) jumpLatch_ = false;
    if (grounded && canControl && jumpEnabled && inputJump && !jumpLatch_) {
        velocity.y = std::sqrt(2 * std::max(0.0f, gravity) * std::max(0.0f, jumpHeight));
        jumping    = true;
        grounded   = false;
        jumpLatch_ = true;
        // With gravity 10, height 1 and dt 0.02, take-off is 4.47 m/s, this frame climbs at the
        // mean 4.37, and 4.27 carries over.
        climb_     = velocity.y - 0.5f * gravity * dt;
        velocity.y -= gravity * dt;
        return;
    }
    const float before = velocity.y;
    if (grounded) {
        velocity.y = -gravity * dt;  // keeps the feet on the ground, down slopes too
        climb_     = velocity.y;
    } else {
        velocity.y = std::max(velocity.y - gravity * dt, -std::fabs(maxFallSpeed));
        climb_     = 0.5f * (before + velocity.y);  // the mean over the frame: true jump heights
    }
}

void CharacterMotor::MoveController(float dt) {
    collisionFlags       = controller->Move(Vector3(velocity.x, climb_, velocity.z) * dt);
    const Vector3 actual = controller->velocity();
    grounded             = (collisionFlags & CollisionFlags::Below) != 0;
    if ((collisionFlags & CollisionFlags::Above) && velocity.y > 0) velocity.y = 0;
    // Without this, speed blocked by a wall would remain and return once the wall ends.
    if ((collisionFlags & CollisionFlags::Sides)) {
        velocity.x = actual.x;  // what walls took away
        velocity.z = actual.z;
    }
    if (grounded) {
        if (velocity.y < 0) velocity.y = 0;
        jumping = false;
    }
}

REGISTER_COMPONENT(CharacterMotor) {
    type.Field("canControl", &CharacterMotor::canControl)
        .Field("speedFactor", &CharacterMotor::speedFactor)
        .Field("maxForwardSpeed", &CharacterMotor::maxForwardSpeed)
        .Field("maxSidewaysSpeed", &CharacterMotor::maxSidewaysSpeed)
        .Field("maxBackwardsSpeed", &CharacterMotor::maxBackwardsSpeed)
        .Field("maxGroundAcceleration", &CharacterMotor::maxGroundAcceleration)
        .Field("maxAirAcceleration", &CharacterMotor::maxAirAcceleration)
        .Field("gravity", &CharacterMotor::gravity)
        .Field("maxFallSpeed", &CharacterMotor::maxFallSpeed)
        .Field("jumpEnabled", &CharacterMotor::jumpEnabled)
        .Field("jumpHeight", &CharacterMotor::jumpHeight);
}
