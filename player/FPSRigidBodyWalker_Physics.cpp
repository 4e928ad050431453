// The walker's physics step, in the order it runs: probes and input, falls, sprint and speed,
// stance and lean, water, ground, heading, motion and gravity; then the contact callbacks.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "player/FPSController.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/Footsteps.h"
#include "player/InputControl.h"
#include "player/PlayerShared.h"
#include "player/PlayerWeapons.h"

namespace {
// Turns the player's input into velocity changes on the body, once per physics step. FixedUpdate
// reads the body's velocity once, and the later steps work from that copy and from shared state
// flags. Order matters: input feeds the sprint, the sprint feeds the speed, and speed and heading
// feed Move. ReadInput, TrackFall and UpdateSprint run before ProbeGround, so they see the
// grounded flag of the previous step. The contact callbacks raise capsuleTooSteep for the next
// Move to read, and they parent the player to moving platforms.
constexpr auto kNoTriggers    = QueryTriggerInteraction::Ignore;
constexpr int  kPlatformLayer = 15;
}  // namespace

void FPSRigidBodyWalker::FixedUpdate() {
    if (!started_ || Time::timeScale() == 0 || !player::MissionBegun()) return;
    // Move and ApplyGravity subtract this copy from the velocity they want, so it has to be taken
    // before either of them adds a force. Without a body it is zero.
    velocity = body_ ? body_->velocity() : Vec3::zero;
    ReadInput();
    hideWeapon = (holdingBreath && lowerGunForSwim) || (climbing && lowerGunForClimb) ||
                 (holdingObject && lowerGunForHold);
    TrackFall();
    UpdateSprint();
    UpdateSpeed();
    UpdateStance();
    UpdateLean();
    KeepClimbSwimVelocity();
    UpdateDrowning();
    ProbeGround();
    TurnToCamera();
    Move();
    ApplyGravity();
    capsuleTooSteep = false;  // the contacts of this step set it again
}

// The rate is in units per second: at a rate of 12 and a step of 0.02 s the value moves by at most
// 0.24 and stops exactly on the target.
float FPSRigidBodyWalker::StepToward(float value, float target, float rate) const {
    return Mathf::MoveTowards(value, target, rate * Time::deltaTime());
}

// Forward input passes unless an obstacle without a rigid body stands right in front of a
// grounded walker; then only backing away does.
void FPSRigidBodyWalker::ReadInput() {
    // At 1 hit point or less the method leaves early, and the inputs keep whatever values they
    // last had.
    if (!vitals_ || vitals_->hitPoints <= 1) return;
    const float pitch   = vitals_->MouseLookComponent ? vitals_->MouseLookComponent->rotationY : 0;
    const bool  noInput = prone && pitch > 25;
    const float forward = noInput || !input_ ? 0 : input_->moveY;
    const float side    = noInput || !input_ ? 0 : input_->moveX;
    inputRate_          = swimming ? 3 : InputLerpSpeed;

    bool       blocked = false, onBody = false;
    RaycastHit hit;
    if (capsule_) {
        const Vector3 pos    = transform()->position();
        const float   r      = capsule_->radius;
        const float   half   = std::max(capsule_->height * 0.5f - r, 0.0f);
        // The swept capsule has half the body's radius, and its lowest point lies one radius above
        // the foot, so kerbs and low steps do not block. With height 2 and radius 0.5, half is
        // 0.5, the lower centre is 0.25 below the body's position and the underside 0.5 below it,
        // while the foot is 1 below.
        const Vector3 bottom = pos + Vector3(0, -half + r * 0.5f, 0);
        const Vector3 top    = pos + Vector3(0, half, 0);
        blocked = Physics::CapsuleCast(bottom, top, r * 0.5f, transform()->forward(), hit,
                                       capsuleCastDist, clipMask, kNoTriggers);
        onBody  = blocked && hit.rigidbody;
    }
    if (!blocked || climbing) {
        // A sprint counts as full forward input and skips the easing, since the smoothed value is
        // set to 1 as well.
        inputY = sprintActive ? 1 : forward;
        if (sprintActive) inputYSmoothed = 1;
    } else if (!onBody && (grounded || Time::time() - leaveTime_ < 0.5f)) {
        // The block also holds for half a second after leaving the ground, so a jump does not at
        // once let the player push into the wall.
        inputY     = std::min(forward, 0.0f);
        // This rate makes the easing factor reach its cap of 1, so the forward input stops in the
        // same step: 128 x 0.02 s is 2.56, clamped to 1. At the usual 3 the factor is only 0.06.
        inputRate_ = 128;
    } else {
        inputY = forward;
    }
    inputX         = side;
    const float t  = std::clamp(inputRate_ * Time::deltaTime(), 0.0f, 1.0f);
    inputXSmoothed = Mathf::LerpUnclamped(inputXSmoothed, inputX, t);
    inputYSmoothed = Mathf::LerpUnclamped(inputYSmoothed, inputY, t);
}

void FPSRigidBodyWalker::TrackFall() {
    const float now    = Time::time();
    const float height = transform()->position().y;
    // Comparing grounded with its value one step earlier finds the single step in which the ground
    // is left or reached; wasGrounded_ must therefore be updated last.
    if (!grounded && wasGrounded_) {
        airTime = leaveTime_ = now;
        fallStartLevel       = height;
        falling              = true;
    }
    if (!grounded) fallingDistance = fallStartLevel - height;
    if (grounded && !wasGrounded_) {
        // The higher of the two heights is used, so a body that sank into the floor is not charged
        // for the extra depth. A fall from 10 that is read at 3.9 with a resting height of 4
        // counts as 6 m, which is over the 5.5 m threshold, and the whole 6 is passed on.
        const float landed = std::max(height, restHeight_);
        landStartTime      = now;
        // Landing releases the jump latch.
        jumpBtn_           = false;
        if (fallStartLevel - landed > 2) PlayCameraClip("CameraLand");
        if (landed < fallStartLevel - fallDamageThreshold && !inWater)
            CalculateFallingDamage(fallStartLevel - landed);
        falling         = false;
        fallingDistance = 0;
    }
    wasGrounded_ = grounded;
}

void FPSRigidBodyWalker::UpdateSprint() {
    const float now       = Time::time();
    const bool  firing    = input_ && input_->fireHold;
    const bool  zoomInput = input_ && input_->zoomHold;
    const bool  zoomed    = vitals_ && vitals_->zoomed;
    bool        canZoom   = false;
    if (vitals_ && vitals_->WeaponBehaviorComponent)
        canZoom = vitals_->WeaponBehaviorComponent->canZoom;
    const bool autofire  = vitals_ && vitals_->autofireTargetLocked;
    const bool reloading = input_ && input_->reloadPress;
    const bool sideOnly  = inputY == 0 && inputX != 0;
    // Emptying the stamina makes the walker exhausted in this same step when sprinting is limited.
    if (autofire) staminaForSprintAmt = 0;
    const bool exhausted = limitedSprint && staminaForSprintAmt <= 0;
    if (firing || reloading || (zoomInput && canZoom) || (zoomed && firing) || inputY < 0 ||
        sideOnly || jumping || swimming || climbing || exhausted || autofire) {
        sprintActive = false;
        cancelSprint = true;
    }
    // With the zoom input up, the flag is cleared in the same step that set it, so it outlasts the
    // step only while zoom is held. What ends the run is sprintActive going false above.
    if (cancelSprint && !zoomInput) cancelSprint = false;

    const bool wasRunning = canRun;
    canRun = sprintActive && inputY > 0 && !crouched && !prone && !cancelSprint && grounded;
    // Stamped only on the step in which running ends; the wait for depleted stamina counts from
    // here.
    if (wasRunning && !canRun) sprintStopTime = now;
    if (canRun) {
        if (limitedSprint)
            staminaForSprintAmt = std::max(0.0f, staminaForSprintAmt - Time::deltaTime());
        if (vitals_) vitals_->zoomed = false;
    } else if (staminaForSprintAmt > 0) {
        // Partly used stamina comes back at one second per second, up to staminaForSprint. Stamina
        // at exactly 0 does not take this path: it stays empty until the wait is over and then
        // returns in full at once.
        staminaForSprintAmt = std::min(staminaForSprint, staminaForSprintAmt + Time::deltaTime());
    } else if (!sprintRegenWait || now - sprintStopTime > sprintRegenTime) {
        staminaForSprintAmt = staminaForSprint;
    }
}

void FPSRigidBodyWalker::UpdateSpeed() {
    const float target = canRun ? sprintSpeed : swimming ? swimSpeed : walkSpeed;
    // Speeding up to a sprint runs at 12 m/s per second and other changes at 16, so 4 to 9 takes
    // about 0.4 s and 9 back to 4 about 0.3 s. Differences of 0.1 or less are left as they are.
    if (std::abs(speed - target) > 0.1f) speed = StepToward(speed, target, canRun ? 12.f : 16.f);
    const bool zoomed = vitals_ && vitals_->zoomed;
    // The factors move by at most 1 per second, so zooming from 1 to 0.6 slows the walk over 0.4 s
    // instead of with a jerk.
    zoomSpeedAmt      = StepToward(zoomSpeedAmt, zoomSpeed && zoomed ? zoomSpeedPercentage : 1, 1);
    crouchSpeedAmt    = StepToward(crouchSpeedAmt, crouched ? crouchSpeedPercentage : 1, 1);
    proneSpeedAmt     = StepToward(proneSpeedAmt, prone ? proneSpeedPercentage : 1, 1);
    speedAmtY         = StepToward(speedAmtY, inputY < 0 ? backwardSpeedPercentage : 1, 1);
    speedAmtX = StepToward(speedAmtX, inputY == 0 && inputX != 0 ? strafeSpeedPercentage : 1, 1);
    // On a diagonal only the sideways factor is capped, and at once; after the diagonal it climbs
    // back at the rate above.
    if (std::abs(inputX) > 0.5f && std::abs(inputY) > 0.5f)
        speedAmtX = std::min(speedAmtX, diagonalStrafeAmt);
}

void FPSRigidBodyWalker::UpdateStance() {
    if (Time::timeSinceLevelLoad() <= 0.5f || !capsule_) return;
    // A player who dies crouched gets the same lower capsule as a prone one.
    const bool  dead   = vitals_ && vitals_->hitPoints < 1;
    const float height = prone || (dead && crouched) ? crouchingCapsuleHeight / 1.15f
                         : crouched                  ? crouchingCapsuleHeight
                                                     : standingCapsuleheight;
    if (capsule_->height != height) capsule_->height = height;
    midPos = prone ? proneCamHeight : crouched ? crouchingCamHeight : standingCamHeight;
}

void FPSRigidBodyWalker::UpdateLean() {
    if (!allowLeaning) return;
    leanAmt = 0;  // the lean inputs have no source
    leanPos = Mathf::SmoothDamp(leanPos, leanAmt * leanDistance, leanVelocity_, 0.1f);
    if (leanCollider_) {
        const bool on = std::abs(leanAmt) > 0.1f;
        if (leanCollider_->enabled() != on) leanCollider_->SetEnabled(on);
        leanCollider_->height = crouched ? 0.75f : 1.5f;
    }
}

void FPSRigidBodyWalker::KeepClimbSwimVelocity() {
    // Puts back the velocity read at the start of the step. This comes before Move and
    // ApplyGravity, whose changes are worked out against that same value.
    if ((climbing || swimming) && !jumping && body_) body_->SetVelocity(velocity);
}

// Holding the breath for 10 s starts drowning; from 15 s on every 1.75 s costs drownDamage.
void FPSRigidBodyWalker::UpdateDrowning() {
    const float now = Time::time();
    if (holdingBreath && !wasHolding_) {
        diveStartTime  = now;
        // Minus infinity makes the first tick fall due as soon as the breath runs out. With the
        // default 15 s, damage then comes at about 15, 16.75 and 18.5 s, each on the first step
        // past the mark.
        lastDrownTick_ = -std::numeric_limits<float>::infinity();
    }
    wasHolding_ = holdingBreath;
    if (!holdingBreath) {
        drowning = false;
        return;
    }
    const float held = now - diveStartTime;
    if (held >= holdBreathDuration / 1.5f) drowning = true;
    if (held >= holdBreathDuration && now - lastDrownTick_ >= 1.75f) {
        lastDrownTick_ = now;
        if (vitals_) vitals_->ApplyDamage(drownDamage, false);
    }
}

void FPSRigidBodyWalker::ProbeGround() {
    if (!capsule_) return;
    const Vector3 pos = transform()->position();
    const float   r   = capsule_->radius;
    if (swimming || climbing) {
        // Swimmers and climbers count as grounded, which lets Move steer them and ends a running
        // fall in TrackFall.
        grounded = true;
    } else {
        // Down from the capsule's centre to a little below its foot.
        RaycastHit  hit;
        // The sphere is a little narrower than the capsule, so a wall touching its side is not
        // taken for ground. The reach puts the sphere's lowest point 0.05 below the foot: height 2
        // and radius 0.5 give 1 - 0.45 + 0.05 = 0.6, plus the sphere's 0.45 makes 1.05 below the
        // centre.
        const float reach = std::max(capsule_->height * 0.5f - 0.9f * r, 0.0f) + 0.05f;
        grounded =
            Physics::SphereCast(pos, 0.9f * r, Vec3::down, hit, reach, clipMask, kNoTriggers);
        // Where the body comes to rest on that ground: a fast landing may sink in for a step.
        if (grounded) restHeight_ = hit.point.y + capsule_->height * 0.5f - capsule_->center.y;
    }
    RaycastHit ground;
    rayTooSteep = false;
    if (!Physics::Raycast(pos, Vec3::down, ground, rayCastHeight, clipMask, kNoTriggers)) return;
    // This longer ray can find ground the sphere does not reach, so the tag may change while the
    // player is still in the air. When the ray hits nothing, the last tag stays.
    if (footsteps_ && ground.collider) footsteps_->materialType = ground.collider->tag();
    if (inWater || Vec3::Angle(ground.normal, Vec3::up) <= static_cast<float>(slopeLimit)) return;
    Vector3 along = Vector3(velocity.x, 0, velocity.z);
    // Below about 0.001 m/s there is no usable direction to normalise, so the slope is not judged.
    if (Vec3::SqrMagnitude(along) < 1e-6f) return;
    along = Vec3::Normalize(along) * r;
    RaycastHit ahead;
    // A second ray one radius ahead in the direction of travel tells uphill from downhill: only
    // ground that rises ahead counts as too steep, so walking down a steep slope stays possible.
    if (Physics::Raycast(pos + along, Vec3::down, ahead, rayCastHeight, clipMask, kNoTriggers))
        rayTooSteep = ahead.point.y > ground.point.y;
}

// The heading of the view rig above the camera: the camera's own bob and kick do not steer.
void FPSRigidBodyWalker::TurnToCamera() {
    if (!camera_) return;
    const auto rig = camera_->parent() ? camera_->parent() : camera_;
    // Only the yaw is taken, which keeps the body upright. It has to be set before Move, which
    // turns the wanted velocity by this heading.
    transform()->SetRotation(Quat::Euler(0, rig->eulerAngles().y, 0));
}

void FPSRigidBodyWalker::Move() {
    if (!body_) return;
    const float now   = Time::time();
    const bool  alive = vitals_ && vitals_->hitPoints > 1 && !vitals_->restarting;
    if (!alive) {
        // Without constraints the dead body is free to tip over. A missing vitals component also
        // counts as not alive, so the walker needs one to move.
        body_->constraints = RigidbodyConstraints::None;
        if (vitals_ && vitals_->MouseLookComponent) vitals_->MouseLookComponent->SetEnabled(false);
        return;
    }
    // Steering lasts 0.3 s after leaving the ground; later in the air the body keeps its
    // horizontal velocity.
    if (!(grounded || climbing || swimming || now - leaveTime_ < 0.3f)) return;
    // Both tests must agree, because a contact with a plain wall also sets capsuleTooSteep. The
    // walk is then replaced by a downward push.
    if (rayTooSteep && capsuleTooSteep) {
        body_->AddForce(Vector3(0, -2, 0), ForceMode::VelocityChange);
        return;
    }
    const float factors = speed * zoomSpeedAmt * crouchSpeedAmt * proneSpeedAmt;
    Vector3 wanted(inputXSmoothed * speedAmtX * factors, 0, inputYSmoothed * speedAmtY * factors);
    wanted             = transform()->TransformDirection(wanted);
    const float limit  = static_cast<float>(maxVelocityChange);
    Vector3     change = wanted - velocity;
    // The limit spreads large changes over several steps: from rest to 9 m/s along one axis takes
    // 5 in the first step and 4 in the next. The vertical part is zeroed so that jumps and falls
    // are left alone.
    change.x           = std::clamp(change.x, -limit, limit);
    change.z           = std::clamp(change.z, -limit, limit);
    change.y           = 0;
    body_->AddForce(change, ForceMode::VelocityChange);
}

void FPSRigidBodyWalker::ApplyGravity() {
    if (!body_) return;
    if (!climbing && !swimming) {
        body_->useGravity = true;
        // Multiplying by the mass makes the extra pull the same acceleration for a body of any
        // mass; it adds to the engine's own gravity.
        body_->AddForce(Vector3(0, -static_cast<float>(gravity) * body_->mass, 0));
        return;
    }
    body_->useGravity = false;
    if (!swimming) return;
    const float now = Time::time();
    if (now - swimStartTime > 0.2f) {
        if (!belowWater) canWaterJump = true;
        const float target = belowWater ? -0.2f : 0.0f;
        // Under water the vertical speed eases to a slow sinking of 0.2 m/s at 4 m/s per second,
        // so a plunge at 5 m/s is braked in about 1.2 s. At the surface it is stopped at once.
        const float vy     = belowWater ? StepToward(velocity.y, target, 4) : 0.0f;
        body_->AddForce(Vector3(0, vy - velocity.y, 0), ForceMode::VelocityChange);
    } else if (now - landStartTime < 0.3f && capsule_) {
        RaycastHit hit;
        // During the first 0.2 s of swimming, a recent landing with no ground close below means a
        // plunge into deep water, and the body is pushed further down. Entering water from the air
        // counts as a landing because ProbeGround reports swimmers as grounded.
        if (!Physics::SphereCast(transform()->position(), 0.9f * capsule_->radius, Vec3::down, hit,
                                 capsule_->height * 0.5f, clipMask, kNoTriggers))
            body_->AddForce(Vector3(0, -6, 0), ForceMode::VelocityChange);
    }
}

// --- Contacts: moving platforms carry the player; steep contacts and the lowest contact height.

void FPSRigidBodyWalker::OnCollisionStay(const Collision& collision) {
    if (!capsule_) return;
    const Vector3 pos         = transform()->position();
    // The height of the centre of the capsule's bottom sphere. Contacts below it are under the
    // player, so brushing a platform's side higher up does not attach the player to it.
    const float   lowerSphere = pos.y - capsule_->height * 0.5f + capsule_->radius;
    float         lowest      = std::numeric_limits<float>::infinity();
    for (const ContactPoint& c : collision.contacts) {
        lowest = std::min(lowest, c.point.y);
        if (!inWater && Vec3::Angle(c.normal, Vec3::up) > static_cast<float>(slopeLimit))
            capsuleTooSteep = true;
        if (c.point.y < lowerSphere && collision.gameObject &&
            collision.gameObject->layer == kPlatformLayer &&
            transform()->parent() != collision.transform)
            transform()->SetParent(collision.transform, true);
    }
    // Without contacts the minimum would still be infinity, so the old value is kept.
    if (!collision.contacts.empty()) lowpos = lowest;
}

void FPSRigidBodyWalker::OnCollisionExit(const Collision& collision) {
    // Detaches only from the platform that was left: if the player already stands on another one,
    // its parenting must survive this call.
    if (collision.gameObject && collision.gameObject->layer == kPlatformLayer &&
        transform()->parent() == collision.transform)
        transform()->SetParent(nullptr, true);
}
