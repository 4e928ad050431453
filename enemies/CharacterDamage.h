#pragma once
// Damage and death of a foot soldier or the boss: its hit points, the damage that reaches it and
// the death that counts the kill for the mission. The brain's reaction to a hit, the health bar,
// the ragdoll and the body's removal come with the enemies.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class CharacterDamage : public Behaviour {
    COMPONENT(CharacterDamage, Behaviour)
  public:
    float hitPoints = 100;  // current health; the preset's "HP"

    // One hit: hitPoints drop by damage, never below 0; a body already at 0 takes nothing.
    void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, bool isHeadShot);
    // Counts the kill for the mission: both HUD kill counters and the wave counter.
    void Die();
};
