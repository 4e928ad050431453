#pragma once
// The achievements screen of the main menu: one row per achievement of the table, those still
// to claim first, each group by descending progress, the claimed ones last. The list is built on
// the screen's first frame; each later opening refreshes the balance labels and the texts (the
// language may have changed). A claim's medals reach the balance through the reward popup.

#include <memory>
#include <vector>

#include "core/AchievementsManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/IndividualAchievement.h"

class AchievementsUI : public Behaviour {
    COMPONENT(AchievementsUI, Behaviour)
  public:
    using AchievementRef = std::shared_ptr<Achievements::Achievement>;

    // --- Scene
    Ref<GameObject> scrollContent;  // the rows' parent
    Ref<Text>       medals, cash;   // the balance labels

    // --- The list
    Ref<RectTransform>                      rect;  // scrollContent's, taken at the build
    std::vector<AchievementRef>             allList;
    std::vector<AchievementRef>             claimedList;
    std::vector<Ref<IndividualAchievement>> allUIAchievements;  // in display order
    float                                   heightAdd = 0;      // anchor height of one row

    // Refreshes the menu's quest count, shows the main panel and hides this screen.
    void Back();
    // A row's reward was claimed: the medals go to the balance through the reward popup.
    void Claim(int _medals);
    void UpdateMedals();

    // --- Build steps
    void Sort();
    void Display();
    void MakeItem(const AchievementRef& achievement);

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    void ShowBalances();
};
