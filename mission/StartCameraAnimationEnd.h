#pragma once
// The hook on a start camera's intro animation state: leaving it begins the mission in the manner
// of the current mission (the screen fade, banners, music, the animator switched off).

#include "engine/anim/StateMachineBehaviour.h"

class StartCameraAnimationEnd : public StateMachineBehaviour {
  public:
    void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
    void SwitchCamAndFadeIn() {}
};
