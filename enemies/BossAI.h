#pragma once
// The fleeing boss's brain. Blasts find the boss's body by it; its path and flight come with the
// boss code.

#include "engine/core/Component.h"

class BossAI : public Behaviour {
    COMPONENT(BossAI, Behaviour)
  public:
    float fleeSec = 0;  // s left of the run after a hit

    void EnableFlee();  // a hit that leaves it alive: run for 5 s
};
