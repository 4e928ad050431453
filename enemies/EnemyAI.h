#pragma once
// A soldier's brain, as far as the player's contact and the level objects reach it: a soldier in
// stealth mode that the player bumps into turns to attack, and soldiers sent at a hostage take it
// as their target. Perception and combat come with the soldier code.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class EnemyAI : public Behaviour {
    COMPONENT(EnemyAI, Behaviour)
  public:
    bool           isStealthMode = false;    // unaware of the player until alerted
    bool           isStaticEnemy = false;    // static preset: holds its post
    Ref<Transform> target;                   // what it perceives and attacks
    std::string    targetTag    = "Player";  // "Player", "Hostage" or "Target1"
    bool           targetPlayer = true;      // without a target at start, take the player

    void GoToAttack();
};
