/*
 * Start records the button's rest position, and Update places the button at that position plus a
 * sine offset of the running timer, so offsets do not add up over the frames.
 */
#include "services/RateMeShake.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

REGISTER_COMPONENT(RateMeShake) {
    type.Field("shakeStrength", &RateMeShake::shakeStrength)
        .Field("shakeDuration", &RateMeShake::shakeDuration)
        .Field("timer", &RateMeShake::timer);
}

void RateMeShake::Start() {
    rest_ = transform()->localPosition();
}

void RateMeShake::Update() {
    timer += Time::unscaledDeltaTime();
    if (!(shakeDuration > 0)) return;  // no period: the button rests
    const float phase = std::fmod(timer, shakeDuration) / shakeDuration;
    Vector3     p     = rest_;
    // With strength 15 and duration 1.5, a timer of 0.375 gives phase 0.25 and the full +15.
    p.x += shakeStrength * std::sin(2 * Mathf::PI * phase);
    transform()->SetLocalPosition(p);
}
