#pragma once
// The popup that announces a reward (rewarded ads, the menu's free grants). Only the two calls of
// the menu are declared: showing brings up the panel, hiding takes it down.

#include "core/GameState.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class AdRewardPopup : public Behaviour {
    COMPONENT(AdRewardPopup, Behaviour)
  public:
    static inline Ref<AdRewardPopup> instance;  // set when it wakes

    Ref<GameObject> popUp;  // the popup panel

    void ShowPopup(GameState::AdRewardType kind, int amount, bool autoHide);
    void HidePopup();

  protected:
    void Awake() override { instance = this; }
};
