// The after-mission choice with the real rate gates: the custom popup or the platform's review,
// in the order of the reverse switch, what each branch records, the popup kinds taking turns
// across runs, and the review information asked for once per launch.

#include "engine/platform/InAppReview.h"
#include "services/AppRating.h"
#include "services/RateUIManager.h"
#include "services/RateUsPopup.h"
#include "tests/services/RateFixture.h"

namespace {

using SM = ServerManager;

class RatePromptChoiceTest : public RateTest {
  protected:
    // The shipped services up at kT0, then the clock moved past both gates' delays (84000 s for
    // the review after install, 481 s for the custom popup after launch, or the other way round).
    void BothGatesOpen(std::int64_t at = 90000) {
        StartServices();
        ASSERT_TRUE(RatequillPrefabScript::Instance);
        At(at);
        ASSERT_TRUE(Rate().CheckConditionsAreMet());
        ASSERT_TRUE(Rate().CheckConditionsAreMetCustomRate());
    }
    static int Launches() { return InAppReview::CountCalls("LaunchReviewFlow"); }
};

TEST_F(RatePromptChoiceTest, TheReverseSwitchOrdersTheCustomPopupAndTheReview) {
    struct Case {
        const char* name;
        const char* reverse;  // remote "shouldReverseNativeCustomPopup"
        bool        custom;   // the custom branch runs, else the review
    };
    const Case cases[] = {{"reverse on: the custom popup", "true", true},
                          {"reverse off: the review", "false", false}};
    for (const Case& c : cases) {
        FirstLaunch();
        PlatformConfig::Set("remoteConfig.values.shouldReverseNativeCustomPopup", c.reverse);
        BothGatesOpen();
        Wait(1);
        const float now = Time::time();
        server->ShowInterstitial(true);

        EXPECT_EQ(Shows(AdFormat::Interstitial), 0) << c.name << ": neither branch shows an ad";
        EXPECT_EQ(SM::timeInterstitial, now) << c.name << ": the interstitial gap restarts";
        EXPECT_EQ(static_cast<bool>(server->CustomRate), c.custom) << c.name;
        EXPECT_EQ(SM::timeCustomRate == now, c.custom) << c.name;
        EXPECT_EQ(Rate().Statistics.CustomEventCount, c.custom ? 0 : 1) << c.name;
        EXPECT_EQ(Rate().Statistics.DialogShownAt, c.custom ? 0 : Tindlewick::Ratequill::Time())
            << c.name;
        EXPECT_EQ(Launches(), c.custom ? 0 : 1) << c.name;
        if (c.custom) {
            EXPECT_TRUE(server->CustomRate->GetComponent<RateUsPopup>()) << "the first is the star";
        } else {
            EXPECT_FALSE(Rate().CheckConditionsAreMet()) << c.name << ": 22 h until the next";
        }

        // 50 s of the gap are refused, a little more passes.
        Wait(49.75f);
        server->ShowInterstitialNoRateMe();
        EXPECT_EQ(Shows(AdFormat::Interstitial), 0) << c.name;
        Wait(0.5f);
        server->ShowInterstitialNoRateMe();
        EXPECT_EQ(Shows(AdFormat::Interstitial), 1) << c.name;
    }
}

TEST_F(RatePromptChoiceTest, PopupKindsTakeTurnsAcrossRunsAndAnOpenPopupChangesNothing) {
    std::vector<std::string> kinds;
    const auto               kind = [this] {
        return server->CustomRate->GetComponent<RateUsPopup>() ? "star" : "simple";
    };
    // Run 1: a star popup; asked again while it is open, nothing changes.
    BothGatesOpen();
    server->ShowInterstitial(true);
    ASSERT_TRUE(server->CustomRate);
    kinds.push_back(kind());
    const Ref<GameObject> first = server->CustomRate;
    server->ShowInterstitial(true);
    EXPECT_EQ(server->CustomRate, first);
    EXPECT_EQ(PlayerPrefs::GetInt("CustomRateCounter"), 1);
    EXPECT_EQ(FindObjectsOfType<RateUsPopup>().size(), 1u);
    server->CustomRate->GetComponent<RateUsPopup>()->Later();
    Frames(1);
    EXPECT_TRUE(Rate().Statistics.CustomDialogIsRejected);

    // One postpone period later: the simple popup; it freezes the game until it is closed.
    At(90000 + 79201);
    ASSERT_TRUE(Rate().CheckConditionsAreMetCustomRate());
    server->ShowInterstitial(true);
    ASSERT_TRUE(server->CustomRate);
    kinds.push_back(kind());
    server->CustomRate->GetComponent<RateUIManager>()->Later();
    EXPECT_EQ(Time::timeScale(), 1);
    Frames(1);

    // Run 2: the counter and the statistics come back; the turn goes on with the star popup.
    NewRun();
    BothGatesOpen(90000 + 2 * 79201);
    server->ShowInterstitial(true);
    ASSERT_TRUE(server->CustomRate);
    kinds.push_back(kind());
    EXPECT_EQ(PlayerPrefs::GetInt("CustomRateCounter"), 3);
    EXPECT_EQ(kinds, (std::vector<std::string>{"star", "simple", "star"}));
}

TEST_F(RatePromptChoiceTest, TheReviewInformationIsAskedOncePerLaunchAndUsedOnce) {
    struct Case {
        const char* name;
        const char* request;  // "review.request"
        const char* launch;   // "review.launch"
        bool        held;     // after the start-up
        int         launches;
    };
    const Case cases[] = {
        {"a good request", "info", "done", true, 1},
        {"a failed request", "RequestFailed", "done", false, 0},
        {"a failed launch still uses the information", "info", "PlayStoreNotFound", true, 1},
    };
    for (const Case& c : cases) {
        NewRun();
        PlatformConfig::Set("review.request", c.request);
        PlatformConfig::Set("review.launch", c.launch);
        StartServices();
        // A second review object made later removes itself and asks for nothing.
        GameObject::Create("AndroidAppReview")->AddComponent<AppRating>();
        Frames(2);
        ASSERT_TRUE(AppRating::instance) << c.name;
        EXPECT_EQ(FindObjectsOfType<AppRating>().size(), 1u) << c.name;
        EXPECT_EQ(InAppReview::CountCalls("CreateManager"), 1) << c.name;
        EXPECT_EQ(InAppReview::CountCalls("RequestReviewFlow"), 1) << c.name;
        EXPECT_EQ(AppRating::instance->HasReviewInfo(), c.held) << c.name;

        LogCapture log;
        for (int i = 0; i < 2; ++i) {
            AppRating::instance->RateAndReview();
            Frames(2);
        }
        EXPECT_EQ(Launches(), c.launches) << c.name;
        EXPECT_FALSE(AppRating::instance->HasReviewInfo()) << c.name;
        EXPECT_EQ(log.Count("no review information held"), 2 - c.launches) << c.name;
        EXPECT_EQ(InAppReview::CountCalls("RequestReviewFlow"), 1) << c.name << ": no retry";
    }
}

}  // namespace
