/*
 * Advances a sine wave while the player walks on the ground and smooths it into a sideways offset.
 * The walker supplies input and ground state; the result goes to CameraKick and stays in dampOrg,
 * which GunSway reads for its bob.
 */
#include "player/HorizontalBob.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "player/BobShared.h"

HorizontalBob::HorizontalBob()                     = default;
HorizontalBob::HorizontalBob(const HorizontalBob&) = default;
HorizontalBob::~HorizontalBob()                    = default;

void HorizontalBob::Start() {
    kick_ = player::FindKick(playerObj);
    if (playerObj) walker_ = playerObj->GetComponent<FPSRigidBodyWalker>();
}

void HorizontalBob::Update() {
    if (Time::timeScale() <= 0 || !walker_) return;
    const float dt = Time::deltaTime();
    horizontal     = walker_->inputX;
    vertical       = walker_->inputY;
    // Stopping or leaving the ground resets the phase, so each walk starts from the middle of the
    // wave.
    if (!walker_->moving || !walker_->grounded) {
        timer = waveslice = 0;
    } else {
        // The sine is taken before the timer advances, so the first moving frame still gives 0.
        waveslice = std::sin(timer);
        timer += bobbingSpeed * std::max(std::abs(vertical), std::abs(horizontal)) * dt;
        if (timer > 2 * Mathf::PI) timer -= 2 * Mathf::PI;
    }
    dampTo = 0;
    if (waveslice != 0 && dt > 0) {
        totalAxes       = std::min(1.0f, std::abs(horizontal) + std::abs(vertical));
        translateChange = waveslice * bobbingAmount * totalAxes;
        // At 0.02 s and full input the peak is 0.04 / 0.02 * 0.01 = 0.02.
        dampTo          = translateChange / dt * 0.01f;
    }
    // Runs when standing too, easing the offset back to 0 rather than dropping it.
    dampOrg = Mathf::SmoothDamp(dampOrg, dampTo, dampVelocity, 0.1f);
    if (kick_) kick_->dampOriginX = dampOrg;
}

void HorizontalBob::OnDestroy() {
    walker_ = nullptr;
    kick_   = nullptr;
}

REGISTER_COMPONENT(HorizontalBob) {
    type.Field("bobbingSpeed", &HorizontalBob::bobbingSpeed)
        .Field("bobbingAmount", &HorizontalBob::bobbingAmount)
        .Field("playerObj", &HorizontalBob::playerObj);
}
