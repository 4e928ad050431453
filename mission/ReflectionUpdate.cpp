/*
 * Keeps a reflection probe up to date from a timed loop and switches its settings on request.
 * Start finds the probe and launches Refresh, which runs beside the button handlers; they share
 * the probe and the stored slicing mode. ChangeTimeSlicing applies that mode to probe and label,
 * so call it after setting the mode by any way other than the button.
 */
#include "mission/ReflectionUpdate.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/ui/Text.h"
#include "mission/LevelObjects_Shared.h"

ReflectionUpdate::ReflectionUpdate()                        = default;
ReflectionUpdate::ReflectionUpdate(const ReflectionUpdate&) = default;
ReflectionUpdate::~ReflectionUpdate()                       = default;

void ReflectionUpdate::Start() {
    if (!reflection) reflection = GetComponent<ReflectionProbe>();
    if (!reflection) levelobjects::LogMissing(*this, "reflection probe", "nothing refreshed");
    // The loop starts even without a probe, and tests for one on each turn, so a probe assigned
    // later is still refreshed.
    StartCoroutine(Refresh());
}

Routine ReflectionUpdate::Refresh() {
    // The flag is read before the wait: with a refreshTime of 1, clearing it at 2.5 s still allows
    // the render at about 3 s. The loop then ends, and setting the flag again doesn't restart it.
    while (drawReflection) {
        co_await WaitForSeconds{refreshTime};
        if (reflection) reflection->RenderProbe();
    }
}

void ReflectionUpdate::ChangeTimeSlicingButton() {
    // The remainder is taken before 1 is added, which keeps the result within 1 to 3: 3 % 3 + 1 is
    // 1.
    const int next   = static_cast<int>(_timeSlicingMode) % 3 + 1;
    _timeSlicingMode = static_cast<TimeSlicingMode>(next);
    ChangeTimeSlicing();
}

void ReflectionUpdate::ChangeTimeSlicing() {
    using Slicing = ReflectionProbeTimeSlicingMode;
    struct Row {
        Slicing     slicing;
        const char* label;
    };
    // This row stands if the stored mode is none of the three values.
    Row row{Slicing::AllFacesAtOnce, "All Faces at once"};
    switch (_timeSlicingMode) {
        case TimeSlicingMode::AllFaces:
            row = {Slicing::AllFacesAtOnce, "All Faces at once"};
            break;
        case TimeSlicingMode::IndivFaces:
            row = {Slicing::IndividualFaces, "Individual Faces"};
            break;
        case TimeSlicingMode::NoSlicing:
            row = {Slicing::NoTimeSlicing, "No Time Slicing"};
            break;
    }
    // Probe and label are each optional, so one missing doesn't hold back the other.
    if (reflection) reflection->timeSlicingMode = row.slicing;
    if (buttonText) buttonText->text = row.label;
}

void ReflectionUpdate::ChangeRefreshMode(int index) {
    if (!reflection) return;
    using Mode = ReflectionProbeRefreshMode;
    switch (index) {
        case 1:
            reflection->refreshMode = Mode::EveryFrame;
            break;
        case 2:
            reflection->refreshMode = Mode::OnAwake;
            break;
        case 3:
            reflection->refreshMode = Mode::ViaScripting;
            break;
        // Other indices leave the current mode as it is.
        default:
            break;
    }
}

REGISTER_COMPONENT(ReflectionUpdate) {
    using R = ReflectionUpdate;
    type.Field("reflection", &R::reflection)
        .Field("drawReflection", &R::drawReflection)
        .Field("refreshTime", &R::refreshTime)
        .Field("buttonText", &R::buttonText)
        .Field("_timeSlicingMode", &R::_timeSlicingMode)
        .Method("ChangeTimeSlicingButton", &R::ChangeTimeSlicingButton)
        .Method("ChangeTimeSlicing", &R::ChangeTimeSlicing)
        .Method("ChangeRefreshMode", &R::ChangeRefreshMode)
        .Method("Refresh", &R::Refresh);
}
