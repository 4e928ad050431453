/*
 * Guards the time scale: std::clamp would pass NaN through unchanged, so non-finite values are
 * turned away before it.
 */
#include "engine/base/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale)) {
        Log::Error("Time.timeScale: {} is not a usable time scale; it stays {}", scale,
                   s_.timeScale);
        return;
    }
    s_.timeScale = std::clamp(scale, 0.0f, kMaxTimeScale);
}
