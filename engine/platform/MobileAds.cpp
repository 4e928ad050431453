/*
 * Simulates full-screen ads and the consent flow from settings. Load makes an ad in a posted task,
 * Show puts it on the shared list, and Tick, run by the frame hook, moves each listed ad from
 * opening to open to done. Tick also looks for the user's answer while a consent form is open.
 * Consent, shown ads and the call record share one AdsState. Callbacks and ad events are posted to
 * the main thread, and ad events test for destruction when they run, so Destroy also silences
 * those already queued.
 */
#include "engine/platform/MobileAds.h"

#include <charconv>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlatformConfig.h"

namespace {

struct ConsentState {
    // While set, it outranks both the reset flag and the stored setting.
    std::optional<ConsentStatus> updated;           // by the last successful update or form answer
    bool                         reset    = false;  // the stored status was forgotten
    bool                         formOpen = false;
    // Held from the opening of the form until PollConsentForm finds an answer.
    MobileAds::Completion        formDone;
};

struct AdsState {
    ConsentState                 consent;
    // These handles keep an ad alive while it shows, even if the caller has let go of its own.
    std::vector<AdHandle>        shown;  // ads between Show and their last event
    std::vector<MobileAds::Call> calls;
    int                          serial = 0;
};

AdsState& S() {
    static AdsState state;
    return state;
}

// Declared early because the frame hook below calls it.
void Tick();

const int kResetHook = EngineHooks::reset().Add([] { MobileAds::Reset(); });
const int kFrameHook = EngineHooks::media().Add([] { Tick(); });

constexpr std::size_t kMaxCalls = 4096;  // the record is for tests and the console

void Record(std::string kind, std::string detail = "") {
    auto& calls = S().calls;
    // Half the record goes at once, oldest first, so CountCalls covers only the entries that
    // remain.
    if (calls.size() >= kMaxCalls) calls.erase(calls.begin(), calls.begin() + kMaxCalls / 2);
    calls.push_back({PlatformConfig::NextCallOrder(), std::move(kind), std::move(detail)});
}

// Builds the setting's name: Rewarded with "load" gives "ads.rewarded.load".
std::string Key(AdFormat format, std::string_view outcome) {
    return std::string("ads.") + AdFormatName(format) + "." + std::string(outcome);
}

// A default AdError stands for success. Without a completion nothing is queued, since calling an
// empty function would throw.
void Answer(MobileAds::Completion done, AdError error) {
    if (!done) return;
    MainThread::Post([done = std::move(done), error = std::move(error)] { done(error); });
}

int ShowFrames() {
    const std::string v      = PlatformConfig::Get("ads.showFrames", "3");
    int               frames = 3;
    auto [end, ec]           = std::from_chars(v.data(), v.data() + v.size(), frames);
    // The whole text must be a number: "3x" stops early and "-1" is negative, so both fall back to
    // 3. 0 is accepted and closes an ad on the first tick after it opens.
    if (ec != std::errc() || end != v.data() + v.size() || frames < 0) {
        Log::Warning("Platform setting 'ads.showFrames' = '{}' is not a count of frames; using 3",
                     v);
        return 3;
    }
    return frames;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    // Text of blanks alone leaves here, before the length is worked out from positions that do not
    // exist. For " a b " the positions are 1 and 3, so 3 characters are kept.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "name:state" pairs separated by commas; a name alone is ready.
std::vector<AdapterStatus> Adapters() {
    std::vector<AdapterStatus> adapters;
    const std::string          list  = PlatformConfig::Get("ads.adapters", "MobileAds:Ready");
    std::size_t                start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        // The last item has no comma after it; npos as the count takes the rest of the text.
        const std::string item =
            Trim(list.substr(start, comma == std::string::npos ? comma : comma - start));
        // Empty items are skipped, so "A,,B" gives two adapters and a blank list none. Only the
        // first colon splits: "A:x:y" is A in state "x:y".
        if (!item.empty()) {
            const std::size_t colon = item.find(':');
            adapters.push_back(
                colon == std::string::npos
                    ? AdapterStatus{item, "Ready"}
                    : AdapterStatus{Trim(item.substr(0, colon)), Trim(item.substr(colon + 1))});
        }
        if (comma == std::string::npos) return adapters;
        start = comma + 1;
    }
}

ConsentStatus StoredConsent() {
    const std::string v = PlatformConfig::Get("ads.consent.stored");
    if (v.empty()) return ConsentStatus::Unknown;
    // Each status is accepted in two spellings, such as "notRequired" and "NotRequired".
    for (auto s : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required,
                   ConsentStatus::Obtained}) {
        std::string name = ConsentStatusName(s);
        // Lowers the first letter by its distance from 'A', which relies on the status names
        // starting with a plain capital.
        name[0]          = static_cast<char>(name[0] - 'A' + 'a');
        if (v == name || v == ConsentStatusName(s)) return s;
    }
    Log::Warning("Platform setting 'ads.consent.stored' = '{}' is not a consent status; unknown",
                 v);
    return ConsentStatus::Unknown;
}

// The open consent form waits for the user's answer.
void PollConsentForm() {
    ConsentState& c = S().consent;
    if (!c.formOpen) return;
    // Read again each frame while the form is open; empty means the user has not answered yet.
    const std::string answer = PlatformConfig::Get("ads.consent.answer");
    if (answer.empty()) return;
    // Stays empty for a refusal as well: declining is a completed form, not an error, and leaves
    // the consent status as it was.
    AdError error;
    if (answer == "obtained" || answer == "given" || answer == "yes") {
        c.updated = ConsentStatus::Obtained;
    } else if (answer == "error") {
        error = "The consent form could not be shown.";
    } else if (answer != "declined" && answer != "no") {
        Log::Warning(
            "Platform setting 'ads.consent.answer' = '{}' is not obtained, declined or "
            "error; taken as declined",
            answer);
    }
    // Closed before the completion is queued, so that a completion which asks for the form again
    // is not told one is showing.
    c.formOpen = false;
    Answer(std::move(c.formDone), std::move(error));
    // A moved-from std::function has no defined content, so it is emptied explicitly.
    c.formDone = nullptr;
}

void Tick() {
    PollConsentForm();
    const std::vector<AdHandle> shown = S().shown;  // a frame's events come after this walk
    for (const AdHandle& ad : shown) ad->Advance();
    // Removal waits until the walk is over. An ad whose last event is still queued lives on
    // through the handle in that task.
    std::erase_if(S().shown, [](const AdHandle& ad) { return ad->Finished(); });
}

}  // namespace

// The name is also part of the setting keys built by Key, so changing one changes which settings
// are read.
const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewardedInterstitial";
    }
    return "interstitial";
}

// StoredConsent compares settings with these names, so they are input spellings as well as display
// text.
const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

// --- FullScreenAd

FullScreenAd::FullScreenAd(AdFormat format, std::string adUnitId, int serial)
    : format_(format), adUnitId_(std::move(adUnitId)), serial_(serial) {}

bool FullScreenAd::CanShowAd() const {
    // Show moves the ad on from Loaded, so showing the same ad a second time is refused.
    return phase_ == Phase::Loaded && PlatformConfig::GetBool(Key(format_, "canShow"), true);
}

std::string FullScreenAd::GetResponseInfo() const {
    return "ResponseInfo: " + std::string(AdFormatName(format_)) + " ad " +
           std::to_string(serial_) + " for '" + adUnitId_ + "'";
}

void FullScreenAd::Show(std::function<void(const Reward&)> onEarned) {
    Record("Show", AdFormatName(format_));
    // Requires an ad owned by a shared_ptr, as Load makes it; otherwise this throws. The handle
    // also keeps the ad alive until the queued event has run.
    AdHandle self = shared_from_this();
    // A refusal leaves the phase alone, so an ad held back by its "canShow" setting can be tried
    // again later.
    if (!CanShowAd()) {
        MainThread::Post([self] {
            if (!self->IsDestroyed())
                self->OnAdFullScreenContentFailed.Raise("The ad is not ready to be shown.");
        });
        return;
    }
    // Nothing opens inside the call; the next Tick finds the ad on the list and opens it or lets
    // it fail.
    phase_    = Phase::Opening;
    onEarned_ = std::move(onEarned);
    S().shown.push_back(self);
}

void FullScreenAd::Destroy() {
    Record("Destroy", AdFormatName(format_));
    phase_    = Phase::Destroyed;
    // Dropping the reward callback also frees whatever it captured.
    onEarned_ = nullptr;
}

// Opening: opens (or fails to) this frame. Open: after the show frames, earns and closes, closes,
// or stays open while the outcome says "open".
void FullScreenAd::Advance() {
    AdHandle          self    = shared_from_this();
    const std::string key     = Key(format_, "show");
    // Read afresh on each tick, so a running ad can be held with "open" and let go by changing the
    // setting.
    const std::string outcome = PlatformConfig::Get(key, "earn");
    if (phase_ == Phase::Opening) {
        if (outcome == "fail") {
            phase_ = Phase::Done;
            MainThread::Post([self] {
                if (!self->IsDestroyed())
                    self->OnAdFullScreenContentFailed.Raise(
                        "The ad failed to show full screen content.");
            });
            return;
        }
        // An unknown outcome warns once, at opening; later it is not "earn", so the ad closes
        // without a reward.
        if (outcome != "earn" && outcome != "close" && outcome != "open")
            Log::Warning(
                "Platform setting '{}' = '{}' is not earn, close, fail or open; the ad "
                "closes",
                key, outcome);
        phase_           = Phase::Open;
        openFrames_      = 0;
        const bool click = PlatformConfig::GetBool(Key(format_, "click"), false);
        MainThread::Post([self, click] {
            if (self->IsDestroyed()) return;
            self->OnAdFullScreenContentOpened.Raise();
            self->OnAdImpressionRecorded.Raise();
            self->OnAdPaid.Raise(AdValue{1000, "USD"});
            // A handler of the events just raised may have destroyed the ad, so this is tested
            // again before the click.
            if (click && !self->IsDestroyed()) self->OnAdClicked.Raise();
        });
        return;
    }
    // With 3 show frames the counter gives 1, 2, 3 and the ad closes on the third tick after
    // opening. Frames count while "open" holds it too: after 10 such ticks, a change to "close"
    // ends it on the next one.
    if (phase_ != Phase::Open || ++openFrames_ < ShowFrames() || outcome == "open") return;
    // An interstitial has no reward, so the default "earn" merely closes it.
    const bool earn = outcome == "earn" && format_ != AdFormat::Interstitial;
    phase_          = Phase::Done;
    MainThread::Post([self, earn] {
        // Moved to a local first: a reward handler that calls Destroy clears onEarned_, which
        // would otherwise destroy the function while it runs.
        auto onEarned   = std::move(self->onEarned_);
        self->onEarned_ = nullptr;
        if (earn && onEarned && !self->IsDestroyed()) onEarned(Reward{10, "coins"});
        // The reward comes before the close event, and the test is repeated because the reward
        // handler may have destroyed the ad.
        if (!self->IsDestroyed()) self->OnAdFullScreenContentClosed.Raise();
    });
}

// --- MobileAds

void MobileAds::Initialize(InitCompletion done) {
    Record("Initialize");
    MainThread::Post([done = std::move(done)] {
        std::optional<InitializationStatus> status;
        // Settings are read when the task runs, not at the call. A failed start is reported as an
        // empty status.
        if (PlatformConfig::GetBool("ads.init", true)) status = InitializationStatus{Adapters()};
        if (done) done(status);
    });
}

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    Record("SetiOSAppPauseOnBackground", pause ? "true" : "false");
}

void MobileAds::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    Record("SetRaiseAdEventsOnMainThread", onMainThread ? "true" : "false");
}

void MobileAds::SetRequestConfiguration() {
    Record("SetRequestConfiguration");
}

void MobileAds::OpenAdInspector(Completion done) {
    Record("OpenAdInspector");
    // Decided at the call; only the delivery waits.
    Answer(std::move(done), PlatformConfig::GetBool("ads.inspector", true)
                                ? AdError()
                                : AdError("The ad inspector could not be opened."));
}

void MobileAds::Load(AdFormat format, const std::string& adUnitId, LoadCompletion done) {
    Record("Load", std::string(AdFormatName(format)) + " " + adUnitId);
    MainThread::Post([format, adUnitId, done = std::move(done)] {
        const std::string outcome = PlatformConfig::Get(Key(format, "load"), "ad");
        AdHandle          ad;
        AdError           error;
        if (outcome == "error" || outcome == "fail") {
            // An error and "none" differ for the caller: both give a null ad, but "none" comes
            // with an empty error, so the handle must be tested too.
            error = "No fill.";
        } else if (outcome != "none") {
            if (outcome != "ad")
                Log::Warning("Platform setting '{}' = '{}' is not ad, error or none; an ad loads",
                             Key(format, "load"), outcome);
            // Only ads that are made take a number: a load, a failure and another load give ads 1
            // and 2.
            ad = std::make_shared<FullScreenAd>(format, adUnitId, ++S().serial);
        }
        if (done) done(ad, error);
    });
}

ConsentStatus MobileAds::consentStatus() {
    const ConsentState& c = S().consent;
    // An update or form answer wins; after a reset the stored setting is ignored until one
    // arrives.
    if (c.updated) return *c.updated;
    return c.reset ? ConsentStatus::Unknown : StoredConsent();
}

bool MobileAds::CanRequestAds() {
    const ConsentStatus s = consentStatus();
    return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

void MobileAds::UpdateConsent(const ConsentRequestParameters& parameters, Completion done) {
    Record("ConsentUpdate", parameters.tagForUnderAgeOfConsent ? "under age" : "");
    MainThread::Post([done = std::move(done)] {
        AdError error;
        if (!PlatformConfig::GetBool("ads.consent.update", true)) {
            error = "The consent information could not be updated.";
        } else {
            const bool required = PlatformConfig::GetBool("ads.consent.required", false);
            // Consent already given survives an update, even where it is required. After
            // ResetConsent the same update gives Required instead. A failed update leaves the
            // status unchanged.
            S().consent.updated = consentStatus() == ConsentStatus::Obtained
                                      ? ConsentStatus::Obtained
                                  : required ? ConsentStatus::Required
                                             : ConsentStatus::NotRequired;
        }
        if (done) done(error);
    });
}

void MobileAds::LoadAndShowConsentFormIfRequired(Completion done) {
    Record("ConsentForm");
    ConsentState& c = S().consent;
    if (c.formOpen) return Answer(std::move(done), AdError("A consent form is already showing."));
    // Unknown also ends here without a form or an error, so an update normally has to complete
    // first for the form to appear.
    if (consentStatus() != ConsentStatus::Required) return Answer(std::move(done), AdError());
    c.formOpen = true;
    c.formDone = std::move(done);
}

void MobileAds::ShowPrivacyOptionsForm(Completion done) {
    Record("PrivacyOptionsForm");
    Answer(std::move(done), PlatformConfig::GetBool("ads.consent.privacyForm", true)
                                ? AdError()
                                : AdError("The privacy options form could not be shown."));
}

void MobileAds::ResetConsent() {
    Record("ConsentReset");
    S().consent.updated.reset();
    // Clearing the updated status alone would bring the stored one back; this flag hides it.
    S().consent.reset = true;
}

bool MobileAds::ConsentFormOpen() {
    return S().consent.formOpen;
}

const std::vector<MobileAds::Call>& MobileAds::Calls() {
    return S().calls;
}

int MobileAds::CountCalls(const std::string& kind) {
    int n = 0;
    for (const auto& c : S().calls)
        if (c.kind == kind) ++n;
    return n;
}

std::vector<AdHandle> MobileAds::OpenAds() {
    // A copy, so the caller's list is unaffected when Tick drops finished ads. It includes ads
    // that were shown but have not opened yet.
    return S().shown;
}

void MobileAds::Reset() {
    // Ads taken off the list here are no longer advanced by Tick, and serial numbers start again
    // at 1.
    S() = AdsState{};
}
