#pragma once
// One rewarded-offer button: it knows its reward kind and amount, shows its label, enables
// itself while the offer can be watched and, when pressed, asks AdsManagerWG for the ad. HUD
// buttons are shown and hidden by AdButtonScheduling and shop buttons by their screen; neither
// enables or disables itself.

#include "core/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class AdButton : public Behaviour {
    COMPONENT(AdButton, Behaviour)
  public:
    using Reward = GameState::AdRewardType;

    // --- Values set on the button object
    Reward        rewardType = Reward::armor_equip;
    int           quantity   = 1;  // % for hp_refill and additional_cash, s for timer_refill
    Ref<Text>     quantityText;    // the label
    bool          isHUDButton   = false;
    bool          isStoreButton = false;
    Ref<Animator> animator;  // attention animation; the first among the children when not set

    // --- State. `enabled` is the offer's state, not the behaviour's: the button keeps running.
    bool enabled   = true;
    bool adAvailed = false;  // used up for good (additional_cash only)

    // A countdown reward has been granted since the last button of the scene started.
    static inline bool timerAdWatched = false;

    void WatchAd();  // the button's press
    void DisableButton();
    void EnableButton();

  protected:
    void Start() override;
    void Update() override;

  private:
    bool OfferAvailable() const;
    void SetLooks(bool on);  // reacting, images opaque and the animator running, or none of it
};
