#pragma once
// One planted bomb of a bomb wave. Shots set it off; the countdown, the defusing and the blast
// come with the bomb code.

#include "engine/core/Component.h"

class BombScript : public Behaviour {
    COMPONENT(BombScript, Behaviour)
  public:
    float timerValue = 120;    // s left; the wave's timer when the wave opens
    bool  activated  = false;  // armed

    // The enemy weapon and the mounted gunner arm it at -1 instead: it goes off on its next frame.
    void ForceExplode();
};
