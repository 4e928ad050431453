// The notification banner's timing and the warning strip's countdown, on the canvas prefab's
// own widgets.

#include "hud/PowerUpNotifier.h"
#include "hud/WarningNotify.h"
#include "tests/hud/MissionScreenFixture.h"

namespace {

// Sends messages to the banner and the warning strip of a started mission and reads their texts as
// time passes. The setup starts the mission first, because the banner is then looked up by tag in
// its scene. The banner shows one message for 2 s; one that arrives meanwhile blanks it on the
// next frame and follows 0.4 s after its arrival.
class BannerTest : public MissionScreenTest {
  protected:
    void SetUp() override {
        MissionScreenTest::SetUp();
        StartMission(Mission::k_JungleDay_Easy);
        banner = GameObject::FindWithTag("PowerUp")->GetComponent<PowerUpNotifier>();
    }
    std::string Shown() const { return banner->GetComponentInChildren<Text>(true)->text; }

    Ref<PowerUpNotifier> banner;
};

TEST_F(BannerTest, ASecondMessageCutsTheFirstAndShowsAfterTheGap) {
    banner->Picked("First");
    EXPECT_EQ(Shown(), "First");
    RunFor(0.1f);
    banner->Picked("Second", " 2/3");
    EXPECT_EQ(Shown(), "First");
    Engine::Step();
    EXPECT_EQ(Shown(), "");  // cut short on the next frame
    EXPECT_FALSE(banner->isPicked);
    // One frame plus 0.3 s is still short of 0.4 s; another 0.15 s passes it. The message then
    // ends 2.4 s after it arrived, between the last two checks.
    RunFor(0.3f);
    EXPECT_EQ(Shown(), "");
    RunFor(0.15f);
    EXPECT_EQ(Shown(), "Second 2/3");  // 0.4 s after it arrived
    RunFor(1.9f);
    EXPECT_EQ(Shown(), "Second 2/3");
    RunFor(0.2f);
    EXPECT_EQ(Shown(), "");  // after its 2 s
}

TEST_F(BannerTest, AMessageInTheGapShowsAtOnceThenTheDelayedOneReplacesIt) {
    banner->Picked("First");
    RunFor(0.1f);
    banner->Picked("Delayed");
    Engine::Step();
    // The animator has had a frame to slide the banner out; the flag is down again.
    banner->Picked("In the gap");
    // With the flag down the banner counts as free, so this message does not wait, yet it does not
    // cancel the one already delayed.
    EXPECT_EQ(Shown(), "In the gap");
    RunFor(0.4f);
    EXPECT_EQ(Shown(), "Delayed");
}

TEST_F(BannerTest, AMessageForAnInactiveBannerWhileOneShowsIsLost) {
    banner->Picked("First");
    banner->gameObject()->SetActive(false);
    banner->Picked("Lost");
    banner->gameObject()->SetActive(true);
    RunFor(3);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(banner->timer, 0);
}

TEST_F(BannerTest, PickedColorWrapsTheLocalizedText) {
    struct Case {
        const char* color;
        const char* shown;
    };
    const Case cases[] = {{"cyan", "<color=cyan>Follow the arrow</color>"},
                          {"", "Follow the arrow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        // Outlasts the previous case's message; otherwise the new one would be held back by the
        // gap and not show at once.
        RunFor(3);
        banner->PickedColor("Follow the arrow", c.color);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(BannerTest, TheWarningStripCountsDownAndHidesItself) {
    auto strip = WarningNotify::instance;
    ASSERT_TRUE(strip);
    strip->Notify("Equip Night Vision", 15, 0.5f);
    EXPECT_FALSE(strip->stripImage->activeSelf());
    RunFor(0.5f);
    // One more frame past the delay, so the strip is sure to be up and its countdown still rounds
    // to 15.
    Engine::Step();
    EXPECT_TRUE(strip->stripImage->activeSelf());
    EXPECT_TRUE(strip->cautionIcon->activeSelf());
    EXPECT_EQ(strip->WarningText->text, "Equip Night Vision");
    EXPECT_EQ(strip->WarningTime->text, "15");
    strip->_timer = 14.5f + 1.f / 60;  // the next frame leaves 14.5: halves go to even
    Engine::Step();
    EXPECT_EQ(strip->WarningTime->text, "14");
    // 13.5 rounds up to the even 14, just as 14.5 rounded down to it, so the text stays the same.
    strip->_timer = 13.5f + 1.f / 60;
    Engine::Step();
    EXPECT_EQ(strip->WarningTime->text, "14");
    RunFor(13.6f);
    EXPECT_FALSE(strip->showWarning);
    EXPECT_FALSE(strip->stripImage->activeSelf());

    LogCapture log;
    // Notifies again with no delay, to show that a strip which hid itself can be reused and then
    // switched off early by hand.
    strip->Notify("Equip Night Vision", 15, 0);
    RunFor(1);
    EXPECT_TRUE(strip->stripImage->activeSelf());
    strip->Disable();
    EXPECT_TRUE(log.Contains("disable"));
    EXPECT_FALSE(strip->WarningTime->gameObject()->activeSelf());
}

}  // namespace
