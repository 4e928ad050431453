/*
 * Registers a state hook whose exit handler is empty.
 */
#include "mission/IntroAnimationEnd.h"

REGISTER_STATE_BEHAVIOUR(IntroAnimationEnd);

void IntroAnimationEnd::OnStateExit(Animator&, const AnimatorStateInfo&, int) {}
