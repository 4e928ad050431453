#pragma once
// One hostage of a hostage wave. Blasts that reach the hostages kill them through Die; the
// countdown, the rescue and the run to the goal come with the hostage code.

#include "engine/core/Component.h"

class HostageScript : public Behaviour {
    COMPONENT(HostageScript, Behaviour)
  public:
    bool dead = false;  // death has run

    void Die();  // once
};
