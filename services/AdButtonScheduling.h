#pragma once
// The in-mission rewarded-offer scheduler: marks what the player is short of (health, ammo, time)
// and re-picks which offer the HUD ad button shows. Declared with the low-health and low-ammo
// marks; the offer choice comes with the rewarded-ad code.

#include "engine/core/Component.h"

class AdButtonScheduling : public Behaviour {
    COMPONENT(AdButtonScheduling, Behaviour)
  public:
    static inline Ref<AdButtonScheduling> instance;  // none outside mission scenes

    bool lowHealth = false;  // health fell low; the offer leans to the recovery kit
    bool lowAmmo   = false;  // the weapon in hand is short of rounds; set every physics step

    void TriggerLowHealth();
    void UnTriggerLowHealth();
    void TriggerLowAmmo();
    void UnTriggerLowAmmo();

  protected:
    void Awake() override { instance = this; }
};
