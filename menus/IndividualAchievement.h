#pragma once
// One row of the achievements screen, made from the resource template "SingleAchievement": the
// achievement's description, reward and progress, and its claim button while the reward waits.

#include <memory>

#include "core/AchievementsManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class AchievementsUI;

class IndividualAchievement : public Behaviour {
    COMPONENT(IndividualAchievement, Behaviour)
  public:
    static constexpr const char* kTemplate = "SingleAchievement";

    // --- Row template
    Ref<Text>       rewardValue, description, progressText;
    Ref<GameObject> tickMark, completedButton, claimButton, bgProgress;
    Ref<GameObject> progress;  // carries the filled bar image

    // --- The row's achievement and screen
    std::shared_ptr<Achievements::Achievement> achievement;
    Ref<AchievementsUI>                        parent;

    // A new row for an achievement, filled; none (with a log line) without the template. The row
    // is made under `under` when given.
    static Ref<GameObject> MakeAchievement(std::shared_ptr<Achievements::Achievement> _achievement,
                                           const Ref<AchievementsUI>&                 _parent,
                                           const Ref<Transform>&                      under = {});

    void SetUp();        // fills and shows the row for its achievement's state
    void ClaimReward();  // the claim button
};
