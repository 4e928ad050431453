// Ad pacing on the game clock: strictly more than the gap, the one forced interstitial, a pause
// freezing the gap, a passing test with no ad, the rewarded stamp shared by both formats, and the
// after-mission choice falling back to the interstitial.

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "services/RatequillPrefabScript.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/services/ServicesFixture.h"

namespace {

using SM = ServerManager;

// The tests move the clock with Wait and judge ServerManager by two things: how many ads of a
// format were shown, and where its static pacing stamps stand afterwards.
class AdPacingTest : public ServicesTest {
  protected:
    // The services up with every format loaded and the pacing stamps at a known time.
    void Ready(bool interstitialLoaded = true) {
        StartServices();
        // A failed ASSERT leaves this helper, not the calling test, so the stamps below would keep
        // their start-up values while the test went on.
        ASSERT_EQ(server->IsInterstitialAdLoaded(), interstitialLoaded);
        // Start-up takes game time of its own. Stamping afterwards makes each gap count from here,
        // so that Wait(50) means a gap of exactly 50 s.
        SM::timeInterstitial = SM::timeRewarded = Time::time();
    }
};

TEST_F(AdPacingTest, MenuClicksShowAnInterstitialOnlyOnceTheGapIsExceeded) {
    struct Step {
        float wait;   // s of game time before the click
        bool  shown;  // the click shows an interstitial
        bool  paused = false;
    };
    struct Case {
        const char*       name;
        bool              force;    // remote "ForceFirstInterstitial"
        bool              adReady;  // an interstitial is loaded
        std::vector<Step> clicks;
    };
    // In the first case the click at 50 s fails the test 50 > 50 and leaves the stamp alone, so
    // 0.25 s more makes 50.25 and passes. Had the refused click moved the stamp, the second would
    // see a gap of 0.25 s.
    const Case cases[] = {
        {"exactly 50 s is refused, 50.25 s passes", false, true, {{50, false}, {0.25f, true}}},
        {"two clicks 10 s apart after the gap", false, true, {{50.25f, true}, {10, false}}},
        {"each pass restarts the gap", false, true, {{50.25f, true}, {50, false}, {0.25f, true}}},
        {"the forced one passes once", true, true, {{0, true}, {0.25f, false}, {50.25f, true}}},
        {"a pause freezes the gap", false, true, {{60, false, true}, {50.25f, true}}},
        // With no ad loaded a pass still restarts the gap.
        {"no ad loaded", false, false, {{50.25f, false}, {10, false}}},
    };
    for (const Case& c : cases) {
        Restart();
        // Both settings must be in place before Ready, because start-up is when the configuration
        // is read and the first interstitial is requested.
        if (c.force) PlatformConfig::Set("remoteConfig.values.ForceFirstInterstitial", "true");
        if (!c.adReady) PlatformConfig::Set("ads.interstitial.load", "error");
        Ready(c.adReady);
        float stamp = SM::timeInterstitial;
        int   shown = 0;
        for (std::size_t i = 0; i < c.clicks.size(); ++i) {
            const Step& s = c.clicks[i];
            // At scale 0 the wait passes without moving the clock: 60 s paused leaves the gap at
            // 0, and the click is refused.
            Time::SetTimeScale(s.paused ? 0 : 1);
            Wait(s.wait);
            Time::SetTimeScale(1);
            // Worked out before the call, which may move the real stamp. The forced pass holds for
            // the first click alone, which is why a click 0.25 s later is refused.
            const bool passes = Time::time() - stamp > 50 || (c.force && i == 0);
            server->ShowInterstitialNoRateMe();
            if (s.shown) ++shown;
            EXPECT_EQ(Shows(AdFormat::Interstitial), shown) << c.name << ", click " << i + 1;
            // The expected stamp follows the pass, not the show: with no ad loaded, 50.25 s moves
            // it although nothing appears, and the click 10 s later is refused.
            if (passes) stamp = Time::time();
            EXPECT_EQ(SM::timeInterstitial, stamp) << c.name << ", click " << i + 1;
            Time::SetTimeScale(0);  // the shown ad closes and the next one loads, off the clock
            // On a running clock these eight frames would add to the gap, and a following wait of
            // exactly 50 s would wrongly pass.
            Frames(8);
            Time::SetTimeScale(1);
        }
    }
}

TEST_F(AdPacingTest, BothRewardedFormatsShareOneStamp) {
    Ready();
    Wait(2.25f);  // past both 2 s gaps of the configuration
    // The External test asks without stamping; if it moved the stamp, the next call would see a
    // gap of 0 and refuse.
    EXPECT_TRUE(server->CanShowInterstitialRewardedAdsExternal());
    EXPECT_TRUE(server->CanShowInterstitialRewardedAds());
    EXPECT_EQ(SM::timeRewarded, Time::time());
    EXPECT_FALSE(server->CanShowRewardedAds()) << "the rewarded-interstitial pass delays it";
    // Counted from the stamp set by the rewarded-interstitial pass above: 2 > 2 fails, then 2.25
    // passes.
    Wait(2);
    EXPECT_FALSE(server->CanShowRewardedAdsExternal()) << "2 s is not more than the gap";
    Wait(0.25f);
    EXPECT_TRUE(server->CanShowRewardedAdsExternal());
    EXPECT_TRUE(server->CanShowRewardedAds());
    // The rewarded pass just before has stamped the current time, so the delay works in this
    // direction too.
    EXPECT_FALSE(server->CanShowInterstitialRewardedAds());

    // A ready ad is needed too, and TurnOffAdmobRewardVideo takes both formats out.
    Wait(2.25f);
    // The gap has been exceeded again by now, which leaves the switch as the reason for both
    // refusals.
    SM::TurnOffAdmobRewardVideo = true;
    EXPECT_FALSE(server->CanShowRewardedAdsExternal());
    EXPECT_FALSE(server->CanShowInterstitialRewardedAdsExternal());
}

TEST_F(AdPacingTest, TheAfterMissionChoiceFallsBackToThePacedInterstitial) {
    struct Case {
        const char* name;
        bool        ratePackage;
        bool        winOnly;
        bool        isWin;
        // The line appears twice when the rate test runs without a package. It is absent when the
        // win-only rule skips that test, and when the package exists.
        int         rateChecks;  // "Move, RatequillPrefab" lines
        bool        shown;
    };
    const Case cases[] = {
        {"no rate package", false, false, false, 2, true},
        {"no rate package, a win", false, false, true, 2, true},
        {"win only, not a win: no rate test", false, true, false, 0, true},
        {"win only, a win", false, true, true, 2, true},
        {"rate package, conditions not met", true, false, true, 0, true},
    };
    for (const Case& c : cases) {
        Restart();
        if (c.winOnly) {
            PlatformConfig::Set("remoteConfig.values.allowRateChanges", "true");
            PlatformConfig::Set("remoteConfig.values.showRateOnWinOnly", "true");
        }
        Ready();
        // This has to follow Ready, since the instance being destroyed must exist first.
        if (!c.ratePackage) Destroy(RatequillPrefabScript::Instance->gameObject());
        // Past the 50 s gap, so pacing cannot be what stops the fallback.
        Wait(50.25f);
        LogCapture log;
        server->ShowInterstitial(c.isWin);
        EXPECT_EQ(log.Count("Move,<color=red> RatequillPrefab in first scene</color>"),
                  c.rateChecks)
            << c.name;
        EXPECT_EQ(Shows(AdFormat::Interstitial), c.shown ? 1 : 0) << c.name;
        EXPECT_EQ(SM::timeInterstitial, Time::time()) << c.name;
    }
    // The rate choice alone never falls back.
    Wait(50.25f);
    // The last case's services are still up and the gap is exceeded again, so an interstitial
    // would be allowed here. An unchanged count therefore shows that none was asked for.
    const int before = Shows(AdFormat::Interstitial);
    server->ShowRatequillNoInterstitial();
    EXPECT_EQ(Shows(AdFormat::Interstitial), before);
}

TEST_F(AdPacingTest, RewardedWrappersAnswerFalseAtOnceWhenThePacingOrTheSwitchRefuses) {
    struct Case {
        const char* name;
        float       wait;
        bool        formatOn;
        bool        answered;  // at once, with false
    };
    const Case cases[] = {
        {"within the gap", 1, true, true},
        {"format switched off", 2.25f, false, true},
        {"paced and on: the ad answers later", 2.25f, true, false},
    };
    for (const Case& c : cases) {
        Restart();
        Ready();
        Wait(c.wait);
        // Switched off after start-up, so the format's first load is not affected and the refusal
        // comes from the show request.
        server->EnableRewardInterstitialAds = c.formatOn;
        std::vector<bool> answers;
        LogCapture        log;
        server->ShowRewardinterstitialVideo([&](bool ok) { answers.push_back(ok); });
        // No frame runs between the request and this check, so a refusal has to answer inside the
        // call, while an accepted show must not have answered yet.
        EXPECT_EQ(answers, c.answered ? std::vector<bool>{false} : std::vector<bool>{}) << c.name;
        EXPECT_EQ(log.Count("Reward failed, user didnt watched ad fully"), c.answered ? 1 : 0)
            << c.name;
    }
}

TEST_F(AdPacingTest, CustomRatePopupsAlternateAndAnOpenOneChangesNothing) {
    struct Case {
        const char*      name;
        int              stored;  // "CustomRateCounter", -1: absent
        bool             alternate;
        bool             starBased;
        std::vector<int> kinds;  // popups made by four requests, closing each: 1 star, 2 simple
    };
    // An even stored count starts with the star popup and an odd one with the simple popup: 4
    // gives star, 2147483647 gives simple. The request after the maximum must give star again, so
    // wrapping may not repeat a turn. Without alternation, customRateStarBased picks the kind.
    const Case cases[] = {
        {"first ever is the star popup", -1, true, false, {1, 2, 1, 2}},
        {"the counter survives restarts", 4, true, false, {1, 2, 1, 2}},
        {"a stored maximum wraps and keeps the turns", 2147483647, true, false, {2, 1, 2, 1}},
        {"not alternating: the simple one", -1, false, false, {2, 2, 2, 2}},
        {"not alternating: the star one", -1, false, true, {1, 1, 1, 1}},
    };
    namespace fs = std::filesystem;
    // Declared outside the loop so that the popup files outlast every engine reset. Their object
    // names are what tells the two kinds apart below.
    TempResources files;
    fs::create_directories(files.root() / "Prefabs" / "CustomRate");
    files.Write("Prefabs/CustomRate/CustomRateStarBased",
                R"({"objects": [{"name": "StarPopup"}]})");
    files.Write("Prefabs/CustomRate/CustomRatePopUp", R"({"objects": [{"name": "SimplePopup"}]})");
    for (const Case& c : cases) {
        Engine::Reset();
        PlayerPrefs::UseMemory();
        // A stored value of -1 writes nothing, which tests the missing key rather than a stored
        // number.
        if (c.stored >= 0) PlayerPrefs::SetInt("CustomRateCounter", c.stored);
        server = GameObject::Create("ServerManager")->AddComponent<ServerManager>();
        server->alternateCustomRate = c.alternate;
        SM::customRateStarBased     = c.starBased;
        std::vector<int> kinds;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            server->ShowCustomRateMe();
            ASSERT_TRUE(server->CustomRate) << c.name;
            const int counter = PlayerPrefs::GetInt("CustomRateCounter");
            server->ShowCustomRateMe();  // while open: not even the counter moves
            EXPECT_EQ(PlayerPrefs::GetInt("CustomRateCounter"), counter) << c.name;
            // Compares the start of the name, so a suffix on the created object's name does not
            // matter.
            kinds.push_back(server->CustomRate->name.rfind("StarPopup", 0) == 0 ? 1 : 2);
            Destroy(server->CustomRate);
            // The step lets the destruction finish; otherwise the next request could still find a
            // popup open and do nothing.
            Engine::Step();
        }
        EXPECT_EQ(kinds, c.kinds) << c.name;
        EXPECT_FALSE(GameObject::Find("StarPopup") || GameObject::Find("SimplePopup")) << c.name;
    }
}

}  // namespace
