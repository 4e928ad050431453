// Ironsights: the gun's pose while moving (sprinting or otherwise) and while standing still, the
// bob weights, the jump offset and the sprint clip's time.

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/base/Time.h"
#include "engine/math/Math.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/HorizontalBob.h"
#include "player/Ironsights.h"
#include "player/WeaponBehavior.h"

namespace {

constexpr float kSprintSideSpeed = 16;     // m/s of the sideways sprint offset
constexpr float kFallForPose     = 0.75f;  // m fallen that end the sprint pose
constexpr float kFallForJump     = 1.25f;  // m fallen that count as a jump

}  // namespace

// Picks SprintPose or OtherMovement for a moving walker. The idle sway is zeroed first because
// StandingStill leaves its last values in idleX and idleY.
void Ironsights::Moving() {
    const auto& w = *FPSWalker;
    idleX = idleY = 0;
    // Two ways lead to the sprint pose: an uncancelled sprint at full height, or a walker not yet
    // risen from prone who is prone or sprinting and is not reloading. Crouching, zooming or a
    // fall of 0.75 m rules out both.
    const bool sprintPose =
        ((w.sprintActive && !w.crouched && !w.cancelSprint && FullHeight() && w.proneRisen) ||
         (!reloading && !w.proneRisen && !w.crouched && (w.prone || w.sprintActive))) &&
        w.fallingDistance < kFallForPose && !Zoomed();
    if (sprintPose)
        SprintPose();
    else
        OtherMovement();
}

void Ironsights::SprintPose() {
    const auto& w      = *FPSWalker;
    const auto& weapon = *WeaponBehaviorComponent;
    sprintBob          = 128;
    // Both ways into this pose can still bring a jump, the first also a reload and the second a
    // cancelled sprint, so those cases are sorted out here and get the plain values below.
    if (!w.cancelSprint && !w.jumping && !reloading) {
        nextFov                  = w.inputY > 0 && !w.prone ? sprintFov : defaultFov;
        // The offset moves by at most 16 * dt_ per call and stops at the weapon's value; with dt_
        // at 0.02 that is a step of 0.32.
        weaponSprintXPositionAmt = Mathf::MoveTowards(
            weaponSprintXPositionAmt, weapon.weaponSprintXPosition, kSprintSideSpeed * dt_);
        horizontalGunPosAmt = weaponSprintXPositionAmt + weapon.weaponUnzoomXPosition;
        gunRunSide          = 2;
        // Starting from 1, the climb to the cap of 1.4 takes 1.6 s. Leaving the sprint sets it
        // back to 1.
        gunRunUp            = std::min(1.4f, gunRunUp + 0.25f * dt_);
        bobMove             = gunup + weapon.weaponSprintYPosition;
    } else {
        nextFov    = defaultFov;
        bobMove    = -0.01f;
        gunRunSide = gunRunUp = 1;
        if (!w.prone) switchMove = 0;
    }
}

// Eases the offset that SprintPose built up back to 0, so the gun's x returns to
// weaponUnzoomXPosition over several frames instead of jumping there.
void Ironsights::OtherMovement() {
    const auto& weapon = *WeaponBehaviorComponent;
    gunRunSide = gunRunUp = 1;
    weaponSprintXPositionAmt =
        Mathf::MoveTowards(weaponSprintXPositionAmt, 0, kSprintSideSpeed * dt_);
    nextFov             = defaultFov;
    horizontalGunPosAmt = weaponSprintXPositionAmt + weapon.weaponUnzoomXPosition;
    if (!reloading && Zoomed() && Gun()) {
        bobMove   = 0;
        sprintBob = 96;
        return;
    }
    sprintBob = 216;
    if (reloading) {
        bobMove = sideMove = 0;
    } else if (Low()) {
        bobMove  = -0.01f;
        sideMove = -0.0125f;
    } else {
        bobMove  = -0.005f;
        sideMove = 0;
    }
}

void Ironsights::StandingStill() {
    const auto& w       = *FPSWalker;
    nextFov             = defaultFov;
    horizontalGunPosAmt = WeaponBehaviorComponent->weaponUnzoomXPosition;
    if (weaponSprintXPositionAmt > 0)
        weaponSprintXPositionAmt = std::max(0.0f, weaponSprintXPositionAmt - 0.25f * dt_);
    sprintBob = 96;
    if (Low() && !Zoomed() && !reloading) {
        bobMove  = -0.005f;
        sideMove = -0.0125f;
    } else {
        bobMove = sideMove = 0;
    }
    // d divides the sines, so a larger d means less sway: the peak is 1 / 800 = 0.00125 normally,
    // twice that while swimming and a sixth of it when zoomed with Gun() true. The different
    // rates, 1.25 and 1.5, keep x and y from moving in step.
    const float d = Zoomed() && Gun() ? 4800.0f : (w.swimming ? 400.0f : 800.0f);
    const float t = Time::time();
    idleX         = std::sin(1.25f * t) / d;
    idleY         = std::sin(1.5f * t) / d;
}

// A weapon amount of 0 leaves its quotient at 0, which the poses read as no bob.
void Ironsights::BobWeights() {
    const auto& w       = *FPSWalker;
    const auto& weapon  = *WeaponBehaviorComponent;
    bobDir              = HorizontalBob->waveslice != 0 ? 1.0f : -1.0f;
    const float x       = w.canRun ? weapon.sprintBobAmountX : weapon.walkBobAmountX;
    const float y       = w.canRun ? weapon.sprintBobAmountY : weapon.walkBobAmountY;
    // sprintBob is set by the pose methods, so the pose must be chosen first for these weights to
    // match it. A larger weapon amount gives a smaller weight: 128 / 64 is 2, 128 / 128 is 1.
    sprintBobAmtX       = x != 0 ? sprintBob / x : 0;
    sprintBobAmtY       = y != 0 ? sprintBob / y : 0;
    const bool crawling = w.allowProne && w.midPos <= w.proneCamHeight && w.prone && w.moving;
    if (!crawling) {
        proneSwayX = proneSwayY = 1;
    } else if (weapon.PistolSprintAnim) {
        proneSwayX = 1.5f;
        proneSwayY = 2.5f;
    } else {
        proneSwayX = 3.5f;
        proneSwayY = 4.5f;
    }
}

void Ironsights::Jump() {
    const auto& w = *FPSWalker;
    if (!w.jumping && w.fallingDistance <= kFallForJump) {
        jumpmove = 0;
    } else if (Zoomed()) {
        jumpmove = -0.01f;
    } else {
        jumpmove = Time::time() - w.airTime < 0.175f ? 0.015f : -0.025f;
    }
}

// The pistol clip needs both PistolSprintAnim and canRun. With no Animation or no such state the
// time is 0.
void Ironsights::SprintClipTime() {
    const auto& weapon = *WeaponBehaviorComponent;
    auto        clips  = weapon.GetComponent<Animation>();
    const char* name =
        weapon.PistolSprintAnim && FPSWalker->canRun ? "PistolSprinting" : "RifleSprinting";
    auto* state = clips ? clips->FindState(name) : nullptr;
    gunAnimTime = state ? state->normalizedTime() : 0;
}
