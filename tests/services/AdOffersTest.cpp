// The rewarded-offer buttons (labels, enabled state, the press) and the HUD offer slot of the
// shipped in-mission canvas (the pick from what the player lacks, the 15 s rotation, its
// standstill with no ad). Whether an ad is ready comes from the platform settings.

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "core/MissionDetails.h"
#include "engine/anim/Animator.h"
#include "engine/math/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "mission/HostageManager.h"
#include "tests/services/RewardedAdsFixture.h"

namespace {

// Drives single offer buttons built by hand and the offer slot of the mission's HUD through the
// same cycle: set whether an ad is ready or what the player lacks, run a frame, then read the
// state. Buttons and slot take up most changes in their next frame, while a press acts at once, so
// the number of frames between two steps is part of what a test checks. The ad setting, the random
// generator and the frame time are shared by the whole scene. Cases that must not inherit state
// begin with a restart and a new mission.
class AdOffersTest : public RewardedAdsTest {
  protected:
    // An offer button as the screens have it: its image, a label and an animated glow below.
    static Ref<AdButton> MakeButton(RewardKind kind, int quantity, bool hud = false,
                                    bool store = false) {
        auto obj                          = GameObject::Create("Offer");
        // The image starts opaque, so a disabled look has to come from the button itself.
        obj->AddComponent<Image>()->color = Color(0.2f, 0.4f, 0.6f, 1);
        obj->AddComponent<Button>();
        auto label = GameObject::Create("Label");
        label->transform()->SetParent(obj->transform());
        auto glow = GameObject::Create("Glow");
        glow->transform()->SetParent(obj->transform());
        glow->AddComponent<Image>();
        glow->AddComponent<Animator>();
        // The button joins an object that already has its image, its click target and the animated
        // child. Its fields are filled before the caller runs a frame, so the first frame works
        // with the final kind and quantity.
        auto button           = obj->AddComponent<AdButton>();
        button->rewardType    = kind;
        button->quantity      = quantity;
        button->quantityText  = label->AddComponent<Text>();
        button->isHUDButton   = hud;
        button->isStoreButton = store;
        return button;
    }

    static void AdReady(bool ready) {
        PlatformConfig::Set("ads.rewardedInterstitial.canShow", ready ? "true" : "false");
    }

    // Whether the button looks and reacts as enabled; a mix of the two is a failure.
    static ::testing::AssertionResult LooksEnabled(const Ref<AdButton>& b, bool on) {
        // Alpha is compared exactly: a half-faded image counts as neither enabled nor disabled.
        const float alpha = on ? 1.f : 0.f;
        if (b->enabled != on) return ::testing::AssertionFailure() << "enabled is " << b->enabled;
        if (b->GetComponent<Button>()->interactable != on)
            return ::testing::AssertionFailure() << "interactable differs";
        // Inactive children are included, so a hidden glow with the wrong alpha is found too.
        for (const auto& image : b->GetComponentsInChildren<Image>(true))
            if (image->color.a != alpha)
                return ::testing::AssertionFailure()
                       << "image on " << image->name() << " alpha " << image->color.a;
        // A button that has not found its animator fails here for both states.
        if (!b->animator || b->animator->enabled() != on)
            return ::testing::AssertionFailure() << "animator differs";
        return ::testing::AssertionSuccess();
    }

    // The kind of the HUD offer the slot shows, or none when the slot is empty.
    std::optional<RewardKind> Offered() const {
        // Stays empty when no offer object is active. Should two be active, the check below fails
        // and the later one is returned.
        std::optional<RewardKind> shown;
        for (const auto& obj : offers->adButtons)
            if (obj->activeSelf()) {
                EXPECT_FALSE(shown) << "one offer at a time";
                shown = obj->GetComponent<AdButton>()->rewardType;
            }
        return shown;
    }
};

TEST_F(AdOffersTest, TheLabelShowsTheAmountWithItsUnitAndFixedGrantsTheirOwnAmount) {
    struct Case {
        RewardKind  kind;
        int         quantity;
        const char* label;
    };
    // The last four kinds get quantities that differ from their label: 7 and 1000 both show +15, 7
    // and 0 both show +2. A label built from the quantity would fail there.
    const Case cases[] = {
        {RewardKind::additional_cash, 100, "+100%"}, {RewardKind::hp_refill, 25, "+25%"},
        {RewardKind::timer_refill, 30, "+30s"},      {RewardKind::ammo_refill, 25, "+25"},
        {RewardKind::grenade_buy, 2, "+2"},          {RewardKind::armor_equip, 1, "+1"},
        {RewardKind::low_currency_cash, 7, "+15"},   {RewardKind::IAP_cash, 1000, "+15"},
        {RewardKind::low_currency_medals, 7, "+2"},  {RewardKind::IAP_medals, 0, "+2"},
    };
    StartMissionWithAds(Mission::k_JungleDay_Easy);
    for (const Case& c : cases) {
        const std::string name = GameState::NameOf(c.kind) + " " + std::to_string(c.quantity);
        auto              b    = MakeButton(c.kind, c.quantity);
        Frames(1);
        EXPECT_EQ(b->quantityText->text, c.label) << name;
        EXPECT_TRUE(b->animator) << name << ": the glow's animator is found";
    }
}

TEST_F(AdOffersTest, AButtonEnablesItselfWhileItsOfferCanBeWatched) {
    struct Step {
        bool adReady;
        bool enabled;  // after the frame
    };
    struct Case {
        const char*           name;
        RewardKind            kind;
        bool                  hud, store, countdown;
        std::vector<Step>     steps;
        // The empty default keeps the call after the first step valid for cases that change
        // nothing in between.
        std::function<void()> between = [] {};  // after the first step
    };
    // The time offer needs a ready ad, a running countdown and no countdown reward granted yet.
    // HUD and store buttons stay enabled without an ad.
    const Case cases[] = {
        {"grenades",
         RewardKind::grenade_buy,
         false,
         false,
         false,
         {{true, true}, {false, false}, {true, true}}},
        {"time without a countdown",
         RewardKind::timer_refill,
         false,
         false,
         false,
         {{true, false}, {true, false}}},
        {"time during a countdown",
         RewardKind::timer_refill,
         false,
         false,
         true,
         {{false, false}, {true, true}}},
        {"time once a countdown reward was granted",
         RewardKind::timer_refill,
         false,
         false,
         true,
         {{true, true}, {true, false}},
         [] { AdButton::timerAdWatched = true; }},
        // Once it has been disabled it stays so, whatever the ads do.
        {"additional cash",
         RewardKind::additional_cash,
         false,
         false,
         false,
         {{true, true}, {false, false}, {true, false}, {true, false}}},
        {"a HUD button", RewardKind::hp_refill, true, false, false, {{false, true}, {true, true}}},
        {"a store button",
         RewardKind::low_currency_cash,
         false,
         true,
         false,
         {{false, true}, {true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartMissionWithAds(Mission::k_JungleDay_Easy);
        // An active hostage manager is what makes the mission count as having a countdown.
        if (c.countdown)
            GameObject::Create("Hostages")->AddComponent<HostageManager>()->activeInScene = true;
        auto b = MakeButton(c.kind, 10, c.hud, c.store);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // The setting comes before the frame because the button looks at it while the frame
            // runs.
            AdReady(c.steps[i].adReady);
            Frames(1);
            EXPECT_TRUE(LooksEnabled(b, c.steps[i].enabled)) << "step " << i + 1;
            if (i == 0) c.between();
        }
    }
}

TEST_F(AdOffersTest, APressAsksForTheAdOnlyWhenOneIsReadyAndTheButtonWaitsForTheNext) {
    struct Case {
        const char* name;
        bool        adReady;
        bool        hud;
        int         shows;
        bool        enabledAfter;  // in the frame of the press
    };
    const Case cases[] = {
        {"ready", true, false, 1, false},
        {"not ready", false, false, 0, false},
        {"ready, HUD button", true, true, 1, true},
        {"not ready, HUD button", false, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PlatformConfig::Set("ads.rewardedInterstitial.show", "open");
        StartMissionWithAds(Mission::k_JungleDay_Easy);
        auto b = MakeButton(RewardKind::grenade_buy, 3, c.hud);
        Frames(1);
        // No frame runs between this change and the press. The button still looks as the frame
        // before left it, so the press gets through even when the ad has just gone.
        AdReady(c.adReady);
        LogCapture log;
        // A button built by hand has no click handler, so the test connects the press to the ad
        // request.
        b->GetComponent<Button>()->onClick.AddListener([b] { b->WatchAd(); });
        EXPECT_TRUE(b->GetComponent<Button>()->Press());
        // The line is logged with and without an ad, which shows that the press reached the
        // request and the ad state decided the rest.
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [](const LogCapture::Line& l) { return l.text == "WatchAd"; }),
                  1);
        EXPECT_EQ(RewardedShows(), c.shows);
        EXPECT_EQ(b->enabled, c.enabledAfter);
        // The button hands its quantity of 3 to the reward only when the ad is shown; otherwise
        // the amount stays at 2.
        EXPECT_EQ(rewarded->grenadeAmountReward, c.shows ? 3 : 2);
    }

    // A press with no ad disables the button; the next frame with an ad enables it again.
    Restart();
    StartMissionWithAds(Mission::k_JungleDay_Easy);
    auto b = MakeButton(RewardKind::ammo_refill, 25);
    Frames(1);
    AdReady(false);
    b->WatchAd();
    // Checked without a frame in between, so it is the press itself that disables the button.
    EXPECT_TRUE(LooksEnabled(b, false));
    AdReady(true);
    Frames(1);
    EXPECT_TRUE(LooksEnabled(b, true));
}

TEST_F(AdOffersTest, TheHudSlotOffersWhatThePlayerLacksFirst) {
    struct Case {
        bool       ammo, time, health;
        RewardKind offered;
    };
    // Ammo and time both come before health. Ammo together with time is left out because that pair
    // is decided by a random draw.
    const Case cases[] = {
        {true, false, false, RewardKind::ammo_refill},
        {false, true, false, RewardKind::timer_refill},
        {false, false, true, RewardKind::hp_refill},
        {true, false, true, RewardKind::ammo_refill},
        {false, true, true, RewardKind::timer_refill},
    };
    StartMissionWithAds(Mission::k_JungleDay_Easy);
    GameObject::Create("Hostages")->AddComponent<HostageManager>()->activeInScene = true;
    for (const Case& c : cases) {
        const std::string name = std::string(c.ammo ? "ammo " : "") + (c.time ? "time " : "") +
                                 (c.health ? "health" : "");
        // One mission serves all the cases, so the marks of the case before are cleared by hand.
        // Clearing them picks nothing; the trigger calls below do.
        offers->ammoLow = offers->timeLow = offers->healthLow = false;
        if (c.health) offers->TriggerLowHealth();
        if (c.time) offers->TriggerLowTime();
        if (c.ammo) offers->TriggerLowAmmo();
        Frames(1);
        EXPECT_EQ(Offered(), c.offered) << name;
    }
    // Without a countdown the time trigger marks nothing, but still picks again.
    Restart();
    StartMissionWithAds(Mission::k_JungleDay_Easy);
    offers->TriggerLowAmmo();
    // With no countdown the time mark stays off, so ammo is the one thing lacking and the new pick
    // has to be ammo again.
    offers->TriggerLowTime();
    EXPECT_FALSE(offers->timeLow);
    Frames(1);
    EXPECT_EQ(Offered(), RewardKind::ammo_refill);
    offers->UnTriggerLowAmmo();
    Frames(1);
    // With nothing lacking the pick is random between two kinds, so either one is right.
    const auto idle = Offered();
    EXPECT_TRUE(idle == RewardKind::grenade_buy || idle == RewardKind::armor_buy);
}

TEST_F(AdOffersTest, RandomPicksAreDrawnAnewAtEveryTriggerCallAndRepeatWithTheSeed) {
    struct Case {
        const char*           name;
        std::function<void()> trigger;
        std::set<RewardKind>  kinds;  // every kind the draws reach
    };
    // The cases are built before their missions start, and each start brings a new slot. The
    // reference lets the triggers reach the current slot; a copy taken here would keep the old
    // one.
    Ref<AdButtonScheduling>& s       = offers;
    const Case               cases[] = {
                      {"ammo and time both low",
                       [&s] { s->TriggerLowAmmo(); },
                       {RewardKind::ammo_refill, RewardKind::timer_refill}},
                      {"nothing lacking",
                       [&s] { s->CalculateIndexForAdButtonChange(); },
                       {RewardKind::grenade_buy, RewardKind::armor_buy}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartMissionWithAds(Mission::k_JungleDay_Easy);
        GameObject::Create("Hostages")->AddComponent<HostageManager>()->activeInScene = true;
        // The time mark is set once and stays, so each ammo trigger of that case finds both marks
        // set.
        if (c.kinds.count(RewardKind::timer_refill)) offers->TriggerLowTime();
        std::vector<RewardKind> runs[2];
        for (auto& run : runs) {
            // Seeding again before the second run makes its 40 draws start from the same state as
            // the first.
            Random::InitState(77);
            for (int i = 0; i < 40; ++i) {
                c.trigger();
                Frames(1);
                run.push_back(*Offered());
            }
        }
        EXPECT_EQ(runs[0], runs[1]) << "the same seed gives the same picks";
        // Comparing whole sets checks both ways: each expected kind was drawn and no other kind
        // turned up.
        EXPECT_EQ(std::set<RewardKind>(runs[0].begin(), runs[0].end()), c.kinds);
    }
}

TEST_F(AdOffersTest, TheSlotRotatesEvery15SecondsOfGameTimeAndStandsStillWithoutAnAd) {
    StartMissionWithAds(Mission::k_JungleDay_Easy);
    // A quarter second is exact in binary, so the sums below have no rounding and the timer can be
    // compared with whole equality: 60 frames are exactly 15 s.
    Engine::SetFrameTime(0.25f);
    offers->timer = 0;
    // Exactly 15 s is not yet past the period; the next frame picks again.
    Frames(60);
    EXPECT_EQ(offers->timer, 15);
    // A new draw may give the same kind again, so the generator's state shows the pick where the
    // offer might not.
    const auto before = Random::GetState();
    Frames(1);
    // The timer restarts at zero; the quarter second past the period is not carried over.
    EXPECT_EQ(offers->timer, 0);
    EXPECT_NE(Random::GetState(), before) << "the pick drew again";
    ASSERT_TRUE(Offered());

    // No ad: the slot empties and the timer stands still; the ad back, both go on.
    Frames(8);
    AdReady(false);
    // These 20 frames are 5 s of game time, which would take a running timer from 2 to 7.
    Frames(20);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(offers->timer, 2);
    AdReady(true);
    Frames(1);
    EXPECT_TRUE(Offered());
    EXPECT_EQ(offers->timer, 2.25f);

    // The pause freezes game time, so the rotation waits too.
    Time::SetTimeScale(0);
    // Unpaused, 100 frames would be 25 s and bring a rotation.
    Frames(100);
    EXPECT_EQ(offers->timer, 2.25f);
    Time::SetTimeScale(1);

    // Rotations over a while offer both idle kinds.
    std::set<RewardKind> seen;
    for (int i = 0; i < 30; ++i) {
        // 61 frames are one full cycle. From 2.25 the timer reaches 15 after 51 frames, the 52nd
        // picks and resets it, and nine more bring it back to 2.25, so each round sees one pick.
        Frames(61);
        seen.insert(*Offered());
    }
    EXPECT_EQ(seen, (std::set<RewardKind>{RewardKind::grenade_buy, RewardKind::armor_buy}));
}

TEST_F(AdOffersTest, AHitBelowAThirdOffersHealthUntilALaterHitLeavesAThird) {
    StartMissionWithAds(Mission::k_JungleDay_Easy);
    Engine::SetFrameTime(0.25f);
    player->maximumHitPoints = 150;
    player->hitPoints        = 90;
    player->ApplyDamage(50, false);  // 40 left, below 49.5
    Frames(1);
    EXPECT_TRUE(offers->healthLow);
    EXPECT_EQ(Offered(), RewardKind::hp_refill);

    // Healing alone keeps the mark, also over a rotation.
    player->HealPlayer(110);
    // 61 frames of 0.25 s are 15.25 s, enough for the slot to pick again while the mark is still
    // set.
    Frames(61);
    EXPECT_EQ(player->hitPoints, 150);
    EXPECT_EQ(Offered(), RewardKind::hp_refill);

    // A hit that leaves at least a third clears it and the offer is picked again.
    player->ApplyDamage(10, false);
    Frames(1);
    EXPECT_FALSE(offers->healthLow);
    const auto idle = Offered();
    EXPECT_TRUE(idle == RewardKind::grenade_buy || idle == RewardKind::armor_buy);
}

TEST_F(AdOffersTest, TheShippedOffersAskForTheirAdsAndPayThroughTheSlot) {
    // The HUD's health offer, pressed once the play panel is up (1.5 s into the mission): its
    // share of the mission's health is healed.
    StartMissionWithAds(Mission::k_JungleDay_Easy);
    // Two seconds take the mission past the moment the play panel comes up; the press below relies
    // on that.
    RunFor(2);
    player->maximumHitPoints =
        static_cast<float>(MissionDetails::GetInstance().MissionAt(0)->playerHealth);
    player->hitPoints = 10;
    // Writing the hit points marks nothing, so a small hit is needed to have the low health
    // noticed.
    player->ApplyDamage(1, false);
    Frames(1);
    ASSERT_EQ(Offered(), RewardKind::hp_refill);
    Ref<GameObject> shown;
    for (const auto& obj : offers->adButtons)
        if (obj->activeSelf()) shown = obj;
    // Read after the hit, so the healing is measured from what the hit left.
    const float before = player->hitPoints;
    EXPECT_TRUE(shown->GetComponent<Button>()->Press());
    // The ad and its reward need some frames after the press before the health changes.
    Frames(6);
    const int quantity = shown->GetComponent<AdButton>()->quantity;
    // The share is cut to whole points: a quantity of 25 with a maximum of 150 would be 37.5 and
    // heal 37.
    EXPECT_EQ(player->hitPoints,
              before + static_cast<int>(quantity / 100.f * player->maximumHitPoints));
    EXPECT_TRUE(PopupShown());
}

}  // namespace
