#pragma once
// The hook on a hostage's stand-up animation state: leaving it writes "state" 2, which tells the
// hostage to start running.

#include "engine/anim/StateMachineBehaviour.h"

class HostageStandup : public StateMachineBehaviour {
  public:
    void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};
