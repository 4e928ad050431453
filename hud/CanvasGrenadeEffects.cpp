/*
 * Lights direction markers from per-sector timers: Start sizes them, EnableIndicator refills one,
 * and Update counts them down and shows or hides each marker.
 */
#include "hud/CanvasGrenadeEffects.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "hud/DirectionRing.h"

void CanvasGrenadeEffects::Start() {
    angleGap = hud::RingGap(fireIndicators.size());
    indicatorTimer.assign(fireIndicators.size(), 0.f);
    for (auto& marker : fireIndicators)
        if (marker) marker->SetActive(false);
}

void CanvasGrenadeEffects::EnableIndicator(float angle) {
    const int k = hud::RingSector(angle, angleGap, indicatorTimer.size());
    if (k < 0) {
        Log::Warning("CanvasGrenadeEffects on '{}': angle {} maps to no marker of {}", name(),
                     angle, indicatorTimer.size());
        return;
    }
    // Refills without ever shortening: with onTime 0.1, a timer at 0.04 returns to 0.1, so
    // repeated calls hold the marker steady.
    if (indicatorTimer[k] <= onTime) indicatorTimer[k] = onTime;
}

void CanvasGrenadeEffects::Update() {
    for (size_t k = 0; k < indicatorTimer.size() && k < fireIndicators.size(); ++k) {
        // Taken before the subtraction, so the frame that uses up the timer still shows the
        // marker.
        const bool lit    = indicatorTimer[k] > 0;
        indicatorTimer[k] = lit ? indicatorTimer[k] - Time::deltaTime() : 0.f;
        hud::SetMarker(fireIndicators[k], lit);
    }
}

REGISTER_COMPONENT(CanvasGrenadeEffects) {
    type.Field("fireIndicators", &CanvasGrenadeEffects::fireIndicators)
        .Field("onTime", &CanvasGrenadeEffects::onTime);
}
