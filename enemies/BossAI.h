#pragma once
// The fleeing boss's brain. Blasts find the boss's body by it; its path and flight come with the
// boss code.

#include "engine/core/Component.h"

class BossAI : public Behaviour {
    COMPONENT(BossAI, Behaviour)
};
