// The reward popup of the shipped "Menu 1": a grant announced in the menu leaves the game clock
// alone and hides after 3 s, and the achievements' medal claim pays its medals once, however often
// the claim animation's state hook plays the claim again.

#include "services/AdRewardPopup.h"
#include "tests/menus/MenuFixture.h"

namespace {

class RewardPopupMenuTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        PlayerPrefs::SetInt("firstTimeLanguage", 1);
        OpenMenu();
        popup = AdRewardPopup::instance;
        ASSERT_TRUE(popup && popup->popUp && popup->claimAnimatorObject);
    }
    bool PopupShown() const { return popup->popUp->activeSelf(); }

    Ref<AdRewardPopup> popup;
};

TEST_F(RewardPopupMenuTest, AGrantInTheMenuLeavesTheClockAloneAndHidesAfterThreeSeconds) {
    popup->ShowPopup(GameState::AdRewardType::low_currency_cash, 15, true);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(popup->rewardText->text, "Cash +15");
    EXPECT_TRUE(popup->rewardImages.at(9)->activeSelf());
    RunFor(2.9f);
    EXPECT_TRUE(PopupShown());
    RunFor(0.2f);
    EXPECT_FALSE(PopupShown());
}

TEST_F(RewardPopupMenuTest, TheMedalClaimPaysItsMedalsOnceASecondLater) {
    struct Case {
        const char* name;
        int         first, second;  // medals of two claims; 0: no second claim
        float       gap;            // s between them
    };
    const Case cases[] = {
        {"one claim", 5, 0, 0},
        {"two claims half a second apart", 5, 3, 0.5f},
        {"two claims in one frame", 4, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PlayerPrefs::SetInt("firstTimeLanguage", 1);
        OpenMenu();
        popup            = AdRewardPopup::instance;
        const int before = GameStatisticsManager::instance->totalMedals;
        popup->ShowAchievementReward(GameState::AdRewardType::none, c.first);
        EXPECT_TRUE(popup->claimAnimatorObject->activeSelf());
        if (c.second) {
            RunFor(c.gap);
            popup->ShowAchievementReward(GameState::AdRewardType::none, c.second);
        }
        RunFor(0.9f - c.gap);
        EXPECT_EQ(GameStatisticsManager::instance->totalMedals, before) << "not before 1 s";
        RunFor(0.2f);
        EXPECT_EQ(GameStatisticsManager::instance->totalMedals, before + c.first + c.second);
        EXPECT_EQ(PlayerPrefs::GetInt("StatstotalMedals", 0), before + c.first + c.second);
        EXPECT_FALSE(popup->claimAnimatorObject->activeSelf());
        // The claim the animation's hook plays again pays nothing more.
        RunFor(5);
        EXPECT_EQ(GameStatisticsManager::instance->totalMedals, before + c.first + c.second);
        EXPECT_FALSE(popup->claimAnimatorObject->activeSelf());
        EXPECT_EQ(popup->_medals, 0);
    }
}

}  // namespace
