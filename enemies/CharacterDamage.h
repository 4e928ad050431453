#pragma once
// Damage and death of a foot soldier or the boss: its hit points, the hit that lowers them and the
// death that counts the kill for the mission. The reactions to a hit, the statistics, the ragdoll
// and the body's removal come with the enemies' damage code.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class CharacterDamage : public Behaviour {
    COMPONENT(CharacterDamage, Behaviour)
  public:
    float hitPoints = 100;  // current health; the preset's "HP"

    // A hit: the hit points fall by damage, never below 0. 999 is a suicide bomber's own blast.
    void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, bool isHeadShot);
    // Counts the kill for the mission: both HUD kill counters and the wave counter.
    void Die();
};
