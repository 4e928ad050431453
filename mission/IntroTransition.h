#pragma once
// On each animated piece of an intro scene: its clip's events move the intro on to the next
// piece after `delay`, or end the scene.

#include "engine/core/Component.h"
#include "mission/IntroManager.h"

class IntroTransition : public Behaviour {
    COMPONENT(IntroTransition, Behaviour)
  public:
    Ref<IntroManager> introManager;
    float             delay = 0;  // s before the next piece

    void TransitionToNext();
    void StartNextAnimation();
    void EndScene();

  private:
    bool HasManager() const;
};
