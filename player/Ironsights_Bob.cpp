// Ironsights: the five bob amounts move toward the pose's amounts and, with the bob speeds, go to
// the view bobs at the end of every frame.

#include <cmath>

#include "engine/math/Math.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/HorizontalBob.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/VerticalBob.h"
#include "player/WeaponBehavior.h"

namespace {

// From the walking horizontal amount 0.11 to the aimed 0.016 takes 0.094 / 0.5, about 0.19 s.
constexpr float kTranslationRate  = 0.5f;   // m/s toward the target amounts
constexpr float kAngleRate        = 0.75f;  // degrees/s
constexpr float kDecayTranslation = 1;      // while off the ground
constexpr float kDecayAngle       = 2;

float Decay(float amount, float rate) {
    return amount > 0 ? Mathf::MoveTowards(amount, 0, rate) : amount;
}

}  // namespace

bool Ironsights::SprintingForward() const {
    const auto& w    = *FPSWalker;
    const bool  fire = InputComponent && InputComponent->fireHold;
    // Partial forward input counts only without strafing: inputY 0.5 passes with inputX 0 but not
    // with 0.3. A missing InputComponent counts as not firing.
    return w.sprintActive && (std::abs(w.inputY) >= 0.75f || w.inputX == 0) && w.inputY != 0 &&
           !w.cancelSprint && !w.crouched && !w.prone && FullHeight() && !Zoomed() && !fire;
}

void Ironsights::BobAmounts(bool aimed) {
    const auto& w = *FPSWalker;
    // The order of the cases matters: aiming wins even in the air, and sprinting is tested before
    // the ground so that a jump keeps the sprint's bob speed and gun depth while the amounts
    // decay. Other poses in the air keep the last speeds.
    if (aimed) {
        BobToward(ZoomHorizontalBobAmount, ZoomVerticalBobAmount, ZoomBobPitchAmount,
                  ZoomBobRollAmount, ZoomBobYawAmount);
        const float speed = w.swimming ? ZoomBobSpeed / 2 : ZoomBobSpeed;
        SetBobSpeed(speed, speed);
    } else if (SprintingForward()) {
        if (w.grounded)
            BobToward(SprintHorizontalBobAmount, SprintVerticalBobAmount, SprintBobPitchAmount,
                      SprintBobRollAmount, SprintBobYawAmount);
        else
            DecayBob();
        SetBobSpeed(SprintBobSpeed, SprintBobSpeed / 2);
        // Replaces the depth Hip has just set.
        nextPosZ = WeaponBehaviorComponent->weaponSprintZPosition;
    } else if (!w.grounded) {
        DecayBob();
    } else if (w.crouched) {
        BobToward(CrouchHorizontalBobAmount, CrouchVerticalBobAmount, CrouchBobPitchAmount,
                  CrouchBobRollAmount, CrouchBobYawAmount);
        SetBobSpeed(CrouchBobSpeed, CrouchBobSpeed / 2);
    } else if (w.prone) {
        BobToward(ProneHorizontalBobAmount, ProneVerticalBobAmount, ProneBobPitchAmount,
                  ProneBobRollAmount, ProneBobYawAmount);
        SetBobSpeed(ProneBobSpeed, ProneBobSpeed / 2);
        // Crawling past 0.15 of input on either axis moves the depth to 0.02; lying still returns
        // it to 0.
        nextPosZ = std::abs(w.inputX) > 0.15f || std::abs(w.inputY) > 0.15f ? 0.02f : 0;
    } else if (FullHeight()) {
        const float roll = w.swimming ? 2 * WalkBobRollAmount : WalkBobRollAmount;
        BobToward(WalkHorizontalBobAmount, WalkVerticalBobAmount, WalkBobPitchAmount, roll,
                  WalkBobYawAmount);
        if (w.swimming)
            SetBobSpeed(WalkBobSpeed / 2, WalkBobSpeed / 4);
        else
            SetBobSpeed(WalkBobSpeed, WalkBobSpeed / 2);
    }  // rising to standing height: the amounts stay
    // Runs in every case, even when the amounts did not change, because the scale depends on this
    // frame's time.
    HandToBobs();
}

void Ironsights::BobToward(float horizontal, float vertical, float pitch, float roll, float yaw) {
    // GBamt is the horizontal amount and HBamt the vertical one; HandToBobs relies on the same
    // pairing.
    GBamt = Mathf::MoveTowards(GBamt, horizontal, kTranslationRate * dt_);
    HBamt = Mathf::MoveTowards(HBamt, vertical, kTranslationRate * dt_);
    HPamt = Mathf::MoveTowards(HPamt, pitch, kAngleRate * dt_);
    HRamt = Mathf::MoveTowards(HRamt, roll, kAngleRate * dt_);
    HYamt = Mathf::MoveTowards(HYamt, yaw, kAngleRate * dt_);
}

void Ironsights::DecayBob() {
    HBamt = Decay(HBamt, kDecayTranslation * dt_);
    GBamt = Decay(GBamt, kDecayTranslation * dt_);
    HPamt = Decay(HPamt, kDecayAngle * dt_);
    HRamt = Decay(HRamt, kDecayAngle * dt_);
    HYamt = Decay(HYamt, kDecayAngle * dt_);
}

void Ironsights::SetBobSpeed(float vertical, float horizontal) {
    VerticalBob->bobbingSpeed   = vertical;
    HorizontalBob->bobbingSpeed = horizontal;
}

// The bobs divide their change by the frame time; the amounts go out scaled by it.
void Ironsights::HandToBobs() {
    // At 0.01 s the scale is 1 and at 0.02 s it is 2: a vertical amount of 0.075 goes out as 0.075
    // or 0.15, and divided by the frame time both give 7.5.
    const float scale            = 100 * dt_;
    VerticalBob->bobbingAmount   = HBamt * scale;
    VerticalBob->rollingAmount   = HRamt * scale;
    VerticalBob->yawingAmount    = HYamt * scale;
    VerticalBob->pitchingAmount  = HPamt * scale;
    HorizontalBob->bobbingAmount = GBamt * scale;
}
