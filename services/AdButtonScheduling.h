#pragma once
// The in-mission rewarded-offer scheduler: the HUD has one slot for offer buttons, and this shows
// one of its AdButtons at a time, picked from what the player is short of (ammo, countdown time,
// health; otherwise grenades or armour at random) and picked again every 15 s of game time while
// an ad is ready. The player, the gun in hand and the countdowns set the marks.

#include <vector>

#include "core/GameState.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class AdButtonScheduling : public Behaviour {
    COMPONENT(AdButtonScheduling, Behaviour)
  public:
    static inline Ref<AdButtonScheduling> instance;  // none outside mission scenes

    std::vector<Ref<GameObject>> adButtons;  // the HUD offer buttons, each with an AdButton (scene)
    int                          activeIndex = 0;  // the button offered

    // --- What the player is short of; the triggers set them
    bool ammoLow   = false;  // the gun in hand is short of rounds; set every physics step
    bool healthLow = false;  // a hit left less than a third of the health
    bool timeLow   = false;  // a bomb or hostage countdown is nearly out; set every frame

    float timeFactor = 15;  // s of game time between two picks
    float timer      = 0;   // s of game time since the last pick

    void TriggerLowHealth();
    void UnTriggerLowHealth();
    void TriggerLowAmmo();
    void UnTriggerLowAmmo();
    void TriggerLowTime();  // marks only while a bomb or hostage countdown runs
    void UnTriggerLowTime();

    void CalculateIndexForAdButtonChange();  // the pick
    void ChangeAdButton(GameState::AdRewardType kind);

  protected:
    void Awake() override { instance = this; }
    void Update() override;

  private:
    void Rotate();             // the timer and the pick while an ad is ready
    void ShowActive(bool on);  // the button at activeIndex
};
