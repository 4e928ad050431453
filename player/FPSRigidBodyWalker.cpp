/*
 * Sets up the player's body and handles jumping, landing and the flags that tell whether the
 * player moves. Start sizes the capsules from one height and caches the neighbouring components,
 * which the later methods test for null before use. Each frame Update refreshes the movement
 * flags, may launch a jump by writing the body's vertical velocity, and then looks for the
 * landing. The grounded, falling and landStartTime values are only read here, so jumps depend on
 * the physics step keeping them current. Fall damage goes to FPSPlayer, whose zoom in turn blocks
 * jumping.
 */
#include "player/FPSRigidBodyWalker.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "player/FPSPlayer.h"
#include "player/Footsteps.h"
#include "player/InputControl.h"
#include "player/PlayerShared.h"

FPSRigidBodyWalker::FPSRigidBodyWalker()                          = default;
FPSRigidBodyWalker::FPSRigidBodyWalker(const FPSRigidBodyWalker&) = default;
FPSRigidBodyWalker::~FPSRigidBodyWalker()                         = default;

// --- First frame

void FPSRigidBodyWalker::Start() {
    body_ = GetComponent<Rigidbody>();
    if (body_) {
        // Physics must not turn the body, or contacts would tip the capsule over.
        body_->constraints = RigidbodyConstraints::FreezeRotation;
        body_->useGravity  = true;
    }
    capsule_           = GetComponent<CapsuleCollider>();
    // The other sizes scale with this: with playerHeightMod 0 the height is 2, the radius 0.5, the
    // lean distance 0.75 and the ray height 2.6.
    const float height = 2 + playerHeightMod;
    if (capsule_) {
        capsule_->height = height;
        capsule_->radius = height * 0.25f;
    }
    if (leanObj) leanCollider_ = leanObj->GetComponent<CapsuleCollider>();
    if (leanCollider_) leanCollider_->radius = height * 0.25f;

    // Uses a base of 2.2 instead of 2, so with playerHeightMod 0 the standing camera height is 2.2
    // * 0.42 = 0.924. The crouching values are derived from the standing ones and must come after
    // them.
    standingCapsuleheight  = 2.2f + playerHeightMod;
    leanDistance           = height * 0.375f;
    standingCamHeight      = standingCapsuleheight * 0.42f;
    crouchingCapsuleHeight = standingCapsuleheight * crouchHeightPercentage * 1.25f;
    crouchingCamHeight     = crouchHeightPercentage * standingCamHeight;
    capsuleCastHeight      = height * 0.375f;
    rayCastHeight          = height * 1.3f;
    // The divisor equals 2 / height, so a playerHeightMod of 0.2 raises the value by a factor of
    // 1.1 and 0 leaves it alone. The field is changed in place, so running this twice would scale
    // it twice.
    jumpSpeed              = jumpSpeed / (1 - playerHeightMod / height);
    lowpos                 = transform()->position().y;
    staminaForSprintAmt    = staminaForSprint;
    midPos                 = standingCamHeight;
    switch (sprintMode) {
        case sprintType::hold:
            sprintDelay = 0;
            break;
        case sprintType::toggle:
            sprintDelay = 999;
            break;
        case sprintType::both:
            sprintDelay = 0.4f;
            break;
    }

    input_     = GetComponent<InputControl>();
    vitals_    = GetComponent<FPSPlayer>();
    footsteps_ = GetComponent<Footsteps>();
    if (Ref<Camera> main = Camera::main()) camera_ = main->transform();
    inputRate_ = InputLerpSpeed;
    started_   = true;
}

// --- Every frame

void FPSRigidBodyWalker::Update() {
    // While movement is blocked nothing below runs, so moving, proneMove and jumping keep their
    // last values.
    if (player::MovementBlocked()) return;
    // Reads moving before UpdateMoving refreshes it, so this is based on the previous frame's
    // movement.
    proneMove = moving && prone;  // crouch and prone have no input
    UpdateMoving();
    TryJump();
    CheckLanding();
}

void FPSRigidBodyWalker::UpdateMoving() {
    // Each axis has its own dead zone of 0.15, so 0.1 on both at once still counts as standing.
    moving = std::abs(inputY) > 0.15f || std::abs(inputX) > 0.15f;
}

void FPSRigidBodyWalker::TryJump() {
    const float now = Time::time();
    if (!jumpBtn_ && now - landStartTime > antiBunnyHopFactor) jumpBtn_ = true;
    // Still falling: the landing is counted at the next physics step, and the wait runs from it.
    if (!grounded || jumping || falling) return;
    const bool pressed = input_ && input_->jumpPress;
    const bool zoomed  = vitals_ && vitals_->zoomed;
    // Aiming, crouching, lying, diving and climbing all rule out a jump, as does the wait of
    // antiBunnyHopFactor seconds after a landing. Ground that is too steep does too, except in
    // water.
    if (!pressed || zoomed || crouched || prone || belowWater || !canWaterJump || climbing ||
        !jumpBtn_ || now - landStartTime <= antiBunnyHopFactor || (rayTooSteep && !inWater))
        return;
    jumpTimer = now;
    PlayCameraClip("CameraJump");
    if (body_) {
        Vector3 v = body_->velocity();
        // The launch speed for a wanted height is sqrt(2 * height * gravity), so jumpSpeed acts as
        // a height: 1.8 with a gravity of 10 gives a speed of 6. Only y is replaced, which keeps
        // the horizontal run-up.
        v.y       = std::sqrt(2 * jumpSpeed * static_cast<float>(gravity));
        body_->SetVelocity(v);
    }
    jumping = true;
}

void FPSRigidBodyWalker::CheckLanding() {
    // Just after take-off grounded can still be true until physics updates it. Without the 0.05 s
    // wait the jump would count as landed at once.
    if (jumping && Time::time() - jumpTimer > 0.05f && grounded) {
        PlayCameraClip("CameraLand");
        jumping = false;
    }
}

void FPSRigidBodyWalker::PlayCameraClip(const char* clip) {
    if (!camera_) return;
    auto animation = camera_->GetComponent<Animation>();
    // A camera without this clip is left as it is, so the jump itself does not depend on the
    // animation.
    if (!animation || !animation->FindState(clip)) return;
    // Fading to a clip that is already playing would not restart it, so a quick second jump has to
    // rewind it first.
    if (animation->IsPlaying(clip)) animation->Rewind(clip);
    animation->CrossFade(clip, 0.35f, PlayMode::StopAll);
}

// --- Operations

void FPSRigidBodyWalker::CalculateFallingDamage(float fallDistance) {
    if (fallDamageMultiplier > 0 && vitals_)
        vitals_->ApplyDamage(fallDamageMultiplier * fallDistance, true);
}

// Besides StopForDeath, FPSPlayer::UseRay calls this after using an object.
void FPSRigidBodyWalker::CancelSprint() {
    sprintActive = false;
    cancelSprint = true;
}

// The smoothed inputs are cleared together with the raw ones, so neither keeps a remainder of the
// last movement.
void FPSRigidBodyWalker::StopForDeath() {
    inputX = inputY = inputXSmoothed = inputYSmoothed = 0;
    CancelSprint();
}

// After this a late call finds null: TryJump sees no press, PlayCameraClip returns and
// CalculateFallingDamage deals nothing.
void FPSRigidBodyWalker::OnDestroy() {
    body_         = nullptr;
    capsule_      = nullptr;
    leanCollider_ = nullptr;
    input_        = nullptr;
    vitals_       = nullptr;
    footsteps_    = nullptr;
    camera_       = nullptr;
}

REGISTER_COMPONENT(FPSRigidBodyWalker) {
    using W = FPSRigidBodyWalker;
    // The compiler checks the member pointers but not the strings, so renaming a member leaves its
    // registered name as it was, and changing a string breaks whatever looks it up by that name.
    type.Field("InputLerpSpeed", &W::InputLerpSpeed)
        .Field("walkSpeed", &W::walkSpeed)
        .Field("sprintSpeed", &W::sprintSpeed)
        .Field("swimSpeed", &W::swimSpeed)
        .Field("climbSpeed", &W::climbSpeed)
        .Field("sprintMode", &W::sprintMode)
        .Field("limitedSprint", &W::limitedSprint)
        .Field("sprintRegenWait", &W::sprintRegenWait)
        .Field("sprintRegenTime", &W::sprintRegenTime)
        .Field("staminaForSprint", &W::staminaForSprint)
        .Field("jumpSpeed", &W::jumpSpeed)
        .Field("gravity", &W::gravity)
        .Field("maxVelocityChange", &W::maxVelocityChange)
        .Field("slopeLimit", &W::slopeLimit)
        .Field("fallDamageThreshold", &W::fallDamageThreshold)
        .Field("fallDamageMultiplier", &W::fallDamageMultiplier)
        .Field("holdBreathDuration", &W::holdBreathDuration)
        .Field("drownDamage", &W::drownDamage)
        .Field("antiBunnyHopFactor", &W::antiBunnyHopFactor)
        .Field("diagonalStrafeAmt", &W::diagonalStrafeAmt)
        .Field("backwardSpeedPercentage", &W::backwardSpeedPercentage)
        .Field("crouchSpeedPercentage", &W::crouchSpeedPercentage)
        .Field("proneSpeedPercentage", &W::proneSpeedPercentage)
        .Field("strafeSpeedPercentage", &W::strafeSpeedPercentage)
        .Field("zoomSpeedPercentage", &W::zoomSpeedPercentage)
        .Field("playerHeightMod", &W::playerHeightMod)
        .Field("allowProne", &W::allowProne)
        .Field("allowLeaning", &W::allowLeaning)
        .Field("lowerGunForClimb", &W::lowerGunForClimb)
        .Field("lowerGunForSwim", &W::lowerGunForSwim)
        .Field("lowerGunForHold", &W::lowerGunForHold)
        .Field("clipMask", &W::clipMask)
        .Field("leanObj", &W::leanObj)
        .Field("inputY", &W::inputY)
        .Field("moving", &W::moving)
        .Field("grounded", &W::grounded)
        .Field("jumping", &W::jumping)
        .Field("sprintActive", &W::sprintActive)
        .Method("CalculateFallingDamage", &W::CalculateFallingDamage);
}
