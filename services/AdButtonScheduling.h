#pragma once
// The in-mission rewarded-offer scheduler: marks what the player is short of (health, ammo, time)
// and re-picks which offer the HUD ad button shows. Declared with the low-health, low-ammo and
// low-time marks; the offer choice comes with the rewarded-ad code.

#include "engine/core/Component.h"

class AdButtonScheduling : public Behaviour {
    COMPONENT(AdButtonScheduling, Behaviour)
  public:
    static inline Ref<AdButtonScheduling> instance;  // none outside mission scenes

    bool lowHealth = false;  // health fell low; the offer leans to the recovery kit
    bool lowAmmo   = false;  // the weapon in hand is short of rounds; set every physics step
    bool timeLow   = false;  // a bomb or hostage countdown is below 15 s; set every frame

    void TriggerLowHealth();
    void UnTriggerLowHealth();
    void TriggerLowAmmo();
    void UnTriggerLowAmmo();
    void TriggerLowTime();  // marks only while a bomb or hostage countdown runs in the scene
    void UnTriggerLowTime();

  protected:
    void Awake() override { instance = this; }
};
