/*
 * Turns touches, or a deflection set by Drive, into a stick value on each Update. Track settles
 * held_ and value_, then Update compares held_ before and after to report a catch or a release
 * through StickChanged.
 */
#include "engine/input/OnScreenStick.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

REGISTER_COMPONENT(OnScreenStick) {
    type.Field("center", &OnScreenStick::center)
        .Field("radius", &OnScreenStick::radius)
        .Field("deadZone", &OnScreenStick::deadZone);
}

void OnScreenStick::Drive(Vector2 deflection) {
    driven_ = true;
    drive_  = deflection;
}

// Leaves held_ set, so the next Update can still see it drop and report the end.
void OnScreenStick::Release() {
    driven_ = false;
    finger_ = -1;
}

void OnScreenStick::Update() {
    const bool was = held_;
    Track();
    StickChanged(!was && held_, was && !held_);
}

void OnScreenStick::OnDisable() {
    const bool was = held_;
    Release();
    held_  = false;
    value_ = Vector2(0);
    if (was) StickChanged(false, true);
}

void OnScreenStick::Track() {
    if (driven_) {
        held_  = true;
        // Scaled up because Deflection divides by radius again; a drive of (2, 0) comes out
        // clamped to (1, 0).
        value_ = Deflection(drive_ * radius);
        return;
    }
    if (finger_ >= 0) {
        for (const Touch& t : Input::touches()) {
            if (t.fingerId != finger_) continue;
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) break;
            value_ = Deflection(t.position - center);
            return;
        }
        // The finger ended or is no longer listed. The scan below may catch a new one in this same
        // frame.
        finger_ = -1;
    }
    held_  = false;
    value_ = Vector2(0);
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began && glm::length(t.position - center) <= radius) {
            finger_ = t.fingerId;
            held_   = true;
            value_  = Deflection(t.position - center);
            return;
        }
    }
}

Vector2 OnScreenStick::Deflection(Vector2 offset) const {
    if (!(radius > 0)) return Vector2(0);
    Vector2     d   = offset / radius;
    const float len = glm::length(d);
    if (len > 1) d /= len;
    // Tests the length before clamping and does not rescale what passes: with radius 100 and dead
    // zone 0.05, 4 px reads 0 and 30 px reads 0.3.
    return len < deadZone ? Vector2(0) : d;
}
