#pragma once
// A state hook of the intro pieces' animators; its exit does nothing.

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"

class IntroAnimationEnd : public StateMachineBehaviour {
  public:
    Ref<GameObject> sequentialObjectsToLoad;

    void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};
