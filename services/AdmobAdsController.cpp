/*
 * Keeps one ad per format loaded, shows it and reports the outcome of rewarded shows. The formats
 * share one set of methods: SlotOf bundles a format's fields, and Load, Loaded, Register, Ready
 * and DestroyAd work through that bundle. A load passes the budget test in Load, arrives in Loaded
 * and gets its event handlers in Register; those handlers release the ad after it closes or fails,
 * and on most paths ask for the next. openRewardedShow_ ties a rewarded show to its single answer,
 * which passes through Answer. Awake must have copied the ad-unit identifiers, and ServerManager
 * must report the SDK as up, before a load goes out.
 */
#include "services/AdmobAdsController.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Application.h"
#include "engine/math/Math.h"
#include "services/ServerManager.h"

namespace {

// The instance and the identifiers are static and would survive an engine reset; the next Awake
// fills them again.
const int resetHook = EngineHooks::reset().Add([] {
    AdmobAdsController::Instance = nullptr;
    for (std::string* id :
         {&AdmobAdsController::interstitialAndroid, &AdmobAdsController::rewardAndroid,
          &AdmobAdsController::rewardInterstitialAndroid, &AdmobAdsController::interstitialIOS,
          &AdmobAdsController::rewardIOS, &AdmobAdsController::rewardInterstitialIOS})
        id->clear();
});

// The log texts of one format.
struct Texts {
    const char* blocked;
    const char* loading;
    const char* loadError;
    const char* nullAd;
    const char* loaded;
    const char* destroying;
    const char* paid;  // value, currency code
    const char* impression;
    const char* clicked;
    const char* opened;
    const char* closed;
    const char* failedToOpen;
};

// The tables have static lifetime, which Register relies on: its handlers keep references to them
// long after it has returned.
constexpr Texts kInterstitialTexts = {
    "\u23f3 LoadInterstitialAd blocked (cooldown).",
    "Loading interstitial ad.",
    "Interstitial ad failed to load an ad with error : ",
    "Unexpected error: Interstitial load event fired with null ad and null error.",
    "Interstitial ad loaded with response : ",
    "Destroying interstitial ad.",
    "Interstitial ad paid {0} {1}.",
    "Interstitial ad recorded an impression.",
    "Interstitial ad was clicked.",
    "Interstitial ad full screen content opened.",
    "Interstitial Ad full screen content closed.",
    "Interstitial ad failed to open full screen content with error : ",
};

// The two rewarded formats differ just in the blocked line, so their other log lines read the
// same.
constexpr Texts RewardedTexts(const char* blocked) {
    return {
        blocked,
        "Loading rewarded ad.",
        "Rewarded ad failed to load an ad with error : ",
        "Unexpected error: Rewarded load event fired with null ad and null error.",
        "Rewarded ad loaded with response : ",
        "Destroying rewarded ad.",
        "Rewarded ad paid {0} {1}.",
        "Rewarded ad recorded an impression.",
        "Rewarded ad was clicked.",
        "Rewarded ad full screen content opened.",
        "Rewarded Ad full screen content closed.",
        "Rewarded ad failed to open full screen content with error : ",
    };
}

constexpr Texts kRewardedTexts = RewardedTexts("\u23f3 LoadRewardedAd blocked (cooldown).");
constexpr Texts kRewardedInterstitialTexts =
    RewardedTexts("\u23f3 LoadRewardedInterstitialAd blocked (cooldown).");

bool Online() {
    return Application::internetReachability() != NetworkReachability::NotReachable;
}

}  // namespace

// The fields of one format, by reference, and its switch on the service object.
struct AdmobAdsController::Slot {
    // References, so a change made through a Slot lands in the controller's own field. Make a new
    // Slot where it is needed and don't keep one across a wait or in a handler: blockage and
    // enabled are copies from the moment it was made.
    AdHandle&          ad;
    int&               callsLeft;
    bool&              cooldown;
    int                blockage;  // s
    const std::string& adUnitId;
    bool               enabled;
    // Null for interstitials, so Answer tests the pointer; ShowRewarded uses it untested because
    // its two callers pass rewarded formats.
    ResultCallback*    callback;  // rewarded formats only
    const Texts&       text;
};

AdmobAdsController::Slot AdmobAdsController::SlotOf(AdFormat format) {
    // Without a service object the format counts as switched off.
    const Ref<ServerManager> server = ServerManager::instance;
    switch (format) {
        case AdFormat::Interstitial:
            return {_interstitialAd,
                    interstitialAdCallsLeft,
                    interstitialAdCooldown,
                    timeInterstitialAdBlockage,
                    interstitialAndroid,
                    server && server->EnableInterstitialAds,
                    nullptr,
                    kInterstitialTexts};
        case AdFormat::Rewarded:
            return {_rewardedAd,        rewardedAdCallsLeft,
                    rewardedAdCooldown, timeRewardedAdBlockage,
                    rewardAndroid,      server && server->EnableRewardAds,
                    &callBack,          kRewardedTexts};
        // Leaves the switch for the return below, which gives the function a result on its last
        // path.
        case AdFormat::RewardedInterstitial:
            break;
    }
    return {_rewardedInterstitialAd,        rewardedInterstitialAdCallsLeft,
            rewardedInterstitialAdCooldown, timeRewardedInterstitialAdBlockage,
            rewardInterstitialAndroid,      server && server->EnableRewardInterstitialAds,
            &callBackrewardInterstitial,    kRewardedInterstitialTexts};
}

REGISTER_COMPONENT(AdmobAdsController) {
    using A = AdmobAdsController;
    type.Field("GoogleUMPPrefab", &A::GoogleUMPPrefab)
        .Field("AndroidAppReviewPrefab", &A::AndroidAppReviewPrefab)
        .Field("interstitialAndroidG", &A::interstitialAndroidG)
        .Field("rewardAndroidG", &A::rewardAndroidG)
        .Field("rewardInterstitialAndroidG", &A::rewardInterstitialAndroidG)
        .Field("interstitialAppleG", &A::interstitialAppleG)
        .Field("rewardAppleG", &A::rewardAppleG)
        .Field("rewardInterstitialAppleG", &A::rewardInterstitialAppleG)
        .Field("interstitialAdCallsLeft", &A::interstitialAdCallsLeft)
        .Field("rewardedAdCallsLeft", &A::rewardedAdCallsLeft)
        .Field("rewardedInterstitialAdCallsLeft", &A::rewardedInterstitialAdCallsLeft)
        .Field("interstitialAdCooldown", &A::interstitialAdCooldown)
        .Field("rewardedAdCooldown", &A::rewardedAdCooldown)
        .Field("rewardedInterstitialAdCooldown", &A::rewardedInterstitialAdCooldown)
        .Field("timeInterstitialAdBlockage", &A::timeInterstitialAdBlockage)
        .Field("timeRewardedAdBlockage", &A::timeRewardedAdBlockage)
        .Field("timeRewardedInterstitialAdBlockage", &A::timeRewardedInterstitialAdBlockage)
        .Method("InitAdmob", &A::InitAdmob)
        .Method("LoadInterstitialAd", &A::LoadInterstitialAd)
        .Method("LoadRewardedAd", &A::LoadRewardedAd)
        .Method("LoadRewardedInterstitialAd", &A::LoadRewardedInterstitialAd)
        .Method("ShowInterstitial", &A::ShowInterstitial)
        .Method("DestroyInterstitialAd", &A::DestroyInterstitialAd)
        .Method("DestroyRewardedAd", &A::DestroyRewardedAd)
        .Method("DestroyRewardedInterstitialAd", &A::DestroyRewardedInterstitialAd);
}

// --- Creation

void AdmobAdsController::Awake() {
    // The first copy survives. A second one leaves before it can overwrite the static identifiers
    // or make another pair of children.
    if (Instance && Instance != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    // As a child of the persistent managers the object goes with them.
    if (!transform()->Parent()) DontDestroyOnLoad(gameObject());
    // The loads read these static copies and not the fields set on the object, so the copying has
    // to come before the first load.
    interstitialAndroid       = interstitialAndroidG;
    rewardAndroid             = rewardAndroidG;
    rewardInterstitialAndroid = rewardInterstitialAndroidG;
    interstitialIOS           = interstitialAppleG;
    rewardIOS                 = rewardAppleG;
    rewardInterstitialIOS     = rewardInterstitialAppleG;
    MakeChild(GoogleUMPPrefab, "GoogleMobileAdsController");  // the first child
    MakeChild(AndroidAppReviewPrefab, "AndroidAppReview");
}

void AdmobAdsController::OnDestroy() {
    // The held ads' handlers hold this object: let go of them.
    _interstitialAd         = nullptr;
    _rewardedAd             = nullptr;
    _rewardedInterstitialAd = nullptr;
}

Ref<GameObject> AdmobAdsController::MakeChild(const Ref<GameObject>& prefab,
                                              const char*            childName) {
    // A missing template costs one child and an error in the log; Awake ignores the result and
    // goes on.
    if (!prefab) {
        Log::Error("AdmobAdsController on '{}': no template for {}; not made", name(), childName);
        return nullptr;
    }
    Ref<GameObject> child = Instantiate(prefab, Vector3(0, 0, 0), Quat::identity());
    if (!child) return nullptr;
    child->name = childName;
    // Under this object the child persists along with it through scene changes.
    child->transform()->SetParent(transform());
    return child;
}

// --- Loads

void AdmobAdsController::InitAdmob() {
    // Does nothing until the SDK is up, so it has to be called again after that. A repeated call
    // is a full load request: it spends budget and replaces an ad already held.
    const Ref<ServerManager> server = ServerManager::instance;
    if (!server || !server->isAdmobInitialised) return;
    if (server->EnableInterstitialAds) LoadInterstitialAd();
    if (server->EnableRewardAds) LoadRewardedAd();
    if (server->EnableRewardInterstitialAds) LoadRewardedInterstitialAd();
}

void AdmobAdsController::LoadInterstitialAd() {
    Load(AdFormat::Interstitial);
}

void AdmobAdsController::LoadRewardedAd() {
    Load(AdFormat::Rewarded);
}

void AdmobAdsController::LoadRewardedInterstitialAd() {
    Load(AdFormat::RewardedInterstitial);
}

// Two loads are free; from then on each load starts a cooldown, and loads asked for during it
// are dropped, never retried.
void AdmobAdsController::Load(AdFormat format) {
    const Ref<ServerManager> server = ServerManager::instance;
    Slot                     s      = SlotOf(format);
    // Tested before the budget, so a request refused here costs neither a free load nor a
    // cooldown.
    if (!server || !server->isAdmobInitialised || !s.enabled) return;
    // With 2 free loads, the first two requests take the count to 1 and 0. The third goes through
    // and starts the cooldown, and a fourth within the blockage time, 7 s for interstitials by
    // default, is dropped. After that the next request goes through and starts another cooldown.
    if (s.callsLeft > 0) {
        --s.callsLeft;
    } else if (s.cooldown) {
        Log::Info(s.text.blocked);
        return;
    } else {
        StartCoroutine(Cooldown(format));
    }
    if (format == AdFormat::Interstitial) ExecuteInterstitialAd();
    if (format == AdFormat::RewardedInterstitial) ExecuteRewardedInterstitialAd();
    // The slot is emptied before the request, so the format has no ad to show until Loaded stores
    // the new one. Destroying an ad whose rewarded show is open also answers that show with false.
    if (s.ad) DestroyAd(format);
    Log::Info(s.text.loading);
    MobileAds::Load(format, s.adUnitId,
                    [self = Ref<AdmobAdsController>(this), format](AdHandle ad, const AdError& e) {
                        if (self) self->Loaded(format, std::move(ad), e);
                    });
}

void AdmobAdsController::Loaded(AdFormat format, AdHandle ad, const AdError& error) {
    Slot s = SlotOf(format);
    // A failed load leaves the slot as it is and is not repeated from here; a later reloading
    // ready test or show request asks again.
    if (error) return Log::Error(std::string(s.text.loadError) + *error);
    if (!ad) return Log::Error(s.text.nullAd);
    Log::Info(std::string(s.text.loaded) + ad->GetResponseInfo());
    // Two loads in flight: the older ad is released rather than dropped unseen.
    if (s.ad && s.ad != ad) s.ad->Destroy();
    // Stored before the handlers are added, since they compare their ad with the one in the slot.
    s.ad = ad;
    Register(format, ad);
}

Routine AdmobAdsController::Cooldown(AdFormat format) {
    // The slot is looked up anew on both sides of the wait. While the flag is up, Load drops
    // requests for this format once the free loads are spent.
    SlotOf(format).cooldown = true;
    co_await WaitForSeconds{static_cast<float>(SlotOf(format).blockage)};
    SlotOf(format).cooldown = false;
}

void AdmobAdsController::Register(AdFormat format, const AdHandle& ad) {
    const Ref<AdmobAdsController>     self(this);
    const Texts&                      text = SlotOf(format).text;
    // The handlers are stored inside the ad itself. A shared handle captured there would make the
    // ad keep itself alive, so they hold a weak one.
    const std::weak_ptr<FullScreenAd> weak = ad;
    ad->OnAdPaid.Add([&text](const AdValue& v) {
        // The text is picked at run time, so fmt cannot check it while compiling and needs the
        // runtime wrapper. {0} takes the value and {1} the currency code.
        Log::Info(fmt::format(fmt::runtime(text.paid), v.value, v.currencyCode));
    });
    ad->OnAdImpressionRecorded.Add([&text] { Log::Info(text.impression); });
    ad->OnAdClicked.Add([&text] { Log::Info(text.clicked); });
    ad->OnAdFullScreenContentOpened.Add([&text] { Log::Info(text.opened); });
    ad->OnAdFullScreenContentClosed.Add([self, format, weak, &text] {
        Log::Info(text.closed);
        if (!self) return;
        // After an earned reward the show has already been answered with true and is no longer
        // open, so this call does nothing then. For an interstitial it does nothing either.
        self->Answer(format, false);  // no reward was earned before the close
        // The comparison keeps a late close of an ad that was already replaced from destroying its
        // successor at this step. The load that follows is subject to the budget like any other.
        if (self->SlotOf(format).ad == weak.lock()) self->DestroyAd(format);
        self->Load(format);
    });
    ad->OnAdFullScreenContentFailed.Add([self, format, weak, &text](const std::string& error) {
        Log::Error(std::string(text.failedToOpen) + error);
        if (!self) return;
        if (format == AdFormat::Interstitial) {
            // The spent ad is let go of, so the next show request asks for a new one.
            AdHandle& held = self->_interstitialAd;
            if (held && held == weak.lock()) {
                held->Destroy();
                held = nullptr;
            }
            return;
        }
        // The caller hears of the failure before the ad is released and a new load is asked for.
        // Unlike an interstitial, a rewarded format reloads at once and does not wait for the next
        // show request.
        self->Answer(format, false);
        if (self->SlotOf(format).ad == weak.lock()) self->DestroyAd(format);
        self->Load(format);
    });
}

// --- Ready tests

bool AdmobAdsController::Ready(AdFormat format, bool reload) {
    const Ref<ServerManager> server = ServerManager::instance;
    if (!server || !server->isAdmobInitialised || !Online()) return false;
    // This one switch turns off both rewarded formats and leaves interstitials alone.
    if (format != AdFormat::Interstitial && ServerManager::TurnOffAdmobRewardVideo) return false;
    Slot s = SlotOf(format);
    if (!s.ad) {
        // Reached when the SDK is up and the device online, so a request is not spent on a load
        // that could not work. The answer is false even if a load starts; the caller has to ask
        // again later.
        if (reload) Load(format);
        return false;
    }
    // An ad that is held but cannot be shown gives false and is not reloaded, whatever the reload
    // argument says.
    return s.ad->CanShowAd();
}

bool AdmobAdsController::IsInterstitialLoadedInternal() {
    // Without reload the test leaves the slot and the load budget untouched, so it can be polled
    // freely.
    return Ready(AdFormat::Interstitial, false);
}

bool AdmobAdsController::IsRewardVideoLoadedInternal() {
    return Ready(AdFormat::Rewarded, false);
}

bool AdmobAdsController::IsRewardInterstitialVideoLoadedInternal() {
    return Ready(AdFormat::RewardedInterstitial, false);
}

bool AdmobAdsController::IsInterstitialLoaded() {
    // With reload, an empty slot turns the question into a load request, which can use up a free
    // load or start a cooldown.
    return Ready(AdFormat::Interstitial, true);
}

bool AdmobAdsController::IsRewardVideoLoaded() {
    return Ready(AdFormat::Rewarded, true);
}

bool AdmobAdsController::IsRewardInterstitialVideoLoaded() {
    return Ready(AdFormat::RewardedInterstitial, true);
}

// --- Shows

void AdmobAdsController::ShowInterstitial() {
    const Ref<ServerManager> server = ServerManager::instance;
    if (!server || !server->isAdmobInitialised || !server->EnableInterstitialAds) return;
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        Log::Info("Showing interstitial ad.");
        _interstitialAd->Show();
    } else {
        Log::Error("Interstitial ad is not ready yet.");
    }
    // Asks for a load just when the slot is empty. After a normal show the ad stays in the slot
    // until its close handler releases it and loads the next.
    if (!_interstitialAd) LoadInterstitialAd();
}

void AdmobAdsController::ShowRewardBasedVideo(ResultCallback callback) {
    ShowRewarded(AdFormat::Rewarded, std::move(callback));
}

void AdmobAdsController::ShowRewardInterstitialBasedVideo(ResultCallback callback) {
    ShowRewarded(AdFormat::RewardedInterstitial, std::move(callback));
}

// The answer comes from the ad: true once the reward is earned, false when it fails to open or
// closes without it. One answer per show, and one rewarded show at a time.
void AdmobAdsController::ShowRewarded(AdFormat format, ResultCallback callback) {
    // Covers both rewarded formats. The new caller gets false through its own callback, and the
    // stored callback of the open show is not overwritten.
    if (openRewardedShow_) {
        Log::Warning("Rewarded ad is already showing.");
        if (callback) callback(false);
        return;
    }
    // The callback is stored ahead of the checks, because the refusals below answer through the
    // stored copy.
    Slot s        = SlotOf(format);
    *s.callback   = std::move(callback);
    const auto no = [&s] {
        // Calls a copy, because the callback may ask for another show and so replace the stored
        // function while it is running.
        if (ResultCallback answer = *s.callback) answer(false);
    };
    const Ref<ServerManager> server = ServerManager::instance;
    if (!server || !server->isAdmobInitialised || !s.enabled) return no();
    if (!s.ad || !s.ad->CanShowAd()) {
        Log::Error("Rewarded ad is not ready yet.");
        no();
        // s.ad is a reference, so this sees the slot as the callback left it. An ad that is held
        // but not showable stays.
        if (!s.ad) Load(format);
        return;
    }
    Log::Info("Showing rewarded ad.");
    // Set before Show, since Answer ignores events for a format that is not marked as open.
    openRewardedShow_ = format;
    s.ad->Show([self = Ref<AdmobAdsController>(this), format](const Reward& reward) {
        Log::Info("Rewarded ad granted a reward: {} {}", reward.amount, reward.type);
        if (self) self->Answer(format, true);
    });
}

void AdmobAdsController::Answer(AdFormat format, bool watched) {
    // Lets through one answer per show. An earned reward answers true and clears the mark, and the
    // false from the close that follows stops here. Interstitials are never marked, so they stop
    // here too.
    if (openRewardedShow_ != format) return;
    // Cleared before the callback runs, so a show requested from inside it is not refused as
    // already showing.
    openRewardedShow_.reset();
    if (ResultCallback* stored = SlotOf(format).callback)
        if (ResultCallback answer = *stored) answer(watched);
}

void AdmobAdsController::DestroyAd(AdFormat format) {
    Slot s = SlotOf(format);
    if (!s.ad) return;
    Log::Info(s.text.destroying);
    s.ad->Destroy();
    // Emptied before the answer, so a callback that tests for an ad or asks for a show does not
    // find the destroyed one.
    s.ad = nullptr;
    Answer(format, false);  // a show destroyed while open pays nothing
}

void AdmobAdsController::DestroyInterstitialAd() {
    DestroyAd(AdFormat::Interstitial);
}

void AdmobAdsController::DestroyRewardedAd() {
    DestroyAd(AdFormat::Rewarded);
}

void AdmobAdsController::DestroyRewardedInterstitialAd() {
    DestroyAd(AdFormat::RewardedInterstitial);
}

void AdmobAdsController::ExecuteInterstitialAd() {
    Log::Info("\u2705 Interstitial Ad Loaded");
}

void AdmobAdsController::ExecuteRewardedInterstitialAd() {
    Log::Info("\u2705 Rewarded Interstitial Ad Loaded");
}

void AdmobAdsController::ExecuteRewardedAd() {
    Log::Info("\u2705 Rewarded Ad Loaded");
}
