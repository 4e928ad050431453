// Rewarded-ad rewards in a mission: what each kind delivers once its ad has earned, the line its
// popup names, and the answers that pay nothing (a skipped ad, one that fails to open, a second
// answer, an answer whose scene's ads layer has gone). Ads show and answer through the platform.

#include <functional>
#include <vector>

#include "core/MissionDetails.h"
#include "mission/BombManager.h"
#include "mission/HostageManager.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "tests/services/RewardedAdsFixture.h"

namespace {

// Plays rewarded ads in a started mission and looks at what the player ends up with. The usual
// path is Restart, platform settings, StartMissionWithAds, starting values, then Watch, after
// which prefs, stats, popup and log are compared. The first two tests cover what is delivered, the
// next two which answers count and for how much, and the last the cases where no ad can show. The
// helpers build what some rewards look for in the scene: a gun in the current slot or an active
// countdown.
class RewardDeliveryTest : public RewardedAdsTest {
  protected:
    // The catalogue's mission of that number (from 1).
    static Mission MissionNumber(int n) {
        // Mission 1 sits at index 0; a number outside the list makes at() throw.
        return MissionDetails::GetInstance().missionsList.at(static_cast<size_t>(n - 1))->enumValue;
    }

    // The gun in hand (slot GameState::currentWeapon) of a weapon holder that stays still.
    Ref<WeaponBehavior> GunInHand(int ammo, int maxAmmo, int magazine, int perClip) {
        auto holder = GameObject::Create("Weapons")->AddComponent<PlayerWeapons>();
        holder->SetEnabled(false);
        const auto slot = static_cast<size_t>(GameState::GetInstance().currentWeapon);
        // Ends the list at the current slot, which lets gunIs fetch the gun with back().
        holder->weaponOrder.resize(slot + 1);
        auto gunObject = GameObject::Create("Gun");
        gunObject->SetActive(false);
        auto gun                  = gunObject->AddComponent<WeaponBehavior>();
        gun->ammo                 = ammo;
        gun->maxAmmo              = maxAmmo;
        gun->bulletsLeft          = magazine;
        gun->bulletsPerClip       = perClip;
        holder->weaponOrder[slot] = gunObject;
        return gun;
    }

    // Adds one active countdown of the chosen kind; calling it for both kinds leaves both in the
    // scene.
    static void Countdown(bool hostages) {
        if (hostages)
            GameObject::Create("Hostages")->AddComponent<HostageManager>()->activeInScene = true;
        else
            GameObject::Create("Bombs")->AddComponent<BombManager>()->activeInScene = true;
    }
};

// The callbacks take the test as T, the class that TEST_F generates, because protected helpers
// such as GunInHand cannot be called here through a reference to the fixture class.
TEST_F(RewardDeliveryTest, EachKindDeliversItsRewardAndNamesItOnThePopup) {
    using T     = std::remove_pointer_t<decltype(this)>;
    using Check = std::function<void(T&, const std::string& name)>;
    struct Case {
        const char* name;
        int         mission;  // catalogue number
        RewardKind  kind;
        // Not always what is paid: the cash rows ask for 999 and 1 and get 15 both times, and the
        // medal rows get 2.
        int         amount;  // as the offer asks
        Check       arrange;
        Check       check;
        const char* line;  // on the popup; nullptr: no popup
    };
    // Pairs with prefStart on the same key, which stores 1 first. Starting above 0 shows that the
    // reward adds to the pref and does not replace it.
    const auto prefRaised = [](const char* key, int by) {
        return [key, by](T&, const std::string& name) {
            EXPECT_EQ(PlayerPrefs::GetInt(key, 0), 1 + by) << name;
        };
    };
    const auto prefStart = [](const char* key) {
        return [key](T&, const std::string&) { PlayerPrefs::SetInt(key, 1); };
    };
    // The percentage is taken of the mission's playerHealth, not of the player's maximum, so both
    // are set. 50 % of 150 is 75 points: 40 becomes 115, while 100 would become 175 and stops at
    // 150. Against a maximum of 200 the 75 points are 37.5 %, shown as 38. Index 0 is mission 1,
    // which the health rows start.
    const auto health = [](float max, float before) {
        return [max, before](T& t, const std::string&) {
            MissionDetails::GetInstance().missionsList.at(0)->playerHealth = 150;
            t.player->maximumHitPoints                                     = max;
            t.player->hitPoints                                            = before;
        };
    };
    const auto healthIs = [](float after) {
        return [after](T& t, const std::string& name) {
            EXPECT_EQ(t.player->hitPoints, after) << name;
        };
    };
    // The gun is kept by the case's own check through the fixture's objects.
    const auto gun = [](int ammo, int magazine) {
        // The reserve may reach 90 and a full magazine holds 30. Adding 25 to 80 would make 105
        // and stops at 90, and the empty magazine ends full as well; adding 25 to 50 gives 75.
        return [ammo, magazine](T& t, const std::string&) { t.GunInHand(ammo, 90, magazine, 30); };
    };
    const auto gunIs = [](int ammo, int magazine) {
        return [ammo, magazine](T&, const std::string& name) {
            Ref<PlayerWeapons> holder = FindObjectOfType<PlayerWeapons>();
            // A failed ASSERT leaves this callback and not the whole test.
            ASSERT_TRUE(holder) << name;
            auto gun = holder->weaponOrder.back()->GetComponent<WeaponBehavior>();
            EXPECT_EQ(gun->ammo, ammo) << name;
            EXPECT_EQ(gun->bulletsLeft, magazine) << name;
        };
    };
    const auto countdown = [](bool hostages) {
        return [hostages](T&, const std::string&) { Countdown(hostages); };
    };
    const auto timerGranted = [](bool granted) {
        return [granted](T&, const std::string& name) {
            EXPECT_EQ(AdButton::timerAdWatched, granted) << name;
        };
    };
    // The table counts from level 1, so level 3 takes 75. Half of that is 37.5 and pays 37, moving
    // the success screen from 75 to 112. Levels 4 and 0 have no entry among the three and pay
    // nothing.
    const auto cashTable = [](int currentLevel, int startCash) {
        return [currentLevel, startCash](T& t, const std::string&) {
            t.stats->missionCashOnSuccess = {65, 70, 75};
            t.stats->totalCash            = 100;
            t.screens->randomCash         = startCash;
            PlayerPrefs::SetInt("currentLevel", currentLevel);
        };
    };
    const auto cashPaid = [](int paid, int successScreen) {
        return [paid, successScreen](T& t, const std::string& name) {
            EXPECT_EQ(t.stats->totalCash, 100 + paid) << name;
            EXPECT_EQ(t.screens->randomCash, successScreen) << name;
            ASSERT_TRUE(t.screens->totalCahsOnSuccessText) << name;
            if (paid == 0) return;
            EXPECT_EQ(PlayerPrefs::GetInt("StatstotalCash", 0), 100 + paid) << name;
            EXPECT_EQ(t.screens->totalCahsOnSuccessText->text, std::to_string(successScreen))
                << name;
        };
    };
    // Measures from the 100 cash and 10 medals of startBalances, so the two belong together.
    // Checking both currencies also catches a reward paid in the wrong one.
    const auto balances = [](int cash, int medals) {
        return [cash, medals](T& t, const std::string& name) {
            EXPECT_EQ(t.stats->totalCash - 100, cash) << name;
            EXPECT_EQ(t.stats->totalMedals - 10, medals) << name;
        };
    };
    const auto startBalances = [](T& t, const std::string&) {
        t.stats->totalCash   = 100;
        t.stats->totalMedals = 10;
    };
    const Check nothing = [](T&, const std::string&) {};

    const Case cases[] = {
        {"armour", 1, RewardKind::armor_buy, 3, prefStart("HasArmor"), prefRaised("HasArmor", 3),
         "Armor +3"},
        {"grenades", 1, RewardKind::grenade_buy, 2, prefStart("Grenades"),
         prefRaised("Grenades", 2), "Grenade +2"},
        // 50 % of a 150-point mission is 75 points, shown as 50 % of the player's 150.
        {"health", 1, RewardKind::hp_refill, 50, health(150, 40), healthIs(115), "Health +50%"},
        {"health never above the maximum", 1, RewardKind::hp_refill, 50, health(150, 100),
         healthIs(150), "Health +50%"},
        {"health, 75 points of a 200 maximum", 1, RewardKind::hp_refill, 50, health(200, 40),
         healthIs(115), "Health +38%"},
        {"ammo, all full", 1, RewardKind::ammo_refill, 25, gun(90, 30), gunIs(90, 30), "Ammo +25"},
        {"ammo, empty magazine and 10 short", 1, RewardKind::ammo_refill, 25, gun(80, 0),
         gunIs(90, 30), "Ammo +25"},
        {"ammo, full magazine and 40 short", 1, RewardKind::ammo_refill, 25, gun(50, 30),
         gunIs(75, 30), "Ammo +25"},
        {"ammo with no gun in hand", 1, RewardKind::ammo_refill, 25, nothing, nothing, "Ammo +25"},
        {"time on the hostages' countdown", 1, RewardKind::timer_refill, 30, countdown(true),
         timerGranted(true), "Time +30"},
        {"time on the bombs' countdown", 1, RewardKind::timer_refill, 30, countdown(false),
         timerGranted(true), "Time +30"},
        {"time without a countdown", 1, RewardKind::timer_refill, 30, nothing, timerGranted(false),
         nullptr},
        {"cash", 1, RewardKind::IAP_cash, 999, startBalances, balances(15, 0), "Cash +15"},
        {"low-currency cash", 1, RewardKind::low_currency_cash, 1, startBalances, balances(15, 0),
         "Cash +15"},
        {"medals", 1, RewardKind::IAP_medals, 999, startBalances, balances(0, 2), "Medals +2"},
        {"low-currency medals", 1, RewardKind::low_currency_medals, 1, startBalances,
         balances(0, 2), "Medals +2"},
        {"additional cash 100 % on mission 3", 3, RewardKind::additional_cash, 100,
         cashTable(3, 75), cashPaid(75, 150), "Cash +75"},
        {"additional cash 50 % truncates", 3, RewardKind::additional_cash, 50, cashTable(3, 75),
         cashPaid(37, 112), "Cash +37"},
        {"additional cash beyond the table", 3, RewardKind::additional_cash, 100, cashTable(4, 75),
         cashPaid(0, 75), nullptr},
        {"additional cash at level 0", 3, RewardKind::additional_cash, 100, cashTable(0, 75),
         cashPaid(0, 75), nullptr},
        {"armour equipped", 1, RewardKind::armor_equip, 2, prefStart("HasArmor"),
         [](T& t, const std::string& name) {
             EXPECT_EQ(PlayerPrefs::GetInt("HasArmor", 0), 2) << name << ": 1 + 2, one worn";
             EXPECT_EQ(t.player->isArmor, 1) << name;
         },
         nullptr},
        {"mission unlock outside the menu", 1, RewardKind::mission_unlock, 0, nothing, nothing,
         nullptr},
        {"cash multiplier", 1, RewardKind::cash_multiplier, 2, startBalances, balances(0, 0),
         nullptr},
        {"autofire", 1, RewardKind::autofire_enable, 1, startBalances, balances(0, 0), nullptr},
        {"none", 1, RewardKind::none, 1, startBalances, balances(0, 0), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The flag is static; a value left by an earlier timer row could make the row without a
        // countdown fail.
        AdButton::timerAdWatched = false;
        StartMissionWithAds(MissionNumber(c.mission));
        ASSERT_TRUE(rewarded->KorvaRewardedAdAvailable("rewardedVideo"));
        c.arrange(*this, c.name);
        LogCapture log;
        Watch(c.kind, c.amount);
        // Holds for kinds that pay nothing too: the ad still shows and counts as watched, and just
        // the payout is absent.
        EXPECT_EQ(RewardedShows(), 1);
        EXPECT_EQ(log.Count("Reward given, user watched ad fully"), 2) << "pacing and delivery";
        EXPECT_EQ(rewarded->lastIncentive, c.kind);
        c.check(*this, c.name);
        // A popup is no proof of delivery: ammo with no gun in hand gets one, while equipped
        // armour is delivered without.
        EXPECT_EQ(PopupShown(), c.line != nullptr);
        if (c.line) {
            EXPECT_EQ(PopupLine(), c.line);
            EXPECT_EQ(Time::timeScale(), 0) << "the popup stops the mission until it is closed";
        } else {
            EXPECT_EQ(Time::timeScale(), 1);
        }
    }
}

// The bombs are created first, so the hostages' countdown does not win by creation order. The two
// counts show the 20 s going to one countdown and not to both.
TEST_F(RewardDeliveryTest, TheHostagesCountdownTakesTheTimeBeforeTheBombs) {
    StartMissionWithAds(MissionNumber(1));
    Countdown(false);
    Countdown(true);
    LogCapture log;
    Watch(RewardKind::timer_refill, 20);
    EXPECT_EQ(log.Count("+20 s on the hostage countdown"), 1);
    EXPECT_EQ(log.Count("+20 s on the bomb countdown"), 0);
}

TEST_F(RewardDeliveryTest, AnAdNotWatchedToItsEndOrAnsweredAgainPaysNothingMore) {
    struct Case {
        const char*           name;
        const char*           show;   // the platform's outcome of the shown ad
        std::function<void()> after;  // once the ad has answered
        // The total over the first answer and whatever the after step does, so 3 and not 6 where
        // an earned ad answers twice.
        int                   paid;
    };
    // References to the fixture's members, not copies: the table is built before the loop starts a
    // mission, and a lambda holding a copy would miss the objects that the row's mission uses.
    Ref<ServerManager>& s       = server;
    Ref<AdsManagerWG>&  r       = rewarded;
    const Case          cases[] = {
                 {"skipped", "close", [] {}, 0},
                 {"failed to open", "fail", [] {}, 0},
                 {"earned", "earn", [] {}, 3},
                 {"earned, answered again by the pacing layer", "earn", [&s] { s->OnVideoClosed2(true); },
                  3},
                 {"earned, answered again directly", "earn", [&r] { r->OnVideoClosed(true); }, 3},
                 {"skipped, then a late earned answer", "close", [&s] { s->OnVideoClosed2(true); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PlatformConfig::Set("ads.rewardedInterstitial.show", c.show);
        StartMissionWithAds(MissionNumber(1));
        PlayerPrefs::SetInt("Grenades", 1);
        LogCapture log;
        Watch(RewardKind::grenade_buy, 3);
        c.after();
        // Leaves time for a repeated answer to pay or open a popup late, so that the checks would
        // catch it.
        Frames(2);
        EXPECT_EQ(PlayerPrefs::GetInt("Grenades", 0), 1 + c.paid);
        EXPECT_EQ(PopupShown(), c.paid > 0);
        // Works in both directions: a row that earned must not log the failure even when it is
        // answered again.
        EXPECT_EQ(log.Count("Reward failed, user didnt watched ad fully") > 0, c.paid == 0);
    }
}

// Covers an ad still unanswered when something else happens: first a second offer, then the loss
// of the ads layer. The value open keeps the ad pending, and earn answers it while the frames run.
TEST_F(RewardDeliveryTest, AnAnswerPaysWhatItsOwnRequestAskedForAndOnlyWhileItsSceneLasts) {
    // While the ad of 3 grenades is open, another offer of 5 finds no ad ready: the earned
    // answer pays the 3 of its own request.
    PlatformConfig::Set("ads.rewardedInterstitial.show", "open");
    StartMissionWithAds(MissionNumber(1));
    PlayerPrefs::SetInt("Grenades", 1);
    Watch(RewardKind::grenade_buy, 3);
    // Paying by the latest offer would leave 1 + 5 = 6 grenades; the expected 4 shows that the
    // first request kept its own 3.
    rewarded->KorvaShowRewardedAd(RewardKind::grenade_buy, "rewardedVideo", 5);
    EXPECT_EQ(RewardedShows(), 1);
    PlatformConfig::Set("ads.rewardedInterstitial.show", "earn");
    Frames(6);
    EXPECT_EQ(PlayerPrefs::GetInt("Grenades", 0), 4);
    EXPECT_EQ(PopupLine(), "Grenade +3");

    // An ad whose scene's ads layer has gone by the time it earns pays nothing.
    Restart();
    // The first half ended on earn, with which the ad would answer during Watch, before its layer
    // can be destroyed.
    PlatformConfig::Set("ads.rewardedInterstitial.show", "open");
    StartMissionWithAds(MissionNumber(1));
    PlayerPrefs::SetInt("Grenades", 1);
    Watch(RewardKind::grenade_buy, 3);
    Destroy(rewarded->gameObject());
    Frames(1);
    // Opened after the layer is destroyed, so the message counted below belongs to the late
    // answer.
    LogCapture log;
    PlatformConfig::Set("ads.rewardedInterstitial.show", "earn");
    Frames(6);
    EXPECT_EQ(PlayerPrefs::GetInt("Grenades", 0), 1);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(log.Count("after its scene's ads layer had gone"), 1);
}

// Each row calls Watch although no ad is available and expects no show, no grenades and no popup.
// The rows differ in the pending amount: with allAds the offer's 7 replaces the 2, with noAds the
// 2 stays.
TEST_F(RewardDeliveryTest, WithoutAReadyAdOrWithNoAdsNoOfferIsAvailableAndNoneShows) {
    struct Case {
        const char*              name;
        const char*              key;  // platform setting, or nullptr
        const char*              value;
        AdsManagerWG::AdSettings settings;
    };
    using S            = AdsManagerWG::AdSettings;
    const Case cases[] = {
        {"no ad loaded", "ads.rewardedInterstitial.load", "error", S::allAds},
        {"the ad cannot show", "ads.rewardedInterstitial.canShow", "false", S::allAds},
        {"no ads", nullptr, nullptr, S::noAds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Comes before the mission, because an ad is normally ready once StartMissionWithAds
        // returns, as the first test requires.
        if (c.key) PlatformConfig::Set(c.key, c.value);
        StartMissionWithAds(MissionNumber(1));
        rewarded->adSettings = c.settings;
        PlayerPrefs::SetInt("Grenades", 1);
        // Differs from the offer's 7, so the last check can tell a kept amount from a replaced
        // one.
        rewarded->grenadeAmountReward = 2;
        EXPECT_FALSE(rewarded->KorvaRewardedAdAvailable("rewardedVideo"));
        Watch(RewardKind::grenade_buy, 7);
        EXPECT_EQ(RewardedShows(), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("Grenades", 0), 1);
        EXPECT_FALSE(PopupShown());
        // noAds keeps even the pending amount; otherwise the offer's amount waits for an ad.
        EXPECT_EQ(rewarded->grenadeAmountReward, c.settings == S::noAds ? 2 : 7);
    }
}

}  // namespace
