/*
 * Start launches a coroutine that waits, casts a ray upwards and switches the rain, so a change
 * overhead shows only at the next cast.
 */
#include "mission/ChattDetector.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace {
constexpr float kRoofReach = 50;  // m straight up
}  // namespace

void ChattDetector::Start() {
    StartCoroutine(DetectRoutine(detectDelay));
}

Routine ChattDetector::DetectRoutine(float delay) {
    // The wait comes first, so the first cast is one delay after Start.
    while (doDetect) {
        co_await WaitForSeconds{delay};
        Detect();
    }
}

void ChattDetector::Detect() {
    // Tested again because doDetect can be cleared during the wait.
    if (!doDetect) return;
    const bool roof = Physics::Raycast(transform()->position(), Vec3::up, kRoofReach, detectMask);
    if (rainObj) rainObj->SetActive(!roof);
    if (roof) Log::Info("Chatt");
}

REGISTER_COMPONENT(ChattDetector) {
    using C = ChattDetector;
    type.Field("rainObj", &C::rainObj)
        .Field("detectMask", &C::detectMask)
        .Field("detectDelay", &C::detectDelay)
        .Field("doDetect", &C::doDetect)
        .Method("Detect", &C::Detect)
        .Method("DetectRoutine", &C::DetectRoutine);
}
