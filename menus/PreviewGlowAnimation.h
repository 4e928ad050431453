#pragma once
// Placed on the state of the shop's glow animator: leaving the state ends the upgrade glow of the
// shop on the main-menu manager's object (glow image and particles hidden).

#include "engine/anim/StateMachineBehaviour.h"

class PreviewGlowAnimation : public StateMachineBehaviour {
  public:
    void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};
