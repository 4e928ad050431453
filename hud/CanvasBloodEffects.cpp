/*
 * Counts down one timer per direction marker and drives the blood and knife-kill animators. Start
 * sizes the timers to the markers and computes the sector width that EnableIndicator needs. A hit
 * only sets a timer; Update shows the result.
 */
#include "hud/CanvasBloodEffects.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "hud/DirectionRing.h"

void CanvasBloodEffects::Start() {
    angleGap = hud::RingGap(fireIndicators.size());
    indicatorTimer.assign(fireIndicators.size(), 0.f);
    for (auto& marker : fireIndicators)
        if (marker) marker->SetActive(false);
}

void CanvasBloodEffects::EnableIndicator(float angle) {
    const int k = hud::RingSector(angle, angleGap, indicatorTimer.size());
    if (k < 0) {
        Log::Warning("CanvasBloodEffects on '{}': angle {} maps to no marker of {}", name(), angle,
                     indicatorTimer.size());
        return;
    }
    // A new hit in the same sector restarts the full time; it does not add to what is left.
    indicatorTimer[k] = onTime;
}

void CanvasBloodEffects::PlayKnfieKillAnimation() {
    if (knifeKillAnimator) knifeKillAnimator->SetInteger("animState", 1);
}

void CanvasBloodEffects::Update() {
    bool lit = false;
    for (size_t k = 0; k < indicatorTimer.size() && k < fireIndicators.size(); ++k) {
        if (indicatorTimer[k] > 0) {
            // The marker is still lit in the frame its timer runs out and goes dark in the next:
            // with 2 s and 0.5 s frames it shows for four updates.
            indicatorTimer[k] -= Time::deltaTime();
            hud::SetMarker(fireIndicators[k], true);
            lit = true;
        } else {
            indicatorTimer[k] = 0;
            hud::SetMarker(fireIndicators[k], false);
        }
    }
    if (healthBloodAnimator) healthBloodAnimator->SetInteger("animstate", lit ? 1 : 0);
}

// Returning the value to 0 lets the next kill's change to 1 count as a change.
void KnifeKillEnd::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetInteger("animState", 0);
}

REGISTER_COMPONENT(CanvasBloodEffects) {
    type.Field("fireIndicators", &CanvasBloodEffects::fireIndicators)
        .Field("onTime", &CanvasBloodEffects::onTime)
        .Field("knifeKillAnimator", &CanvasBloodEffects::knifeKillAnimator)
        .Field("healthBloodAnimator", &CanvasBloodEffects::healthBloodAnimator)
        .Field("healthBloodImage", &CanvasBloodEffects::healthBloodImage)
        .Method("PlayKnfieKillAnimation", &CanvasBloodEffects::PlayKnfieKillAnimation);
}
REGISTER_STATE_BEHAVIOUR(KnifeKillEnd);
