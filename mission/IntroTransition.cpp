/*
 * Relays an animated piece's events to IntroManager, the step to the next piece after a delay and
 * the end of the scene at once.
 */
#include "mission/IntroTransition.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(IntroTransition) {
    using T = IntroTransition;
    type.Field("introManager", &T::introManager)
        .Field("delay", &T::delay)
        .Method("TransitionToNext", &T::TransitionToNext)
        .Method("StartNextAnimation", &T::StartNextAnimation)
        .Method("EndScene", &T::EndScene);
}

void IntroTransition::TransitionToNext() {
    Invoke("StartNextAnimation", delay);
}

bool IntroTransition::HasManager() const {
    if (introManager) return true;
    Log::Warning("IntroTransition on '{}': introManager not set", name());
    return false;
}

// The manager is checked when the delay has passed, not when the clip's event fires.
void IntroTransition::StartNextAnimation() {
    if (HasManager()) introManager->AnimateNextObject();
}

void IntroTransition::EndScene() {
    if (HasManager()) introManager->StartGame();
}
