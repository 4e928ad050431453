#pragma once
// Damage and death of a foot soldier or the boss: its hit points and the death that counts the
// kill for the mission. Hits, the ragdoll and the body's removal come with the enemies.

#include "engine/core/Component.h"

class CharacterDamage : public Behaviour {
    COMPONENT(CharacterDamage, Behaviour)
  public:
    float hitPoints = 100;  // current health; the preset's "HP"

    // Counts the kill for the mission: both HUD kill counters and the wave counter.
    void Die();
};
