#pragma once
// The heavy gunner's brain, as far as blasts and shots reach it: its own hit points. Turning,
// shooting, the health bar and the death come with the gunner code.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class EnemyGunnerAI : public Behaviour {
    COMPONENT(EnemyGunnerAI, Behaviour)
  public:
    float hitPoints = 100;  // current health; the preset's "HP"

    // One hit: hitPoints drop by damage, never below 0; a dead gunner takes nothing.
    void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, bool isHeadShot);
};
