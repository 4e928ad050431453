#pragma once
// A soldier's brain, as far as the player's contact reaches it: a soldier in stealth mode that the
// player bumps into turns to attack. Perception and combat come with the soldier code.

#include "engine/core/Component.h"

class EnemyAI : public Behaviour {
    COMPONENT(EnemyAI, Behaviour)
  public:
    bool isStealthMode = false;  // unaware of the player until alerted

    void GoToAttack();
};
