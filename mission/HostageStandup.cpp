/*
 * Hands over from animation to script: HostageScript checks for this value in Update while
 * standing up.
 */
#include "mission/HostageStandup.h"

#include "engine/anim/Animator.h"
#include "mission/HostageScript.h"

void HostageStandup::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetInteger("state", static_cast<int>(HostageScript::HostageState::Running));
}

REGISTER_STATE_BEHAVIOUR(HostageStandup);
