#include "hud/HUDFPS.h"

#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"

void HUDFPS::Update() {
    deltaTime += (Time::deltaTime() - deltaTime) * 0.1f;
    time = static_cast<int>(Time::timeSinceLevelLoad());
    // A paused first frame leaves the smoothed time at 0; the rate then stays at its last value.
    if (deltaTime > 0) fps = 1.f / deltaTime;
}

REGISTER_COMPONENT(HUDFPS) {}
