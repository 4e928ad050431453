#pragma once
// The popup that announces a reward (rewarded ads, the menu's free grants) and the medal-claim
// animation of the achievements list. Declared so far: showing and hiding the panel, and the
// claim animation, which pays the pending medals one second after it starts.

#include <string>

#include "core/GameState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class AdRewardPopup : public Behaviour {
    COMPONENT(AdRewardPopup, Behaviour)
  public:
    static inline Ref<AdRewardPopup> instance;  // set when it wakes

    static constexpr float kClaimPayDelay = 1;  // s from the claim animation to the pay-out

    Ref<GameObject>  popUp;                // the popup panel
    std::string      rewardSound;          // clip name
    Ref<AudioSource> source;               // this object's own, taken when it wakes
    Ref<GameObject>  claimAnimatorObject;  // the medal-claim animation
    int              _medals = 0;          // medals waiting for the claim animation's pay-out

    void ShowPopup(GameState::AdRewardType kind, int amount, bool autoHide);
    void HidePopup();

    // An achievement's medals: the claim sound and animation, and the pay-out a second later.
    // Claims close together add up and are paid once.
    void ShowAchievementReward(GameState::AdRewardType kind, int medals);
    void PlayClaimAnimation();
    void ClaimObjectOff();  // hides the animation and the panel, pays the pending medals

  protected:
    void Awake() override;
};
