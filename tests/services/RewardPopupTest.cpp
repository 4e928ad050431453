// The reward popup of the shipped in-mission canvas: the reward line of every kind with its
// picture, the game stopped while it shows during play, its close control and its sound.

#include <vector>

#include "engine/audio/AudioHistory.h"
#include "engine/ui/Button.h"
#include "tests/services/RewardedAdsFixture.h"

namespace {

class RewardPopupTest : public RewardedAdsTest {
  protected:
    // The pictures shown, by reward value.
    std::vector<int> PicturesShown() const {
        std::vector<int> shown;
        for (size_t i = 0; i < popup->rewardImages.size(); ++i)
            if (popup->rewardImages[i]->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
};

TEST_F(RewardPopupTest, TheLineNamesTheRewardByItsKindAndShowsItsPicture) {
    struct Case {
        RewardKind  kind;
        int         amount;
        const char* line;
    };
    const Case cases[] = {
        // Health in per cent of the player's 150, rounded up.
        {RewardKind::hp_refill, 75, "Health +50%"},
        {RewardKind::hp_refill, 1, "Health +1%"},
        {RewardKind::hp_refill, 149, "Health +100%"},
        {RewardKind::IAP_cash, 15, "Cash +15"},
        {RewardKind::low_currency_cash, 15, "Cash +15"},
        {RewardKind::additional_cash, 75, "Cash +75"},
        {RewardKind::cash_multiplier, 2, "Cash +2"},
        {RewardKind::IAP_medals, 2, "Medals +2"},
        {RewardKind::low_currency_medals, 2, "Medals +2"},
        {RewardKind::ammo_refill, 25, "Ammo +25"},
        {RewardKind::timer_refill, 15, "Time +15"},
        {RewardKind::grenade_buy, 2, "Grenade +2"},
        {RewardKind::armor_buy, 2, "Armor +2"},
        {RewardKind::armor_equip, 1, "Armor +1"},
        // No keyword: the name itself.
        {RewardKind::mission_unlock, 1, "mission_unlock +1"},
        {RewardKind::autofire_enable, 1, "autofire_enable +1"},
        {RewardKind::none, 0, "none +0"},
    };
    StartMissionWithAds(Mission::k_JungleDay_Easy);
    player->maximumHitPoints = 150;
    for (const Case& c : cases) {
        const std::string name = GameState::NameOf(c.kind);
        popup->ShowPopup(c.kind, c.amount, false);
        EXPECT_TRUE(PopupShown()) << name;
        EXPECT_EQ(PopupLine(), c.line) << name;
        EXPECT_EQ(PicturesShown(), std::vector<int>{static_cast<int>(c.kind)}) << name;
        popup->HidePopup();
    }

    // A kind beyond the pictures shows its line alone; the mission unlock shows none.
    popup->rewardImages.resize(5);
    LogCapture log;
    popup->ShowPopup(RewardKind::IAP_cash, 15, false);
    EXPECT_EQ(PopupLine(), "Cash +15");
    EXPECT_TRUE(PicturesShown().empty());
    EXPECT_EQ(log.Count("no picture for IAP_cash"), 1);
    popup->ShowPopup(RewardKind::armor_buy, 1, false);
    popup->ShowPopupUnLockMission(RewardKind::mission_unlock, 0, false);
    EXPECT_EQ(PopupLine(), "Mission Unlocked");
    EXPECT_TRUE(PicturesShown().empty());
    popup->ShowPopupTestButton();
    EXPECT_EQ(PopupLine(), "Armor +1");
}

TEST_F(RewardPopupTest, DuringPlayThePopupStopsTheGameUntilItsCloseControlIsPressed) {
    struct Case {
        const char* name;
        Screen      state;
        bool        autoHide;
        bool        stops;   // the popup sets the time scale to 0
        bool        hidden;  // hidden by itself 5 s of the frame clock later
    };
    const Case cases[] = {
        {"play, auto-hide", Screen::GAME, true, true, false},
        {"play", Screen::GAME, false, true, false},
        {"pause screen, auto-hide", Screen::PAUSE, true, false, true},
        {"success screen", Screen::SUCCESS, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartMissionWithAds(Mission::k_JungleDay_Easy);
        screens->stateGame       = c.state;
        player->maximumHitPoints = 150;
        popup->ShowPopup(RewardKind::hp_refill, 75, c.autoHide);
        EXPECT_EQ(Time::timeScale(), c.stops ? 0 : 1);
        // The auto-hide counts game time, which the popup itself stopped.
        RunFor(5);
        EXPECT_EQ(PopupShown(), !c.hidden);
        if (!PopupShown()) continue;
        // The popup's OK button.
        Ref<Button> ok;
        for (const auto& b : popup->popUp->GetComponentsInChildren<Button>(true))
            if (b->name() == "OK") ok = b;
        ASSERT_TRUE(ok);
        EXPECT_TRUE(ok->Press());
        EXPECT_FALSE(PopupShown());
        EXPECT_EQ(Time::timeScale(), 1);
    }
}

TEST_F(RewardPopupTest, TheRewardSoundPlaysOnlyWithSoundEffectsOn) {
    for (int soundfx : {1, 2, 0}) {
        Restart();
        StartMissionWithAds(Mission::k_JungleDay_Easy);
        PlayerPrefs::SetInt("soundfx", soundfx);
        AudioHistory::Clear();
        popup->ShowPopup(RewardKind::grenade_buy, 2, true);
        EXPECT_EQ(AudioHistory::Count("Sounds/Reward"), soundfx == 1 ? 1 : 0)
            << "soundfx " << soundfx;
    }
}

}  // namespace
