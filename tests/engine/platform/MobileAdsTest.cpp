/*
 * Takes ads through loading, showing and closing, and also covers consent and start-up.
 * PlatformConfig chooses the outcomes, and callbacks and events arrive during Engine::Step, so the
 * tests set a value, make a call, step, and then look. An ad handle comes from a load and can be
 * shown once; its events are gathered as strings so that their order can be compared. Calls, open
 * ads, consent and settings are shared state, which is why table cases start with a reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/MobileAds.h"
#include "engine/platform/PlatformConfig.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

// LoadAd makes the ad and Watch subscribes to it before Show is called, so that no event is
// missed.
class MobileAdsTest : public EngineTest {
  protected:
    // An ad of the format as the settings load it; none when the load gave no ad.
    static AdHandle LoadAd(AdFormat format, AdError* error = nullptr) {
        AdHandle got;
        bool     done = false;
        // The callback writes to locals by reference, so the step that completes the load has to
        // run before LoadAd returns.
        MobileAds::Load(format, "unit-1", [&](AdHandle ad, const AdError& e) {
            got  = std::move(ad);
            done = true;
            if (error) *error = e;
        });
        EXPECT_FALSE(done) << "completes in the frame, not inside the call";
        Engine::Step();
        EXPECT_TRUE(done);
        return got;
    }
    // The events of an ad as "name" lines, in order.
    static void Watch(const AdHandle& ad, std::vector<std::string>& events) {
        // The handlers keep a reference to the list, so it must live as long as the ad can still
        // raise events.
        ad->OnAdFullScreenContentOpened.Add([&] { events.push_back("opened"); });
        ad->OnAdImpressionRecorded.Add([&] { events.push_back("impression"); });
        ad->OnAdPaid.Add([&](const AdValue& v) {
            events.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode);
        });
        ad->OnAdClicked.Add([&] { events.push_back("clicked"); });
        ad->OnAdFullScreenContentClosed.Add([&] { events.push_back("closed"); });
        // The failure's text is dropped; the tests care just that it happened and when.
        ad->OnAdFullScreenContentFailed.Add(
            [&](const std::string&) { events.push_back("failed"); });
    }
};

// A load has three outcomes, and "none" gives neither an ad nor an error, so a caller can't take a
// missing error as proof of an ad.
TEST_F(MobileAdsTest, LoadsGiveAnAdAnErrorOrNeither) {
    const struct {
        const char* outcome;
        bool        ad;
        bool        error;
    } cases[] = {{nullptr, true, false},
                 {"ad", true, false},
                 {"error", false, true},
                 {"none", false, false}};
    for (const auto& c : cases) {
        Engine::Reset();
        if (c.outcome) PlatformConfig::Set("ads.rewarded.load", c.outcome);
        AdError           error;
        AdHandle          ad   = LoadAd(AdFormat::Rewarded, &error);
        const std::string name = c.outcome ? c.outcome : "default";
        EXPECT_EQ(static_cast<bool>(ad), c.ad) << name;
        EXPECT_EQ(error.has_value(), c.error) << name;
        if (ad) {
            EXPECT_TRUE(ad->CanShowAd()) << name;
            EXPECT_NE(ad->GetResponseInfo().find("unit-1"), std::string::npos) << name;
        }
    }
    // One call, not four: the reset at the start of each case emptied the list, leaving the last
    // case's load.
    ASSERT_EQ(MobileAds::Calls().size(), 1u);
    EXPECT_EQ(MobileAds::Calls()[0].detail, "rewarded unit-1");
}

// A show that succeeds stays open for some frames and then closes; one that fails raises a single
// event. The reward depends on both the format and the outcome: "earn" pays on a rewarded
// interstitial but not on a plain one, and "close" pays nothing on a rewarded ad.
TEST_F(MobileAdsTest, AShownAdOpensThenAfterItsFramesEarnsAndClosesAsItsOutcomeSays) {
    struct Case {
        AdFormat                 format;
        const char*              show;
        std::vector<std::string> events;
        int                      earned;
    };
    const std::vector<std::string> watched = {"opened", "impression", "paid 1000 USD", "clicked",
                                              "closed"};
    const Case                     cases[] = {
                            {AdFormat::RewardedInterstitial, "earn", watched, 1},
                            {AdFormat::Interstitial, "earn", watched, 0},  // an interstitial earns nothing
                            {AdFormat::Rewarded, "close", watched, 0},
                            {AdFormat::Rewarded, "fail", {"failed"}, 0},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        const std::string format = AdFormatName(c.format);
        PlatformConfig::Set("ads." + format + ".show", c.show);
        // The click is on for the failing case too, where no click may be reported because the ad
        // never opened.
        PlatformConfig::Set("ads." + format + ".click", "true");
        AdHandle ad = LoadAd(c.format);
        ASSERT_TRUE(ad);
        std::vector<std::string> events;
        Watch(ad, events);
        int earned = 0;
        ad->Show([&](const Reward& r) {
            ++earned;
            events.push_back("earned");
            EXPECT_EQ(r.type, "coins");
        });
        EXPECT_TRUE(events.empty()) << "nothing inside the call";
        // The ad is spent as soon as Show is called, before any event and whatever the outcome
        // will be.
        EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
        Engine::Step();
        Engine::Step();
        EXPECT_TRUE(std::find(events.begin(), events.end(), "closed") == events.end())
            << format << " " << c.show << ": open for its frames";
        // With the two steps above this makes five frames, by which the ad must have finished.
        for (int i = 0; i < 3; ++i) Engine::Step();
        std::vector<std::string> expected = c.events;
        // The reward comes just before the close: opened, impression, paid, clicked, earned,
        // closed.
        if (c.earned) expected.insert(expected.end() - 1, "earned");
        EXPECT_EQ(events, expected) << format << " " << c.show;
        EXPECT_EQ(earned, c.earned) << format << " " << c.show;
        EXPECT_TRUE(MobileAds::OpenAds().empty()) << format << " " << c.show;
    }
}

TEST_F(MobileAdsTest, AnAdHeldOpenClosesWhenItsOutcomeChangesAndADestroyedAdIsSilent) {
    PlatformConfig::Set("ads.interstitial.show", "open");
    AdHandle                 ad = LoadAd(AdFormat::Interstitial);
    std::vector<std::string> events;
    Watch(ad, events);
    ad->Show();
    // Far more than the five frames in which an ordinary show ends, so the "open" outcome is what
    // holds it.
    for (int i = 0; i < 30; ++i) Engine::Step();
    EXPECT_TRUE(ad->IsShowing());
    EXPECT_EQ(MobileAds::OpenAds().size(), 1u);
    // The outcome is read again while the ad is showing, so a change takes effect in the next
    // frame.
    PlatformConfig::Set("ads.interstitial.show", "close");
    Engine::Step();
    EXPECT_EQ(events.back(), "closed");

    ad->Show();  // spent: fails to open
    // Even this failure is delivered as an event in the frame.
    Engine::Step();
    EXPECT_EQ(events.back(), "failed");

    AdHandle                 other = LoadAd(AdFormat::Interstitial);
    std::vector<std::string> none;
    Watch(other, none);
    other->Show();
    // Destroyed before the first step, while its opening is still pending; the frames that follow
    // must not deliver it.
    other->Destroy();
    for (int i = 0; i < 6; ++i) Engine::Step();
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(other->CanShowAd());
}

// Consent runs in two stages, an update and then a form if one is required. A stored answer or a
// region that needs no consent ends it without a form, and a failed update ends it before the form
// is asked for.
TEST_F(MobileAdsTest, ConsentFollowsTheRegionTheStoredAnswerAndTheForm) {
    struct Case {
        const char*   name;
        const char*   stored;
        bool          required;
        bool          updateFails;
        const char*   answer;  // on the form; null: never answered
        ConsentStatus status;
        bool          formOpen;
        bool          error;  // reported by the update or the form
    };
    const Case cases[] = {
        {"not required", nullptr, false, false, nullptr, ConsentStatus::NotRequired, false, false},
        {"required, unanswered", nullptr, true, false, nullptr, ConsentStatus::Required, true,
         false},
        {"required, obtained on the form", nullptr, true, false, "obtained",
         ConsentStatus::Obtained, false, false},
        {"required, declined", nullptr, true, false, "declined", ConsentStatus::Required, false,
         false},
        {"required, the form fails", nullptr, true, false, "error", ConsentStatus::Required, false,
         true},
        {"stored from an earlier run", "obtained", true, false, nullptr, ConsentStatus::Obtained,
         false, false},
        {"the update fails", nullptr, true, true, nullptr, ConsentStatus::Unknown, false, true},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        if (c.stored) PlatformConfig::Set("ads.consent.stored", c.stored);
        PlatformConfig::Set("ads.consent.required", c.required ? "true" : "false");
        if (c.updateFails) PlatformConfig::Set("ads.consent.update", "fail");
        int     answers = 0;
        AdError error;
        // Both stages end here, so the count shows that the caller hears back exactly once, or not
        // at all while the form waits.
        auto    done = [&](const AdError& e) {
            ++answers;
            if (e) error = e;
        };
        MobileAds::UpdateConsent({}, [&](const AdError& e) {
            if (e) return done(e);
            MobileAds::LoadAndShowConsentFormIfRequired(done);
        });
        // These frames let the update finish and the form open before an answer is set, so the
        // answer reaches a form that is already waiting.
        for (int i = 0; i < 3; ++i) Engine::Step();
        if (c.answer) PlatformConfig::Set("ads.consent.answer", c.answer);
        for (int i = 0; i < 2; ++i) Engine::Step();
        EXPECT_EQ(MobileAds::consentStatus(), c.status) << c.name;
        EXPECT_EQ(MobileAds::ConsentFormOpen(), c.formOpen) << c.name;
        // An open form has not called back yet; in the other cases one final answer has arrived.
        EXPECT_EQ(answers, c.formOpen ? 0 : 1) << c.name;
        EXPECT_EQ(error.has_value(), c.error) << c.name;
        // Declining leaves the status at Required, so ads stay blocked just as they are before an
        // answer.
        EXPECT_EQ(MobileAds::CanRequestAds(),
                  c.status == ConsentStatus::Obtained || c.status == ConsentStatus::NotRequired)
            << c.name;
    }
    MobileAds::ResetConsent();
    EXPECT_EQ(MobileAds::consentStatus(), ConsentStatus::Unknown) << "the stored answer goes too";
}

// The adapter list holds name:state pairs split by commas. The space before B is dropped, and C,
// which has no state, counts as Ready. With no list there is a single MobileAds entry.
TEST_F(MobileAdsTest, StartUpListsItsAdaptersOrFails) {
    const struct {
        const char*                init;
        const char*                adapters;
        std::vector<AdapterStatus> expected;
        bool                       started;
    } cases[] = {
        {nullptr, nullptr, {{"MobileAds", "Ready"}}, true},
        {nullptr,
         "A:Ready, B:NotReady,C",
         {{"A", "Ready"}, {"B", "NotReady"}, {"C", "Ready"}},
         true},
        {"fail", nullptr, {}, false},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        if (c.init) PlatformConfig::Set("ads.init", c.init);
        if (c.adapters) PlatformConfig::Set("ads.adapters", c.adapters);
        // The outer optional tells whether the callback ran, the inner one whether start-up
        // succeeded. A failed start is therefore a set outer value holding an empty inner one.
        std::optional<std::optional<InitializationStatus>> got;
        MobileAds::Initialize([&](const std::optional<InitializationStatus>& s) { got = s; });
        EXPECT_FALSE(got);
        Engine::Step();
        ASSERT_TRUE(got);
        ASSERT_EQ(got->has_value(), c.started);
        // A failed start carries no status whose adapters could be read.
        if (!c.started) continue;
        ASSERT_EQ((*got)->adapters.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ((*got)->adapters[i].name, c.expected[i].name);
            EXPECT_EQ((*got)->adapters[i].state, c.expected[i].state);
        }
    }
}

}  // namespace
