/*
 * Registers the probe's settings and records render requests: each call stores the current frame
 * and raises a count.
 */
#include "engine/render/ReflectionProbe.h"

#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(ReflectionProbe) {
    type.Field("mode", &ReflectionProbe::mode)
        .Field("refreshMode", &ReflectionProbe::refreshMode)
        .Field("timeSlicingMode", &ReflectionProbe::timeSlicingMode)
        .Field("intensity", &ReflectionProbe::intensity)
        .Field("importance", &ReflectionProbe::importance)
        .Field("size", &ReflectionProbe::size);
}

int ReflectionProbe::RenderProbe() {
    lastFrame_ = Time::frameCount();
    // The raised count doubles as the id, so the first request returns 1.
    return ++renders_;
}
