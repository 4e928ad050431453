// The end screens' gift box: one gift paid per draw, its keys and texts, and the close control
// that works only 2 s after the gift showed.

#include <algorithm>

#include "engine/anim/Animator.h"
#include "tests/hud/MissionScreenFixture.h"

namespace {

class GiftBoxTest : public MissionScreenTest {
  protected:
    void SetUp() override {
        MissionScreenTest::SetUp();
        WinMission();
    }

    void WinMission() {
        StartMission(Mission::k_JungleDay_Easy);
        GUIManagerInGame::missionfailed = false;
        screens->stateGame              = Screen::SUCCESS;
        RunFor(0.5f);
    }

    // Draws a gift and pays the box given, as the draw would have chosen it.
    void Open(int box) const {
        screens->TrigGift();
        screens->boxNumber = box;
        RunFor(0.15f);
    }

    std::vector<std::string> ShownGifts() const {
        std::vector<std::string> shown;
        for (const auto& gift : {screens->gift1, screens->gift1Ray, screens->gift2,
                                 screens->gift2Ray, screens->gift3, screens->gift3Ray})
            if (gift->activeSelf()) shown.push_back(gift->name);
        return shown;
    }
};

TEST_F(GiftBoxTest, EachBoxPaysItsGiftAndShowsItsObjects) {
    struct Case {
        int              box;
        const char*      key;
        std::vector<int> paid;  // the amounts a draw may add
        Ref<Text> GUIManagerInGame::*countText;
        Ref<Text> GUIManagerInGame::*totalText;
        std::vector<std::string>     shown;
    };
    const Case cases[] = {
        {1,
         "Grenades",
         {1},
         &GUIManagerInGame::grenadeCount,
         &GUIManagerInGame::GrenText,
         {"Gift1", "Gift1Ray"}},
        {2,
         "StatstotalMedals",
         {5, 10, 15},
         &GUIManagerInGame::medalCount,
         &GUIManagerInGame::totalMedalsText,
         {"Gift2", "Gift2Ray"}},
        {3,
         "HasArmor",
         {1},
         &GUIManagerInGame::armorCount,
         &GUIManagerInGame::ArmorText,
         {"Gift3", "Gift3Ray"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Restart();
        WinMission();
        PlayerPrefs::SetInt("Grenades", 3);
        PlayerPrefs::SetInt("HasArmor", 2);
        const int before = c.box == 2 ? stats->totalMedals : PlayerPrefs::GetInt(c.key);
        Open(c.box);
        const int paid = PlayerPrefs::GetInt(c.key) - before;
        EXPECT_NE(std::find(c.paid.begin(), c.paid.end(), paid), c.paid.end()) << paid;
        EXPECT_EQ((*screens.*c.countText)->text, std::to_string(paid) + "X");
        EXPECT_EQ((*screens.*c.totalText)->text, std::to_string(PlayerPrefs::GetInt(c.key)));
        if (c.box == 2) {
            EXPECT_EQ(stats->totalMedals, PlayerPrefs::GetInt(c.key));
        }
        EXPECT_EQ(ShownGifts(), c.shown);
        EXPECT_TRUE(screens->canvas->activeSelf());
        EXPECT_TRUE(screens->GiftBox->activeInHierarchy());
        EXPECT_TRUE(screens->completeFade->activeInHierarchy());
    }
}

// Every draw pays one gift, of the box drawn last; the award step alone pays nothing.
TEST_F(GiftBoxTest, EveryDrawPaysOneGiftAndNothingElsePays) {
    PlayerPrefs::SetInt("Grenades", 0);
    screens->TrigGift();
    screens->boxNumber = 1;
    RunFor(0.5f);
    screens->TrigGift();  // before the first gift may close
    screens->boxNumber = 1;
    screens->TrigGift();  // two draws within the award's 0.1 s both pay the last box
    screens->boxNumber = 1;
    RunFor(0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("Grenades"), 3);

    LogCapture log;
    screens->GiftBoxAward();
    screens->Invoke("GiftBoxAward", 0);
    RunFor(0.2f);
    EXPECT_EQ(PlayerPrefs::GetInt("Grenades"), 3);
    EXPECT_EQ(log.Count("nothing paid"), 2);
}

TEST_F(GiftBoxTest, TheBoxClosesOnlyTwoSecondsAfterTheGiftShowed) {
    Open(3);
    auto animator = screens->canvas->GetComponent<Animator>();
    RunFor(1.85f);  // the gift showed 0.1 s after the draw
    screens->VanishGift();
    EXPECT_EQ(ShownGifts(), (std::vector<std::string>{"Gift3", "Gift3Ray"})) << "too early";
    EXPECT_TRUE(screens->GiftBox->activeSelf());
    EXPECT_TRUE(animator->enabled());
    RunFor(0.15f);
    screens->VanishGift();
    EXPECT_TRUE(ShownGifts().empty());
    EXPECT_FALSE(screens->GiftBox->activeSelf());
    EXPECT_FALSE(screens->completeFade->activeSelf());
    EXPECT_FALSE(animator->enabled());

    // A new draw must wait its own 2 s again.
    Open(1);
    screens->VanishGift();
    EXPECT_EQ(ShownGifts(), (std::vector<std::string>{"Gift1", "Gift1Ray"}));
}

}  // namespace
