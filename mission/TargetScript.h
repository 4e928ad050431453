#pragma once
// The protected target of missions 8 and 28, the object tagged "Target1" that enemies shoot at.
// Each enemy hit costs it one point; its health bar and the failed mission come with the start
// camera and target code.

#include "engine/core/Component.h"

class TargetScript : public Behaviour {
    COMPONENT(TargetScript, Behaviour)
  public:
    float maxHealth = 1000;  // one point per enemy hit
    float health    = 1000;

    void ApplyDamage();  // one hit
};
