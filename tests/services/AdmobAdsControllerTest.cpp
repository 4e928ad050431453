// The ads controller: the load budget and cooldown of each format, the ad events, the ready
// tests, consent before the SDK starts, a failed start-up tried again, and the answers of
// rewarded shows.

#include <fmt/format.h>

#include <functional>
#include <vector>

#include "tests/services/ServicesFixture.h"

namespace {

using SM = ServerManager;

// The order matches the ready[3] columns of the ready tests, which use one index for both.
// Reordering one without the other would check the wrong format.
constexpr AdFormat kFormats[] = {AdFormat::Interstitial, AdFormat::Rewarded,
                                 AdFormat::RewardedInterstitial};

// Maps a format to the controller's own methods and fields, so that one table of cases can run the
// same steps for all three formats.
class AdmobAdsControllerTest : public ServicesTest {
  protected:
    // Goes straight to the controller, so ServerManager's pacing plays no part in the load counts.
    void Load(AdFormat f) {
        switch (f) {
            case AdFormat::Interstitial:
                return ads->LoadInterstitialAd();
            case AdFormat::Rewarded:
                return ads->LoadRewardedAd();
            case AdFormat::RewardedInterstitial:
                return ads->LoadRewardedInterstitialAd();
        }
    }
    // The handle tests false when the controller holds no ad of that format. The last case leaves
    // the switch to share the final return, which gives the function a value on every path.
    AdHandle Held(AdFormat f) const {
        switch (f) {
            case AdFormat::Interstitial:
                return ads->_interstitialAd;
            case AdFormat::Rewarded:
                return ads->_rewardedAd;
            case AdFormat::RewardedInterstitial:
                break;
        }
        return ads->_rewardedInterstitialAd;
    }
    bool Cooldown(AdFormat f) const {
        return f == AdFormat::Interstitial ? ads->interstitialAdCooldown
               : f == AdFormat::Rewarded   ? ads->rewardedAdCooldown
                                           : ads->rewardedInterstitialAdCooldown;
    }
    // Shows a held ad the way the game does: interstitials through the controller, rewarded
    // formats with an answer.
    void Show(AdFormat f, std::vector<bool>& answers) {
        // The callback keeps a reference to the caller's vector, so the vector must live until the
        // ad has answered, some frames after the show. Interstitials take no callback and leave it
        // empty.
        auto answer = [&answers](bool ok) { answers.push_back(ok); };
        if (f == AdFormat::Interstitial) ads->ShowInterstitial();
        if (f == AdFormat::Rewarded) ads->ShowRewardBasedVideo(answer);
        if (f == AdFormat::RewardedInterstitial) ads->ShowRewardInterstitialBasedVideo(answer);
    }
    static std::string Name(AdFormat f) { return AdFormatName(f); }
};

TEST_F(AdmobAdsControllerTest, TwoFreeLoadsThenEachLoadStartsACooldownAndLoadsDuringItAreDropped) {
    const struct {
        AdFormat    format;
        float       cooldown;  // s
        const char* blocked;
    } cases[] = {
        {AdFormat::Interstitial, 7, "\u23f3 LoadInterstitialAd blocked (cooldown)."},
        {AdFormat::Rewarded, 10, "\u23f3 LoadRewardedAd blocked (cooldown)."},
        {AdFormat::RewardedInterstitial, 10,
         "\u23f3 LoadRewardedInterstitialAd blocked (cooldown)."},
    };
    for (const auto& c : cases) {
        const std::string name = Name(c.format);
        Restart();
        StartServices();  // the first free load is made by the start-up
        // Start-up has already spent one of the two free loads, so the next call uses up the
        // budget and the one after it starts the cooldown.
        ASSERT_EQ(Loads(c.format), 1) << name;
        Load(c.format);
        Frames(1);
        EXPECT_FALSE(Cooldown(c.format)) << name << ": the second load is free";
        Load(c.format);  // the third starts a cooldown and proceeds
        EXPECT_TRUE(Cooldown(c.format)) << name;
        EXPECT_EQ(Loads(c.format), 3) << name;
        LogCapture log;
        // Stops one frame short of the end, at 7 s less a frame for an interstitial, to pin the
        // cooldown's length from below. The single frame waited later pins it from above.
        Wait(c.cooldown - kFrame);
        Load(c.format);
        EXPECT_EQ(Loads(c.format), 3) << name << ": dropped during the cooldown";
        EXPECT_EQ(log.Count(c.blocked), 1) << name;
        Wait(kFrame);
        EXPECT_FALSE(Cooldown(c.format)) << name;
        EXPECT_EQ(Loads(c.format), 3) << name << ": a dropped load is not retried";
        // Were the two free loads given back when a cooldown ends, this load would start none. It
        // goes through and starts a new cooldown at once.
        Load(c.format);
        EXPECT_EQ(Loads(c.format), 4) << name;
        EXPECT_TRUE(Cooldown(c.format)) << name << ": the budget is never refilled";
        // A load completes on a later frame, so the ad is not expected to be held right after the
        // call.
        Frames(1);
        EXPECT_TRUE(Held(c.format)) << name;
    }
}

TEST_F(AdmobAdsControllerTest, EachAdEventLogsAndAClosedOrFailedAdIsReplaced) {
    struct Case {
        AdFormat                 format;
        const char*              show;  // the ad's outcome once open
        std::vector<const char*> lines;
        int                      reloads;  // new loads after the show
        std::vector<bool>        answers;
    };
    // The "earn" cases expect the whole life of an ad, from opening to its replacement. "close"
    // ends without a reward and "fail" without opening, yet a rewarded format answers false and
    // reloads in both.
    const Case cases[] = {
        {AdFormat::Interstitial,
         "earn",
         {"Showing interstitial ad.", "Interstitial ad full screen content opened.",
          "Interstitial ad recorded an impression.", "Interstitial ad paid 1000 USD.",
          "Interstitial ad was clicked.", "Interstitial Ad full screen content closed.",
          "Destroying interstitial ad.", "Loading interstitial ad."},
         1,
         {}},
        // A failed interstitial is let go of quietly; the next show request asks for a load.
        {AdFormat::Interstitial,
         "fail",
         {"Showing interstitial ad.",
          "Interstitial ad failed to open full screen content with error : The ad failed to show "
          "full screen content."},
         0,
         {}},
        {AdFormat::RewardedInterstitial,
         "earn",
         {"Showing rewarded ad.", "Rewarded ad full screen content opened.",
          "Rewarded ad recorded an impression.", "Rewarded ad paid 1000 USD.",
          "Rewarded ad was clicked.", "Rewarded ad granted a reward: 10 coins",
          "Rewarded Ad full screen content closed.", "Destroying rewarded ad.",
          "Loading rewarded ad."},
         1,
         {true}},
        {AdFormat::Rewarded,
         "close",
         {"Showing rewarded ad.", "Rewarded Ad full screen content closed.",
          "Destroying rewarded ad.", "Loading rewarded ad."},
         1,
         {false}},
        {AdFormat::RewardedInterstitial,
         "fail",
         {"Showing rewarded ad.",
          "Rewarded ad failed to open full screen content with error : The ad failed to show "
          "full screen content.",
          "Destroying rewarded ad.", "Loading rewarded ad."},
         1,
         {false}},
    };
    for (const Case& c : cases) {
        const std::string name = Name(c.format) + " " + c.show;
        Restart();
        // Outcome and click are set before start-up, so they are in force for the ad that start-up
        // loads and the test then shows.
        PlatformConfig::Set("ads." + Name(c.format) + ".show", c.show);
        PlatformConfig::Set("ads." + Name(c.format) + ".click", "true");
        StartServices();
        ASSERT_TRUE(Held(c.format)) << name;
        // Start-up has made a load already. Subtracting this count leaves the loads caused by the
        // show.
        const int         loads = Loads(c.format);
        std::vector<bool> answers;
        LogCapture        log;
        Show(c.format, answers);
        // Six frames cover opening, the outcome, closing and the request for a replacement.
        Frames(6);
        std::vector<std::string> seen;
        for (const auto& line : log.Lines()) seen.push_back(line.text);
        // Matches the lines as a subsequence. The index moves forward and never back, so other log
        // lines may lie between the expected ones, but a line logged too early is passed over and
        // the search runs to the end and fails.
        std::size_t at = 0;
        for (const char* line : c.lines) {
            while (at < seen.size() && seen[at] != line) ++at;
            EXPECT_LT(at, seen.size()) << name << ": \"" << line << "\" in order";
        }
        if (std::string(c.show) == "fail") {
            EXPECT_EQ(log.Count(" ad paid"), 0) << name << ": it never opened";
        }
        EXPECT_EQ(Loads(c.format) - loads, c.reloads) << name;
        EXPECT_EQ(answers, c.answers) << name;
        if (c.format == AdFormat::Interstitial && std::string(c.show) == "fail") {
            // Nothing is held after it, so the next request asks for a load.
            EXPECT_FALSE(ads->_interstitialAd) << name;
            // Cleared so that the "not ready" line counted next can come from this second request
            // alone. That request shows nothing, but brings the load count to one above the count
            // before the first show.
            log.Clear();
            ads->ShowInterstitial();
            EXPECT_EQ(log.Count("Interstitial ad is not ready yet."), 1) << name;
            EXPECT_EQ(Loads(c.format), loads + 1) << name;
        }
    }
}

TEST_F(AdmobAdsControllerTest, LoadsEndingInAnErrorOrInNeitherAreLoggedAndNotRetried) {
    // "none" ends a load with neither an ad nor an error. It needs a message of its own, since
    // there is no error text to report.
    const struct {
        AdFormat    format;
        const char* outcome;
        const char* line;
    } cases[] = {
        {AdFormat::Interstitial, "error",
         "Interstitial ad failed to load an ad with error : No fill."},
        {AdFormat::Rewarded, "none",
         "Unexpected error: Rewarded load event fired with null ad and null error."},
        {AdFormat::RewardedInterstitial, "error",
         "Rewarded ad failed to load an ad with error : No fill."},
    };
    for (const auto& c : cases) {
        Restart();
        PlatformConfig::Set("ads." + Name(c.format) + ".load", c.outcome);
        // Capturing begins before start-up because the load under test is the one start-up makes.
        LogCapture log;
        StartServices();
        // Long enough for a retry to show up. The load count must still be 1 afterwards, so a
        // failed load waits for someone to ask again.
        Frames(20);
        EXPECT_EQ(log.Count(c.line), 1) << c.outcome;
        EXPECT_EQ(Loads(c.format), 1) << c.outcome;
        EXPECT_FALSE(Held(c.format)) << c.outcome;
    }
}

TEST_F(AdmobAdsControllerTest, ReadyTestsNeedTheSdkTheNetworkAnAdAndForRewardsTheSwitch) {
    struct Case {
        const char*           name;
        // Runs after start-up has loaded all three formats, so a false result comes from the
        // changed condition and not from a missing ad.
        std::function<void()> change;
        bool                  ready[3];  // interstitial, rewarded, rewarded interstitial
    };
    // The rewarded video switch is static and would outlive a case unless put back. The last case
    // relies on that, as it expects a rewarded interstitial to be ready.
    const Case cases[] = {
        {"all loaded", [] {}, {true, true, true}},
        {"offline",
         [] { PlatformConfig::Set("device.reachability", "none"); },
         {false, false, false}},
        {"rewarded video turned off",
         [] { SM::TurnOffAdmobRewardVideo = true; },
         {true, false, false}},
        {"SDK not initialised",
         [] { SM::instance->isAdmobInitialised = false; },
         {false, false, false}},
        {"an ad that cannot show",
         [] { PlatformConfig::Set("ads.rewarded.canShow", "false"); },
         {true, false, true}},
    };
    for (const Case& c : cases) {
        Restart();
        StartServices();
        c.change();
        // The internal tests only look, while the tests without that suffix may also request a
        // load. ServerManager's answers must agree with them in each case.
        const bool plain[3]   = {ads->IsInterstitialLoadedInternal(),
                                 ads->IsRewardVideoLoadedInternal(),
                                 ads->IsRewardInterstitialVideoLoadedInternal()};
        const bool through[3] = {server->IsInterstitialAdLoaded(), server->IsRewardAdLoaded(),
                                 server->IsRewardInterstitialAdLoaded()};
        for (int f = 0; f < 3; ++f) {
            EXPECT_EQ(plain[f], c.ready[f]) << c.name << " " << Name(kFormats[f]);
            EXPECT_EQ(through[f], c.ready[f]) << c.name << " " << Name(kFormats[f]);
        }
    }
    // Only a missing ad makes the reloading test ask for one.
    Restart();
    StartServices();
    // With no rewarded ad held, the internal test leaves the load count alone. The other one
    // raises it by one and still answers false, since the new ad has not arrived yet.
    ads->DestroyRewardedAd();
    const int loads = Loads(AdFormat::Rewarded);
    EXPECT_FALSE(ads->IsRewardVideoLoadedInternal());
    EXPECT_EQ(Loads(AdFormat::Rewarded), loads);
    EXPECT_FALSE(ads->IsRewardVideoLoaded());
    EXPECT_EQ(Loads(AdFormat::Rewarded), loads + 1);
    PlatformConfig::Set("device.reachability", "none");
    ads->DestroyInterstitialAd();
    EXPECT_FALSE(ads->IsInterstitialLoaded());
    // The count of 1 is the start-up load; the missing ad alone would have caused a second one,
    // but the network is checked first.
    EXPECT_EQ(Loads(AdFormat::Interstitial), 1) << "offline: no load";
}

TEST_F(AdmobAdsControllerTest, FormatSwitchesKeepTheirFormatFromLoadingAndShowing) {
    PlatformConfig::Set("remoteConfig.values.EnableInterstitialAds", "false");
    server                         = MakeServerManager();
    // Set before any frame runs. If the SDK started first, an interstitial could be requested
    // before the switch had been read.
    server->LoadAdmobBeforeServerM = false;  // the configuration first, then the SDK
    ads                            = MakeAdsController();
    Frames(10);
    EXPECT_TRUE(server->isAdmobInitialised);
    EXPECT_EQ(Loads(AdFormat::Interstitial), 0);
    // The rewarded load shows that start-up did reach the loading stage, so the zero for
    // interstitials is the work of the switch.
    EXPECT_EQ(Loads(AdFormat::Rewarded), 1);
    LogCapture log;
    ads->ShowInterstitial();
    ads->LoadInterstitialAd();
    EXPECT_EQ(Loads(AdFormat::Interstitial), 0);
    // A switched-off format is left silently: not even the "not ready yet" line appears, unlike a
    // show request that merely finds no ad.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AdmobAdsControllerTest, TheSdkStartsOnlyOnceConsentAllowsAds) {
    struct Case {
        const char* name;
        const char* stored;  // an earlier run's answer
        bool        required;
        const char* answer;  // given on the form after 5 frames; none: never
        bool        started;
        const char* line;
    };
    // Consent stored as obtained starts the SDK although consent is required, with no form and no
    // update line. A declined form still logs an update, with the status staying at Required, and
    // starts nothing.
    const Case cases[] = {
        {"not required", nullptr, false, nullptr, true,
         "Google Mobile Ads consent updated: NotRequired"},
        {"required, unanswered", nullptr, true, nullptr, false, nullptr},
        {"required, given later on the form", nullptr, true, "obtained", true,
         "Google Mobile Ads consent updated: Obtained"},
        {"required, declined", nullptr, true, "declined", false,
         "Google Mobile Ads consent updated: Required"},
        {"required, the form fails", nullptr, true, "error", false,
         "Failed to gather consent with error: The consent form could not be shown."},
        {"given in an earlier run", "obtained", true, nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        Restart();
        if (c.stored) PlatformConfig::Set("ads.consent.stored", c.stored);
        PlatformConfig::Set("ads.consent.required", c.required ? "true" : "false");
        // Begun before start-up because the "not required" update is already logged during its
        // frames.
        LogCapture log;
        // The answer arrives after these five frames, so a required form is already waiting for it
        // and the SDK must have held back until then.
        StartServices(5);
        if (c.answer) PlatformConfig::Set("ads.consent.answer", c.answer);
        Frames(8);
        EXPECT_EQ(server->isAdmobInitialised, c.started) << c.name;
        EXPECT_EQ(MobileAds::CountCalls("Initialize"), c.started ? 1 : 0) << c.name;
        // The first loads hang on the SDK's start: one for each format once it runs, and none
        // while consent is missing.
        for (AdFormat f : kFormats) EXPECT_EQ(Loads(f), c.started ? 1 : 0) << c.name;
        EXPECT_EQ(server->IsRewardInterstitialAdLoaded(), c.started) << c.name << ": offers";
        if (c.line) {
            EXPECT_EQ(log.Count(c.line), 1) << c.name;
        }
        // The form stays open in one case, required with neither a stored nor a given answer.
        // Declining or failing closes it just as consenting does.
        EXPECT_EQ(MobileAds::ConsentFormOpen(), c.required && !c.answer && !c.stored) << c.name;
    }
}

TEST_F(AdmobAdsControllerTest, AFailedStartUpMayBeTriedAgain) {
    PlatformConfig::Set("ads.init", "fail");
    LogCapture log;
    StartServices();
    EXPECT_EQ(log.Count("Google Mobile Ads initialization failed."), 1);
    // After a failure the state is empty rather than false, which sets it apart from a finished
    // start-up and leaves room for another attempt.
    EXPECT_FALSE(GoogleMobileAdsController::_isInitialized.has_value());
    EXPECT_FALSE(server->isAdmobInitialised);
    EXPECT_EQ(Loads(AdFormat::Interstitial), 0);

    PlatformConfig::Set("ads.init", "true");
    // One adapter that is not ready is logged, but does not keep the whole start-up from
    // completing.
    PlatformConfig::Set("ads.adapters", "MobileAds:Ready,Partner:NotReady");
    GoogleMobileAdsController::Instance->InitializeGoogleMobileAds();
    GoogleMobileAdsController::Instance->InitializeGoogleMobileAds();  // running: nothing
    Frames(3);
    // One call from the failed attempt and one from the retry. The request made while the retry
    // was running adds none.
    EXPECT_EQ(MobileAds::CountCalls("Initialize"), 2);
    EXPECT_EQ(log.Count("Adapter Partner is NotReady"), 1);
    EXPECT_EQ(log.Count("Google Mobile Ads initialization complete."), 1);
    EXPECT_EQ(GoogleMobileAdsController::_isInitialized, std::optional<bool>(true));
    EXPECT_TRUE(server->isAdmobInitialised);
    // The failed attempt loaded nothing, so a total of one shows that the retry made the first
    // loads and made them once.
    for (AdFormat f : kFormats) EXPECT_EQ(Loads(f), 1) << Name(f);
    GoogleMobileAdsController::Instance->InitializeGoogleMobileAds();  // done: nothing
    EXPECT_EQ(MobileAds::CountCalls("Initialize"), 2);
}

TEST_F(AdmobAdsControllerTest, ARewardedShowAnswersOnceWhenEarnedOrNotAndOneShowsAtATime) {
    struct Case {
        const char*       name;
        const char*       show;
        std::vector<bool> answers;
        const char*       line;
    };
    const Case cases[] = {
        {"earned", "earn", {true}, "Reward given, user watched ad fully"},
        {"closed at once", "close", {false}, "Reward failed, user didnt watched ad fully"},
        {"failed to open", "fail", {false}, "Reward failed, user didnt watched ad fully"},
    };
    for (const Case& c : cases) {
        Restart();
        PlatformConfig::Set("ads.rewardedInterstitial.show", c.show);
        StartServices();
        // Exceeds the 2 s rewarded gap; a refusal by pacing would answer false at once and hide
        // the ad's own outcome.
        Wait(2.25f);
        std::vector<bool> answers;
        LogCapture        log;
        server->ShowRewardinterstitialVideo([&](bool ok) { answers.push_back(ok); });
        // The ad opens and ends on later frames, so callers must be ready for an answer after the
        // request has returned.
        EXPECT_TRUE(answers.empty()) << c.name << ": no answer inside the show request";
        Frames(8);
        EXPECT_EQ(answers, c.answers) << c.name;
        EXPECT_EQ(log.Count(c.line), 1) << c.name;
    }

    // A second rewarded show while one is open is refused; the open one still answers once.
    Restart();
    // "open" keeps the ad on screen until this setting changes, which gives the second request
    // something to collide with.
    PlatformConfig::Set("ads.rewarded.show", "open");
    StartServices();
    Wait(2.25f);
    std::vector<bool> first, second;
    ads->ShowRewardBasedVideo([&](bool ok) { first.push_back(ok); });
    Frames(3);
    // The handle is tested before it is used, and the test stops here if no ad is open, since the
    // refusal below would then prove nothing.
    ASSERT_TRUE(ads->_rewardedAd && ads->_rewardedAd->IsShowing());
    ads->ShowRewardInterstitialBasedVideo([&](bool ok) { second.push_back(ok); });
    // Refused inside the call, with no frame in between. The open ad has another format, so the
    // rule of one show at a time spans both rewarded formats.
    EXPECT_EQ(second, std::vector<bool>{false});
    Frames(10);
    EXPECT_TRUE(first.empty()) << "open until its outcome changes";
    // The open ad picks up the changed outcome on a later frame, earns its reward and gives its
    // single answer.
    PlatformConfig::Set("ads.rewarded.show", "earn");
    Frames(3);
    EXPECT_EQ(first, std::vector<bool>{true});
    // Checked again after the first ad has ended, to show that its outcome was not passed to the
    // refused request as well.
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_EQ(Shows(AdFormat::RewardedInterstitial), 0);
}

TEST_F(AdmobAdsControllerTest, TheAdInspectorAndThePrivacyFormReportTheirOutcome) {
    const struct {
        const char* outcome;
        const char* inspector;
        const char* privacy;
    } cases[] = {
        {"true", "Ad Inspector opened successfully.", "Privacy form opened successfully."},
        {"false", "Ad Inspector failed to open with error: The ad inspector could not be opened.",
         "Failed to show consent privacy form with error: The privacy options form could not be "
         "shown."},
    };
    for (const auto& c : cases) {
        Restart();
        PlatformConfig::Set("ads.inspector", c.outcome);
        PlatformConfig::Set("ads.consent.privacyForm", c.outcome);
        StartServices();
        // Starts after the services are up, so the counts below cover the two requests and not the
        // consent work of start-up.
        LogCapture log;
        GoogleMobileAdsController::Instance->OpenAdInspector();
        GoogleMobileAdsController::Instance->OpenPrivacyOptions();
        // Both outcomes are reported through callbacks, which have run by the end of this frame.
        Frames(1);
        EXPECT_TRUE(log.Contains("Opening ad Inspector.")) << c.outcome;
        EXPECT_TRUE(log.Contains("Showing privacy options form.")) << c.outcome;
        EXPECT_EQ(log.Count(c.inspector), 1) << c.outcome;
        EXPECT_EQ(log.Count(c.privacy), 1) << c.outcome;
        // The consent component's error popup follows a failure.
        EXPECT_EQ(log.Count("Consent Error The privacy options form could not be shown."),
                  std::string(c.outcome) == "false" ? 1 : 0)
            << c.outcome;
    }
    // The services of the last case are still up. Resetting drops the consent status to Unknown,
    // the state before anything has been gathered.
    GoogleMobileAdsController::Instance->_consentController->ResetConsentInformation();
    EXPECT_EQ(MobileAds::consentStatus(), ConsentStatus::Unknown);
}

TEST_F(AdmobAdsControllerTest, AnotherCopyRemovesItselfAndTheChildrenAreMadeInOrder) {
    StartServices();
    // Later code may reach these children by index, so their number and order are checked as well
    // as their names.
    ASSERT_EQ(ads->transform()->childCount(), 2);
    EXPECT_EQ(ads->transform()->GetChild(0)->gameObject()->name, "GoogleMobileAdsController");
    EXPECT_EQ(ads->transform()->GetChild(1)->gameObject()->name, "AndroidAppReview");
    EXPECT_EQ(AdmobAdsController::interstitialAndroid, ads->interstitialAndroidG);
    // The first controller is already registered as Instance, so this one has to give way to it.
    Ref<AdmobAdsController> copy = MakeAdsController();
    // The copy is gone after one frame, and the reference to it then tests false.
    Frames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(AdmobAdsController::Instance, ads);
    // A second SDK controller left behind by the copy would be found here, so removing the copy
    // must leave no child of its own.
    EXPECT_EQ(FindObjectsOfType<GoogleMobileAdsController>().size(), 1u);
}

}  // namespace
