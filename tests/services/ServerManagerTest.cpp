// The service object's start-up and the remote key table: what each key keeps when absent and
// when set, the rate block and the delay swap, the SDK switch against the start-up order, the
// origins of a fetch, failed start-ups and later copies.

#include <fmt/format.h>

#include <functional>
#include <map>
#include <vector>

#include "engine/render/Screen.h"
#include "services/Ratequill.h"
#include "services/RatequillPrefabScript.h"
#include "tests/services/ServicesFixture.h"

namespace {

using SM = ServerManager;

// The cases share one pattern: Restart for a clean engine and the values before any configuration,
// then platform settings, a service object and some frames before the checks. Much of what is
// checked lives in static fields of ServerManager, so a case without its own Restart would begin
// with what the previous one left. Settings and changes to the object's fields have to be in place
// before the first frame.
class ServerManagerTest : public ServicesTest {
  protected:
    // A service object of its own (no rate template), run until its configuration is applied.
    Ref<ServerManager> StartAlone(const std::map<std::string, std::string>& remote = {}) {
        // The values go in before the object exists, so they are there whenever the start-up fetch
        // runs. An empty map adds nothing, but a setting the caller made beforehand still counts,
        // as in the cases on the origin of the fetch.
        for (const auto& [key, value] : remote)
            PlatformConfig::Set("remoteConfig.values." + key, value);
        Ref<ServerManager> s = GameObject::Create("ServerManager")->AddComponent<ServerManager>();
        // Six frames of 0.25 s, 1.5 s of game time, cover the start-up and the fetch, so callers
        // can check at once.
        Frames(6);
        return s;
    }
};

// Starts twice per key, first without it and then with it set, so a row fails both when a default
// changes and when the key is no longer read. The present value therefore has to differ from the
// absent one.
TEST_F(ServerManagerTest, EachKeyKeepsItsDefaultWhenAbsentAndItsValueWhenSet) {
    struct Case {
        const char*                  key;
        const char*                  value;
        // A function, because the value exists only after the start: when the table is built,
        // SM::instance is not yet the object the case will create, and each Restart replaces it.
        std::function<std::string()> kept;
        const char*                  absent;
        const char*                  present;
    };
    // Turns bools and numbers into text so that one table can hold them all: 7.5 becomes "7.5" and
    // a bool "true" or "false".
    const auto text    = [](auto v) { return fmt::format("{}", v); };
    const Case cases[] = {
        {"disableAdmobCompletely", "true", [&] { return text(SM::disableAdmobCompletely); },
         "false", "true"},
        {"TimeBetweenInterstitialAds", "5", [&] { return text(SM::TimeBetweenInterstitialAds); },
         "50", "5"},
        {"TimeBetweenRewardedAds", "7.5", [&] { return text(SM::TimeBetweenRewardedAds); }, "2",
         "7.5"},
        {"TimeBetweenInterstitialRewardedAds", "9",
         [&] { return text(SM::TimeBetweenInterstitialRewardedAds); }, "2", "9"},
        {"TurnOffAdmobRewardVideo", "true", [&] { return text(SM::TurnOffAdmobRewardVideo); },
         "false", "true"},
        {"ForceFirstInterstitial", "true", [&] { return text(SM::ForceFirstInterstitial); },
         "false", "true"},
        {"customRateStarBased", "true", [&] { return text(SM::customRateStarBased); }, "false",
         "true"},
        {"alternateCustomRate", "false", [&] { return text(SM::instance->alternateCustomRate); },
         "true", "false"},
        {"shouldReverseNativeCustomPopup", "false",
         [&] { return text(SM::instance->shouldReverseNativeCustomPopup); }, "true", "false"},
        {"allowRateChanges", "true", [&] { return text(SM::allowRateChanges); }, "false", "true"},
        {"rateUiLink", "https://example.org/rate", [&] { return SM::rateUiLink; },
         "market://details?id={0}", "https://example.org/rate"},
        {"customRateDesc", "Rate us{newline}now{newline}", [&] { return SM::customRateDesc; },
         "Let us know what you think \n <b><color=red>It only takes a second !!</color></b>",
         "Rate us\nnow\n"},
        {"closeRateButtonTime", "3.5", [&] { return text(SM::closeRateButtonTime); }, "0", "3.5"},
        // With the reverse switch on, the custom popup's delay becomes the native review's.
        {"showCustomRateAfter", "30", [&] { return text(SM::showRateAfterMinutes); }, "1400", "30"},
        {"nextCustomRateDaysAfter", "2", [&] { return text(SM::nextCustomRateDaysAfter); }, "1",
         "2"},
        {"EnableInterstitialAds", "false",
         [&] { return text(SM::instance->EnableInterstitialAds); }, "true", "false"},
        {"EnableRewardAds", "false", [&] { return text(SM::instance->EnableRewardAds); }, "true",
         "false"},
        {"EnableRewardInterstitialAds", "false",
         [&] { return text(SM::instance->EnableRewardInterstitialAds); }, "true", "false"},
    };
    for (const Case& c : cases) {
        Restart();
        StartAlone();
        EXPECT_EQ(c.kept(), c.absent) << c.key << " absent";
        // This Restart is needed because a second service object in the same run fetches nothing,
        // and the value would stay at its default.
        Restart();
        StartAlone({{c.key, c.value}});
        // For customRateDesc the stored text differs from the one sent: each {newline} becomes a
        // line break, at the end too.
        EXPECT_EQ(c.kept(), c.present) << c.key << " = " << c.value;
    }
}

// Before the swap the delays are 8 minutes for the native review and 1400 for the custom popup;
// with the reverse switch on they are exchanged after the keys are read. So showRateAfterMinutes =
// 20 ends up in showCustomRateAfter, giving 1400 and 20, while with the switch off it stays where
// it was, giving 20 and 1400.
TEST_F(ServerManagerTest, RateKeysNeedAllowRateChangesAndTheDelaysSwapBackToFront) {
    struct Case {
        const char*                        name;
        std::map<std::string, std::string> remote;
        float                              native;  // showRateAfterMinutes after the swap
        float                              custom;  // showCustomRateAfter
        bool                               winOnly;
        const char*                        title;
        int                                minSessions;
        // One run with allowRateChanges off and two with it on, whether or not the rate keys
        // themselves are set.
        int                                configured;  // runs of the rate object's set-up
    };
    const std::map<std::string, std::string> rateKeys = {
        {"showRateAfterMinutes", "20"},     {"showRateOnWinOnly", "true"},
        {"rateTitle", "Rate the game"},     {"rateDesc", "Please"},
        {"MinSessionCountNativeRate", "5"},
    };
    // insert leaves an existing key alone, so a case's own entry wins over the same key in
    // rateKeys.
    auto with = [&](std::map<std::string, std::string> extra) {
        extra.insert(rateKeys.begin(), rateKeys.end());
        return extra;
    };
    const Case cases[] = {
        {"defaults: native 1400 min, custom 8 min", {}, 1400, 8, false, "Loving the game?", 3, 1},
        {"rate keys ignored while off", rateKeys, 1400, 8, false, "Loving the game?", 3, 1},
        {"rate keys read when on", with({{"allowRateChanges", "true"}}), 1400, 20, true,
         "Rate the game", 5, 2},
        {"on without the keys",
         {{"allowRateChanges", "true"}},
         1400,
         8,
         false,
         "Loving the game?",
         3,
         2},
        {"no swap with the reverse switch off",
         with({{"allowRateChanges", "true"}, {"shouldReverseNativeCustomPopup", "false"}}), 20,
         1400, true, "Rate the game", 5, 2},
    };
    for (const Case& c : cases) {
        Restart();
        for (const auto& [key, value] : c.remote)
            PlatformConfig::Set("remoteConfig.values." + key, value);
        // Made anew for each case and before the service object, so the count of set-up runs
        // covers this start alone.
        LogCapture log;
        server = MakeServerManager();  // the shipped one: 3 sessions, the rate template
        Frames(6);
        EXPECT_EQ(SM::showRateAfterMinutes, c.native) << c.name;
        EXPECT_EQ(SM::showCustomRateAfter, c.custom) << c.name;
        EXPECT_EQ(SM::showRateOnWinOnly, c.winOnly) << c.name;
        EXPECT_EQ(SM::rateTitle, c.title) << c.name;
        EXPECT_EQ(server->MinSessionCountNativeRate, c.minSessions) << c.name;
        EXPECT_EQ(log.Count("rate conditions configured"), c.configured) << c.name;
        // The last set-up saw the swapped delays, in single-precision whole seconds.
        const std::map<float, int> seconds    = {{8, 481}, {20, 1200}, {1400, 84000}};
        // The expected seconds are looked up with at(), which throws for a delay that is not
        // listed, so a new case with another delay needs an entry. They are written out because
        // minutes times 60 does not always match: 8 minutes give 481, not 480.
        const auto&                conditions = Tindlewick::Ratequill::Instance().Conditions;
        // A failed ASSERT leaves the whole test and skips the remaining cases; it is used here
        // because the next lines go through this pointer.
        ASSERT_TRUE(conditions) << c.name;
        EXPECT_EQ(conditions->DelayAfterInstallInSeconds, seconds.at(c.native)) << c.name;
        EXPECT_EQ(conditions->DelayAfterLaunchInSeconds, seconds.at(c.custom)) << c.name;
        ASSERT_TRUE(RatequillPrefabScript::Instance) << c.name;
        EXPECT_EQ(RatequillPrefabScript::Instance->name(), "RatequillPrefab") << c.name;
        // There is still one object after two set-up runs: the second must not leave another copy
        // in the scene.
        EXPECT_EQ(FindObjectsOfType<RatequillPrefabScript>().size(), 1u) << c.name;
    }
}

// The SDK starts if it does not wait for the configuration, or if the configuration does not
// disable it. With loadBeforeServer and disable both true it still starts, because the key arrives
// too late; only waiting together with disable keeps it off.
TEST_F(ServerManagerTest, DisablingAdsCompletelyWorksOnlyWhenTheSdkWaitsForTheConfiguration) {
    struct Case {
        bool loadBeforeServer;
        bool disable;
        bool started;
    };
    const Case cases[] = {
        {true, false, true}, {true, true, true}, {false, false, true}, {false, true, false}};
    for (const Case& c : cases) {
        Restart();
        PlatformConfig::Set("remoteConfig.values.disableAdmobCompletely",
                            c.disable ? "true" : "false");
        server                         = MakeServerManager();
        // Has to change before the first frame, while the start-up has not yet settled its order.
        server->LoadAdmobBeforeServerM = c.loadBeforeServer;
        ads                            = MakeAdsController();
        Frames(10);
        const std::string name = fmt::format("before {} disable {}", c.loadBeforeServer, c.disable);
        EXPECT_EQ(MobileAds::CountCalls("Initialize"), c.started ? 1 : 0) << name;
        EXPECT_EQ(server->isAdmobInitialised, c.started) << name;
        // A start loads one ad of each format without being asked; with the SDK kept off there is
        // no load at all.
        for (AdFormat f :
             {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial})
            EXPECT_EQ(Loads(f), c.started ? 1 : 0) << name << " " << AdFormatName(f);
        // Concerns the one case that waits and still starts. The order numbers come from two
        // separate call lists and are compared with each other, so they have to count through
        // both.
        if (!c.loadBeforeServer && c.started) {
            // The deferred start comes after the configuration was applied.
            std::uint64_t fetch = 0, init = 0;
            for (const auto& call : RemoteConfig::Calls())
                if (call.kind == "FetchConfigs") fetch = call.order;
            for (const auto& call : MobileAds::Calls())
                if (call.kind == "Initialize") init = call.order;
            EXPECT_LT(fetch, init) << name;
        }
    }
}

// The gap in force tells the origins apart: 5 comes from the server or the cache, 50 from the
// built-in default. An offline start still ends with RemoteChecked true, so that flag says the
// fetch was answered, not that it brought new values.
TEST_F(ServerManagerTest, TheOriginOfTheFetchIsLoggedAndCachedValuesAnswerAnOfflineStart) {
    struct Case {
        const char* name;
        bool        earlierOnlineRun;  // leaves the cache
        bool        online;
        const char* status;
        const char* line;
        float       gap;  // TimeBetweenInterstitialAds in force
    };
    const Case cases[] = {
        {"online", false, true, "configResponse.status Success",
         "<color=red>New settings loaded this session; update values accordingly.</color>", 5},
        {"offline after an online run", true, false, "configResponse.status Failed",
         "<color=red>No settings loaded this session; using cached values from a previous "
         "session.</color>",
         5},
        {"offline, never online", false, false, "configResponse.status Failed",
         "<color=red>No settings loaded this session; using default values.</color>", 50},
    };
    for (const Case& c : cases) {
        // The cache file outlives a Restart, which the second case relies on. Removing it for each
        // case keeps the third from finding the 5 cached earlier.
        std::filesystem::remove(RemoteConfig::CacheFile());
        if (c.earlierOnlineRun) {
            Restart();
            StartAlone({{"TimeBetweenInterstitialAds", "5"}});
        }
        // Drops the platform settings of the earlier run, so an offline 5 can come only from the
        // cache.
        Restart();
        if (c.online) PlatformConfig::Set("remoteConfig.values.TimeBetweenInterstitialAds", "5");
        if (!c.online) PlatformConfig::Set("device.reachability", "none");
        // Begins after the earlier online run, whose time.RTime line would otherwise count against
        // the offline start.
        LogCapture log;
        StartAlone();
        EXPECT_EQ(log.Count(c.status), 1) << c.name;
        EXPECT_EQ(log.Count(c.line), 1) << c.name;
        EXPECT_EQ(log.Count("time.RTime "), c.online ? 1 : 0) << c.name;
        EXPECT_EQ(SM::TimeBetweenInterstitialAds, c.gap) << c.name;
        // Offline the services are not started, but the fetch is still asked for.
        EXPECT_EQ(RemoteConfig::CountCalls("Initialize"), c.online ? 2 : 0) << c.name;
        EXPECT_EQ(RemoteConfig::CountCalls("FetchConfigs"), 1) << c.name;
        EXPECT_TRUE(SM::RemoteChecked) << c.name;
    }
}

// A failure at either step ends the start-up before the fetch, so nothing is applied: the remote 5
// does not replace 50, and the rate object is not made. The Initialize calls tell the steps apart:
// one when the first call fails, two when the start gets as far as signing in.
TEST_F(ServerManagerTest, AFailedStartUpFetchesNothingAndKeepsTheValuesOfTheRunStart) {
    const struct {
        const char* name;
        const char* key;
        int         initializes;
    } cases[] = {{"initialisation fails", "remoteConfig.init", 1},
                 {"sign-in fails", "remoteConfig.signIn", 2}};
    for (const auto& c : cases) {
        Restart();
        PlatformConfig::Set(c.key, "fail");
        PlatformConfig::Set("remoteConfig.values.TimeBetweenInterstitialAds", "5");
        LogCapture log;
        server                         = MakeServerManager();
        server->LoadAdmobBeforeServerM = false;
        ads                            = MakeAdsController();
        Frames(10);
        EXPECT_EQ(log.Count("ServerManager: the remote configuration did not start"), 1) << c.name;
        EXPECT_EQ(RemoteConfig::CountCalls("Initialize"), c.initializes) << c.name;
        EXPECT_EQ(RemoteConfig::CountCalls("FetchConfigs"), 0) << c.name;
        EXPECT_FALSE(SM::RemoteChecked) << c.name;
        EXPECT_EQ(SM::TimeBetweenInterstitialAds, 50) << c.name;
        // An applied configuration without this key would have left 2, so the 0 shows that not
        // even the defaults for absent keys were applied.
        EXPECT_EQ(SM::TimeBetweenRewardedAds, 0) << c.name << ": the value before any fetch";
        EXPECT_FALSE(RatequillPrefabScript::Instance) << c.name;
        EXPECT_EQ(MobileAds::CountCalls("Initialize"), 0) << c.name << ": the SDK waits forever";
    }
}

// A copy's fate depends on when it is made. After the first one's request it stays as an idle
// object; made before the request, it removes itself together with its game object. Either way the
// first copy remains the instance and one fetch is asked for.
TEST_F(ServerManagerTest, OnlyTheFirstCopyStartsTheServices) {
    LogCapture         log;
    Ref<ServerManager> first  = StartAlone();
    Ref<GameObject>    second = GameObject::Create("Later copy");
    second->AddComponent<ServerManager>();
    Frames(6);
    EXPECT_EQ(SM::instance, first);
    EXPECT_TRUE(second) << "after the request a copy is left alone";
    EXPECT_EQ(RemoteConfig::CountCalls("FetchConfigs"), 1);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);

    // Two copies made before the request: the second removes itself and starts nothing.
    Restart();
    Ref<ServerManager> one = GameObject::Create("One")->AddComponent<ServerManager>();
    // Kept as a reference to the game object, which turns false once the engine has destroyed it;
    // the check below reads just that.
    Ref<GameObject>    two = GameObject::Create("Two");
    two->AddComponent<ServerManager>();
    Frames(6);
    EXPECT_EQ(SM::instance, one);
    EXPECT_FALSE(two);
    // One start makes two Initialize calls, as in the online case above, so a second starting copy
    // would raise this number.
    EXPECT_EQ(RemoteConfig::CountCalls("Initialize"), 2);
    EXPECT_EQ(RemoteConfig::CountCalls("FetchConfigs"), 1);
    EXPECT_EQ(log.Count("configResponse.status"), 2) << "once per run";
}

// Changes static fields in one run and checks that the next begins without those changes. The
// rewarded gap returns to 0, the value before any fetch, and not to the 2 that an absent key
// gives.
TEST_F(ServerManagerTest, TheRunStartsFromTheValuesBeforeAnyConfiguration) {
    StartAlone({{"TimeBetweenRewardedAds", "9"}, {"customRateDesc", "x"}});
    SM::timeInterstitial = 12;
    // No service object is made after this, so the checks see what a run starts with.
    Restart();
    EXPECT_EQ(SM::TimeBetweenRewardedAds, 0);
    EXPECT_EQ(SM::TimeBetweenInterstitialRewardedAds, 0);
    EXPECT_EQ(SM::timeInterstitial, 0);
    EXPECT_FALSE(SM::RemoteChecked);
    EXPECT_EQ(SM::rateUiLink, SM::AndroidRatingURI);
    EXPECT_EQ(SM::customRateDesc,
              "Let us know what you think \n <b><color=red>It only takes a second !!</color></b>");
    EXPECT_FALSE(SM::instance);
}

// There is one part more than there are commas, and empty parts are kept: "x,,y," has three commas
// and gives x, an empty part, y and an empty part. An empty text therefore gives one empty part,
// not an empty list. Trimming takes tabs and line breaks as well as spaces, but only at the ends,
// so "new line" keeps its inner space.
TEST_F(ServerManagerTest, SeperateStringSplitsAtCommasAndTrims) {
    const struct {
        const char*              text;
        std::vector<std::string> parts;
    } cases[] = {{"a, b ,c", {"a", "b", "c"}},
                 {"", {""}},
                 {" one ", {"one"}},
                 {"x,,y,", {"x", "", "y", ""}},
                 {"\t tab\n, new line ", {"tab", "new line"}}};
    for (const auto& c : cases) EXPECT_EQ(SM::SeperateString(c.text), c.parts) << c.text;
}

}  // namespace
