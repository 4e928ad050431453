/*
 * Writes animator parameters from state enter and exit callbacks; the hooks keep no data of their
 * own, so the parameters are the whole link to their readers.
 */
#include "enemies/AnimationStateHooks.h"

void AnimateShootDown::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetInteger("state", 115);
}

void AnimateShootUp::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetInteger("state", 125);
}

void SuicideAttackActive::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetBool("suicideAttackActive", true);
}

void GunnerTransitionComplete::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetBool("inTransition", true);
}

void GunnerTransitionComplete::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetBool("inTransition", false);
    const int state = animator.GetInteger("state");
    // The value is read once, so a 10 that becomes 11 is not tested again. Any other value, 11 and
    // 21 included, stays as it is.
    if (state == 10)
        animator.SetInteger("state", 11);
    else if (state == 20)
        animator.SetInteger("state", 21);
}

REGISTER_STATE_BEHAVIOUR(AnimateShootDown);
REGISTER_STATE_BEHAVIOUR(AnimateShootUp);
REGISTER_STATE_BEHAVIOUR(SuicideAttackActive);
REGISTER_STATE_BEHAVIOUR(GunnerTransitionComplete);
