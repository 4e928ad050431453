#pragma once
// Hooks on states of the enemies' animator controllers. When a state is left (or entered) they
// write the parameters the brains read:
//   AnimateShootDown          exit   "state" = 115: already aiming down, do not replay the turn
//   AnimateShootUp            exit   "state" = 125: already aiming up
//   SuicideAttackActive       exit   "suicideAttackActive" = true (read by the controller only)
//   GunnerTransitionComplete  enter  "inTransition" = true
//                             exit   "inTransition" = false; "state" 10 becomes 11, 20 becomes 21

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"

class AnimateShootDown : public StateMachineBehaviour {
  public:
    void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override;
};

class AnimateShootUp : public StateMachineBehaviour {
  public:
    void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override;
};

class SuicideAttackActive : public StateMachineBehaviour {
  public:
    void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override;
};

class GunnerTransitionComplete : public StateMachineBehaviour {
  public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override;
};
