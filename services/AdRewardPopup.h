#pragma once
// The popup that names a granted reward with its picture and sound (rewarded ads, the menu's free
// grants, the tournament reward), one per scene, and the medal-claim animation of the
// achievements list. During play it stops game time until it is hidden.

#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class AdRewardPopup : public Behaviour {
    COMPONENT(AdRewardPopup, Behaviour)
  public:
    using Reward = GameState::AdRewardType;

    static inline Ref<AdRewardPopup> instance;  // set when it wakes

    static constexpr float kAutoHideDelay = 3;  // s of game time until the popup hides itself
    static constexpr float kClaimPayDelay = 1;  // s from the claim animation to the pay-out

    std::vector<Ref<GameObject>> rewardImages;         // one picture per reward kind, by its value
    Ref<GameObject>              popUp;                // the popup panel
    Ref<Text>                    rewardText;           // the reward line
    std::string                  rewardSound;          // clip name
    Ref<AudioSource>             source;               // this object's own, taken when it wakes
    Ref<GameObject>              claimAnimatorObject;  // the medal-claim animation
    int                          _medals = 0;  // medals waiting for the claim animation's pay-out

    // Announces a reward: sound, picture, the line "<label> +<amount>[%]"; hides itself after
    // 3 s of game time when asked.
    void ShowPopup(Reward kind, int amount, bool autoHide);
    void ShowPopupUnLockMission(Reward kind, int amount, bool autoHide);  // "Mission Unlocked"
    void ShowPopupTestButton();
    void HidePopup();  // and game time runs again during play

    // An achievement's medals: the claim sound and animation, and the pay-out a second later.
    // Claims close together add up and are paid once.
    void ShowAchievementReward(Reward kind, int medals);
    void PlayClaimAnimation();
    void ClaimObjectOff();  // hides the animation and the panel, pays the pending medals

  protected:
    void Awake() override;

  private:
    static std::string RewardLine(Reward kind, int amount);
    void               Show(Reward kind, const std::string& line, bool picture, bool autoHide);
    void               PlayRewardSound();
};

// On the claim animation's states: each time a state is left, the AdRewardPopup on the animated
// object's parent plays its claim once more (a later pay-out of what is still pending).
class StartMedalFlyAway : public StateMachineBehaviour {
  public:
    void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};
