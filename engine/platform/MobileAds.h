#pragma once
// The mobile ads platform: SDK start-up with adapter states, the user's consent, the ad
// inspector, and full-screen ads of three formats (load, can-show, show, destroy, events).
// Nothing here talks to a network. Each outcome comes from PlatformConfig when a call completes:
//   "ads.init"                 start-up succeeds (default true); "ads.adapters" lists
//                              "name:state" pairs, by default "MobileAds:Ready"
//   "ads.<format>.load"        "ad" (default), "error", or "none" (neither ad nor error)
//   "ads.<format>.canShow"     a loaded ad may be shown (default true)
//   "ads.<format>.show"        what a shown ad does once open: "earn" (default: a rewarded format
//                              earns its reward, then closes), "close" (closes without a reward),
//                              "fail" (fails to open), "open" (stays open while so set)
//   "ads.<format>.click"       the player clicks the shown ad (default false)
//   "ads.showFrames"           frames a shown ad stays open before its outcome (default 3)
//   "ads.inspector"            the ad inspector opens (default true)
//   "ads.consent.required"     the user's region requires consent (default false)
//   "ads.consent.stored"       the status stored by an earlier run ("obtained", ...; default none)
//   "ads.consent.update"       the consent information update succeeds (default true)
//   "ads.consent.answer"       the user's answer on the consent form: "obtained", "declined" or
//                              "error"; while unset the form stays open
//   "ads.consent.privacyForm"  the privacy options form shows (default true)
// Formats are named "interstitial", "rewarded" and "rewardedInterstitial". Every call is
// recorded; completions and ad events arrive on the main thread in the frame's callback phase,
// never inside the call.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial };
const char* AdFormatName(AdFormat format);

struct AdapterStatus {
    std::string name;
    std::string state;  // "Ready", "NotReady"
};
struct InitializationStatus {
    std::vector<AdapterStatus> adapters;
};
struct AdValue {
    std::int64_t value;  // micros of the currency
    std::string  currencyCode;
};
struct Reward {
    double      amount;
    std::string type;
};

using AdError = std::optional<std::string>;  // a failure's message, or none

// One loaded ad, made by MobileAds::Load. It can be shown once; the game keeps it in a shared
// handle and destroys it. A destroyed ad raises no more events.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    FullScreenAd(AdFormat format, std::string adUnitId, int serial);

    AdFormat           format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    bool               CanShowAd() const;
    bool        IsShowing() const { return phase_ == Phase::Opening || phase_ == Phase::Open; }
    bool        IsDestroyed() const { return phase_ == Phase::Destroyed; }
    std::string GetResponseInfo() const;

    // Shows the ad; a rewarded format calls onEarned when the reward is earned, before it closes.
    void Show(std::function<void(const Reward&)> onEarned = nullptr);
    void Destroy();

    Event<const AdValue&>     OnAdPaid;
    Event<>                   OnAdImpressionRecorded;
    Event<>                   OnAdClicked;
    Event<>                   OnAdFullScreenContentOpened;
    Event<>                   OnAdFullScreenContentClosed;
    Event<const std::string&> OnAdFullScreenContentFailed;

    // --- The platform's frame work
    void Advance();  // one frame of a shown ad
    bool Finished() const { return phase_ == Phase::Done || phase_ == Phase::Destroyed; }

  private:
    enum class Phase { Loaded, Opening, Open, Done, Destroyed };

    AdFormat                           format_;
    std::string                        adUnitId_;
    int                                serial_;
    Phase                              phase_      = Phase::Loaded;
    int                                openFrames_ = 0;
    std::function<void(const Reward&)> onEarned_;
};

using AdHandle = std::shared_ptr<FullScreenAd>;

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* ConsentStatusName(ConsentStatus status);  // "Unknown", "NotRequired", ...

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    bool debugGeographyDisabled  = true;
};

class MobileAds {
  public:
    using InitCompletion = std::function<void(const std::optional<InitializationStatus>&)>;
    using LoadCompletion = std::function<void(AdHandle ad, const AdError& error)>;
    using Completion     = std::function<void(const AdError& error)>;

    struct Call {
        std::uint64_t order;   // across the platform layers, see PlatformConfig::NextCallOrder
        std::string   kind;    // "Initialize", "Load", "Show", "ConsentUpdate", ...
        std::string   detail;  // the format and ad unit, a setting's value
    };

    // --- Start-up. The status is absent when the start-up failed.
    static void Initialize(InitCompletion done);
    static void SetiOSAppPauseOnBackground(bool pause);
    static void SetRaiseAdEventsOnMainThread(bool onMainThread);
    static void SetRequestConfiguration();  // the default configuration
    static void OpenAdInspector(Completion done);

    // --- Ads: an ad, an error, or (as the real SDK may) neither.
    static void Load(AdFormat format, const std::string& adUnitId, LoadCompletion done);

    // --- Consent
    static ConsentStatus consentStatus();
    static bool          CanRequestAds();  // obtained or not required
    static void          UpdateConsent(const ConsentRequestParameters& parameters, Completion done);
    // Shows the form when consent is required; completes at once otherwise, or when answered.
    static void LoadAndShowConsentFormIfRequired(Completion done);
    static void ShowPrivacyOptionsForm(Completion done);
    static void ResetConsent();  // forgets the stored and the updated status
    static bool ConsentFormOpen();

    // --- Tests and the console
    static const std::vector<Call>& Calls();
    static int                      CountCalls(const std::string& kind);
    static std::vector<AdHandle>    OpenAds();
    static void                     Reset();  // also on Engine::Reset
};
