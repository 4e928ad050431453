/*
 * Computes the camera's height and tilt each frame and hands them to CameraKick. Start caches the
 * walker, footsteps and sights from the player. Update advances two sine phases while the walker
 * moves on the ground, or resets them and uses an idle sway, then damps the result into dampOrg
 * and the kick's bobAngles. The phases and damping velocities carry over from frame to frame.
 */
#include "player/VerticalBob.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "player/BobShared.h"
#include "player/Footsteps.h"
#include "player/Ironsights.h"

VerticalBob::VerticalBob()                   = default;
VerticalBob::VerticalBob(const VerticalBob&) = default;
VerticalBob::~VerticalBob()                  = default;

namespace {
constexpr float kTwoPi = 2 * Mathf::PI;
}

void VerticalBob::Start() {
    kick_ = player::FindKick(playerObj);
    if (!playerObj) return;
    walker_    = playerObj->GetComponent<FPSRigidBodyWalker>();
    footsteps_ = playerObj->GetComponent<Footsteps>();
    sights_    = playerObj->GetComponentInChildren<Ironsights>(true);
}

void VerticalBob::Update() {
    if (Time::timeScale() <= 0 || !walker_) return;
    const float dt = Time::deltaTime();
    midpoint       = walker_->midPos;
    horizontal     = walker_->inputX;
    vertical       = walker_->inputY;
    Vector3 angles{0, 0, 0};  // pitch, yaw, roll
    if (!walker_->moving || !walker_->grounded) {
        // A zero waveslice also selects the idle branch below, where angles stay zero and the tilt
        // eases out.
        timer = timerRoll = waveslice = wavesliceRoll = 0;
    } else {
        // The sines are taken before the phases advance, so the first moving frame still has
        // sin(0) = 0 and uses the idle branch.
        waveslice     = std::sin(timer);
        wavesliceRoll = std::sin(timerRoll);
        // The stronger axis sets the pace: at full input 8 rad/s makes a cycle, and so a footstep,
        // about every 0.79 s. The roll phase runs at half that rate whatever the input.
        timer += bobbingSpeed * std::max(std::abs(vertical), std::abs(horizontal)) * dt;
        timerRoll += bobbingSpeed * 0.5f * dt;
        if (timer > kTwoPi) {
            // Subtracting the full turn keeps the overshoot, so the step rhythm does not drift.
            timer -= kTwoPi;
            if (footsteps_ && !walker_->noClimbingSfx) footsteps_->FootstepSfx();
        }
        if (timerRoll > kTwoPi) timerRoll -= kTwoPi;
    }
    float target = midpoint;
    if (waveslice == 0) {
        // The idle sway has a period of about 5 s, the swimming one about 3.8 s.
        const float t = Time::time();
        idleYBob      = 0;
        if (sights_ && sights_->cameraIdleBob && !walker_->swimming)
            idleYBob = std::sin(t * 1.25f) * 0.015f;
        else if (sights_ && sights_->cameraSwimBob && walker_->swimming)
            idleYBob = std::sin(t * 1.65f) * 0.08f;
        target = midpoint + idleYBob;
    } else {
        // Capped so that a diagonal of 0.7 and 0.7 gives 1, not 1.4.
        totalAxes            = std::min(1.0f, std::abs(horizontal) + std::abs(vertical));
        translateChange      = waveslice * bobbingAmount * totalAxes;
        translateChangeRoll  = wavesliceRoll * rollingAmount * totalAxes;
        translateChangePitch = waveslice * pitchingAmount * totalAxes;
        translateChangeYaw   = wavesliceRoll * yawingAmount;
        angles = Vector3(translateChangePitch, translateChangeYaw, translateChangeRoll);
        // At a wave peak with full input and a 1/60 s frame, the offset is 0.05 * 60 * 0.01 =
        // 0.03.
        if (dt > 0) target = midpoint + translateChange / dt * 0.01f;
    }
    dampOrg = Mathf::SmoothDamp(dampOrg, target, dampVelocity, walker_->camDampSpeed);
    if (!kick_) return;
    kick_->dampOriginY = dampOrg;
    kick_->bobAngles   = Vec3::SmoothDamp(kick_->bobAngles, angles, dampVelocity2, 0.1f);
}

void VerticalBob::OnDestroy() {
    walker_    = nullptr;
    sights_    = nullptr;
    kick_      = nullptr;
    footsteps_ = nullptr;
}

REGISTER_COMPONENT(VerticalBob) {
    using V = VerticalBob;
    type.Field("bobbingSpeed", &V::bobbingSpeed)
        .Field("bobbingAmount", &V::bobbingAmount)
        .Field("rollingAmount", &V::rollingAmount)
        .Field("yawingAmount", &V::yawingAmount)
        .Field("pitchingAmount", &V::pitchingAmount)
        .Field("playerObj", &V::playerObj);
}
