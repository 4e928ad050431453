#pragma once
// The player's vitals on the object tagged "Player": health, armor pricing, healing and the
// death that fails the mission.

#include "engine/core/Component.h"

class FPSPlayer : public Behaviour {
    COMPONENT(FPSPlayer, Behaviour)
  public:
    float hitPoints        = 100;  // current health; below 1 is dead
    float maximumHitPoints = 100;  // full health in this mission

    void HealPlayer(float amount);
    void UpdateArmorPricing();
    void EquipArmor();
    void RecoveryKitCalled();
    // Death: the failure flags at once, the FAILED screen one game second later (SetDeath).
    void Die();
    void SetDeath();
};
