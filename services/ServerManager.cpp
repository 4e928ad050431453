/*
 * Starts the remote configuration and turns its answer into the shared values that pacing and
 * rating read. Awake runs StartUp, which claims the single instance, prepares the configuration
 * service when there is a connection and asks for a fetch; the answer passes through
 * ApplyRemoteSettings to SetRemoteConfigValues. That step also creates the rate prompt, can start
 * the ads SDK and starts SocialController, so along this path they wait for an answer. The shared
 * values are static and outlive the object, so a snapshot taken at load restores them on an engine
 * reset.
 */
#include "services/ServerManager.h"

#include <type_traits>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/Screen.h"
#include "services/AdmobAdsController.h"
#include "services/GoogleMobileAdsController.h"
#include "services/RatequillPrefabScript.h"
#include "services/SocialController.h"

namespace {

// The shared values of a run, as a run starts.
#define SERVER_MANAGER_SHARED(X)          \
    X(AndroidRatingURI)                   \
    X(disableAdmobCompletely)             \
    X(TimeBetweenInterstitialAds)         \
    X(ForceFirstInterstitial)             \
    X(TimeBetweenRewardedAds)             \
    X(TimeBetweenInterstitialRewardedAds) \
    X(TurnOffAdmobRewardVideo)            \
    X(nativeRateTime)                     \
    X(allowRateChanges)                   \
    X(showRateAfterMinutes)               \
    X(showRateOnWinOnly)                  \
    X(rateTitle)                          \
    X(rateDesc)                           \
    X(rateUiLink)                         \
    X(customRateDesc)                     \
    X(closeRateButtonTime)                \
    X(showCustomRateAfter)                \
    X(enableCustomRate)                   \
    X(nextCustomRateDaysAfter)            \
    X(timeDiffCustomNativeRate)           \
    X(RemoteChecked)                      \
    X(timeInterstitial)                   \
    X(timeRewarded)                       \
    X(timeCustomRate)                     \
    X(customRateStarBased)

// One member per listed name, each initialised from the static of the same name. A new shared
// value of ServerManager must join the list above, or it will carry its last value over into the
// next run.
struct RunStart {
#define SERVER_MANAGER_KEEP(name) \
    std::decay_t<decltype(ServerManager::name)> name = ServerManager::name;
    SERVER_MANAGER_SHARED(SERVER_MANAGER_KEEP)
#undef SERVER_MANAGER_KEEP
};

// Filled during static initialisation, after the inline statics of the header and before a run can
// change them. SetRemoteConfigValues also takes its fallback texts from here.
const RunStart kRunStart;

// The constant exists only so that the hook is registered at load. The instance is cleared by hand
// because it is not in the list.
const int resetHook = EngineHooks::reset().Add([] {
    ServerManager::instance = nullptr;
#define SERVER_MANAGER_RESTORE(name) ServerManager::name = kRunStart.name;
    SERVER_MANAGER_SHARED(SERVER_MANAGER_RESTORE)
#undef SERVER_MANAGER_RESTORE
});

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// expanded again. With "a{newline}b" the match at 1 becomes one line break and the next search
// starts at 2. The pattern must not be empty: it would match everywhere and the loop would not
// end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at             = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// The strings are keys separate from the C++ names, so a renamed member should keep its string.
// The static values and the two result callbacks are not registered.
REGISTER_COMPONENT(ServerManager) {
    using S = ServerManager;
    type.Field("LoadAdmobBeforeServerM", &S::LoadAdmobBeforeServerM)
        .Field("timeScale", &S::timeScale)
        .Field("RatequillPrefab", &S::RatequillPrefab)
        .Field("url", &S::url)
        .Field("MinSessionCountNativeRate", &S::MinSessionCountNativeRate)
        .Field("isAdmobInitialised", &S::isAdmobInitialised)
        .Field("EnableInterstitialAds", &S::EnableInterstitialAds)
        .Field("EnableRewardAds", &S::EnableRewardAds)
        .Field("EnableRewardInterstitialAds", &S::EnableRewardInterstitialAds)
        .Field("alternateCustomRate", &S::alternateCustomRate)
        .Field("EnableDebugLogs", &S::EnableDebugLogs)
        .Field("shouldReverseNativeCustomPopup", &S::shouldReverseNativeCustomPopup)
        .Field("counter", &S::counter)
        .Field("CustomRate", &S::CustomRate)
        .Method("InitializeRemoteConfigAsync", &S::InitializeRemoteConfigAsync)
        .Method("SetRemoteConfigValues", &S::SetRemoteConfigValues)
        .Method("InstantiateRatequill", &S::InstantiateRatequill)
        .Method("UpdateRateMeValues", &S::UpdateRateMeValues)
        .Method("LoadServerManager", &S::LoadServerManager)
        .Method("ShowInterstitialNoRateMe", &S::ShowInterstitialNoRateMe)
        .Method("ShowInterstitial", &S::ShowInterstitial)
        .Method("ShowRatequillNoInterstitial", &S::ShowRatequillNoInterstitial)
        .Method("ShowCustomRateMe", &S::ShowCustomRateMe)
        .Method("CustomRateClosed", &S::CustomRateClosed)
        .Method("ShowRatequill", &S::ShowRatequill)
        .Method("CustomRateClicked", &S::CustomRateClicked)
        .Method("OpenRateMe", &S::OpenRateMe)
        .Method("CancelRateMe", &S::CancelRateMe);
}

// --- Start-up

void ServerManager::Awake() {
    // A coroutine, because StartUp has to wait for the configuration service without blocking the
    // frame.
    StartCoroutine(StartUp());
}

// Once per run: the first copy starts the services and requests the configuration; a copy made
// later does nothing.
Routine ServerManager::StartUp() {
    // Tested before InitAwake, which would clear the flag again and let a late copy repeat the
    // whole start-up.
    if (RemoteChecked) co_return;
    InitAwake();
    // A second copy made before the request removes itself and, unlike the first, starts nothing.
    if (instance != this) co_return;
    // Without a connection only the service start and sign-in are skipped; the fetch below is
    // still requested.
    if (RemoteConfig::CheckInternetConnection()) {
        co_await InitializeRemoteConfigAsync();
        // After a failure nothing is fetched and RemoteChecked stays false, so the shared values
        // keep what they had before the configuration.
        if (startUpError_) {
            Log::Error("ServerManager: the remote configuration did not start: {}", *startUpError_);
            co_return;
        }
    }
    // The handler is added before the fetch is requested, so even an immediate answer finds it.
    // The answer can also come after this object is destroyed, hence the test of the reference.
    RemoteConfig::FetchCompleted().Add([self = Ref<ServerManager>(this)](const auto& response) {
        if (!self) {
            Log::Warning(
                "ServerManager: the configuration arrived after the service object was "
                "destroyed; not applied");
            return;
        }
        self->ApplyRemoteSettings(response);
    });
    RemoteConfig::FetchConfigs(UserAttributes{}, AppAttributes{});
    // Marks the request, not its answer: from here on later copies stop at once and
    // LoadServerManager leaves the pacing clocks alone.
    RemoteChecked = true;
}

void ServerManager::InitAwake() {
    // Runs before the duplicate test, so even a copy about to be destroyed applies its own log
    // switch.
    Log::SetEnabled(EnableDebugLogs);
    // The instance keeps pointing at the first copy, which is how StartUp recognises afterwards
    // that this one must stop.
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    // As a child of the persistent managers the object goes with them.
    if (!transform()->Parent()) DontDestroyOnLoad(gameObject());
    RemoteChecked    = false;
    enableCustomRate = true;
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
}

// The core services with default options, then with the environment "production", then an
// anonymous sign-in unless signed in; the first failure ends it.
Routine ServerManager::InitializeRemoteConfigAsync() {
    // A Routine hands no result to its caller, so the error travels in this member. It is cleared
    // first, so that an old failure is not taken for a new one.
    startUpError_.reset();
    RemoteConfig::Task initialize = RemoteConfig::Initialize();
    co_await initialize;
    if (initialize.Failed()) {
        startUpError_ = initialize.Error();
        co_return;
    }
    RemoteConfig::Task production = RemoteConfig::Initialize("production");
    co_await production;
    if (production.Failed()) {
        startUpError_ = production.Error();
        co_return;
    }
    // Leaving here with the error empty counts as success; an existing sign-in is kept.
    if (RemoteConfig::IsSignedIn()) co_return;
    RemoteConfig::Task signIn = RemoteConfig::SignInAnonymously();
    co_await signIn;
    if (signIn.Failed()) startUpError_ = signIn.Error();
}

void ServerManager::ApplyRemoteSettings(const RemoteConfig::ConfigResponse& configResponse) {
    Log::Info("configResponse.status {}", RemoteConfig::StatusName(configResponse.requestStatus));
    // The origin only selects the log text. The values are applied in every case, whatever the
    // status, because the fallbacks in SetRemoteConfigValues cover missing keys.
    switch (configResponse.requestOrigin) {
        case RemoteConfig::ConfigOrigin::Remote:
            Log::Info("time.RTime {}", Time::time());
            Log::Info(
                "<color=red>New settings loaded this session; update values "
                "accordingly.</color>");
            break;
        case RemoteConfig::ConfigOrigin::Cached:
            Log::Info(
                "<color=red>No settings loaded this session; using cached values from a "
                "previous session.</color>");
            break;
        case RemoteConfig::ConfigOrigin::Default:
            Log::Info("<color=red>No settings loaded this session; using default values.</color>");
            break;
    }
    SetRemoteConfigValues();
}

// Order matters here: the values are read first, then the rate prompt is created and configured,
// and the ads SDK and the social service come last. With the delays at their starting 8 and 1400
// minutes and the reverse switch on, the swap leaves showCustomRateAfter at 8 and
// showRateAfterMinutes at 1400.
void ServerManager::SetRemoteConfigValues() {
    using RC                           = RemoteConfig;
    disableAdmobCompletely             = RC::GetBool("disableAdmobCompletely", false);
    TimeBetweenInterstitialAds         = RC::GetFloat("TimeBetweenInterstitialAds", 50);
    TimeBetweenRewardedAds             = RC::GetFloat("TimeBetweenRewardedAds", 2);
    TimeBetweenInterstitialRewardedAds = RC::GetFloat("TimeBetweenInterstitialRewardedAds", 2);
    TurnOffAdmobRewardVideo            = RC::GetBool("TurnOffAdmobRewardVideo", false);
    ForceFirstInterstitial             = RC::GetBool("ForceFirstInterstitial", false);
    customRateStarBased                = RC::GetBool("customRateStarBased", false);
    alternateCustomRate                = RC::GetBool("alternateCustomRate", true);
    // The fallback is the present value, so a missing key keeps what was set on the service
    // object. The three Enable switches for ads below work the same way.
    shouldReverseNativeCustomPopup =
        RC::GetBool("shouldReverseNativeCustomPopup", shouldReverseNativeCustomPopup);
    allowRateChanges = RC::GetBool("allowRateChanges", false);
    rateUiLink       = RC::GetString("rateUiLink", AndroidRatingURI);
    // The fallback is the text from the start of the run, not one applied earlier. The {newline}
    // marker lets a remote text carry line breaks.
    customRateDesc =
        ReplaceAll(RC::GetString("customRateDesc", kRunStart.customRateDesc), "{newline}", "\n");
    closeRateButtonTime     = RC::GetFloat("closeRateButtonTime", 0);
    showCustomRateAfter     = RC::GetFloat("showCustomRateAfter", showCustomRateAfter);
    nextCustomRateDaysAfter = RC::GetInt("nextCustomRateDaysAfter", 1);
    EnableInterstitialAds   = RC::GetBool("EnableInterstitialAds", EnableInterstitialAds);
    EnableRewardAds         = RC::GetBool("EnableRewardAds", EnableRewardAds);
    EnableRewardInterstitialAds =
        RC::GetBool("EnableRewardInterstitialAds", EnableRewardInterstitialAds);

    // Needed even when rate changes are not allowed, since both rate conditions answer false while
    // there is no prompt object.
    InstantiateRatequill();
    // Without this permission the native review's remote settings are not read and the prompt is
    // not configured from here.
    if (allowRateChanges) {
        showRateAfterMinutes = RC::GetFloat("showRateAfterMinutes", nativeRateTime);
        showRateOnWinOnly    = RC::GetBool("showRateOnWinOnly", false);
        rateTitle            = RC::GetString("rateTitle", kRunStart.rateTitle);
        rateDesc             = RC::GetString("rateDesc", kRunStart.rateDesc);
        MinSessionCountNativeRate =
            RC::GetInt("MinSessionCountNativeRate", MinSessionCountNativeRate);
        UpdateRateMeValues();
    }
    // The rate prompt reads showRateAfterMinutes as the native review's delay after install and
    // showCustomRateAfter as the custom popup's delay after launch.
    if (shouldReverseNativeCustomPopup) std::swap(showCustomRateAfter, showRateAfterMinutes);

    // Reached only after disableAdmobCompletely has been read, so the remote key can still keep
    // the SDK from starting. The object is looked up as the ads controller's first child, then by
    // tag, then by name, and the search ends at the first object found, whether or not it carries
    // the component.
    if (!LoadAdmobBeforeServerM) {
        Ref<GameObject> startUp;
        if (Ref<AdmobAdsController> ads = AdmobAdsController::Instance;
            ads && ads->transform()->childCount() > 0)
            startUp = ads->transform()->GetChild(0)->gameObject();
        if (!startUp) startUp = GameObject::FindWithTag("GoogleUmpController");
        if (!startUp) startUp = GameObject::Find("GoogleMobileAdsController");
        Ref<GoogleMobileAdsController> sdk =
            startUp ? startUp->GetComponent<GoogleMobileAdsController>() : nullptr;
        if (!sdk)
            Log::Warning("ServerManager on '{}': no ads SDK start-up object; the ads stay off",
                         name());
        else if (!disableAdmobCompletely)
            sdk->InitializeGoogleMobileAds();
    }
    // The sign-in to the game services is thereby scheduled only after the configuration is
    // applied.
    if (SocialController::instance) SocialController::instance->StartSocialController();
    enableCustomRate = true;
}

// Can be called repeatedly: an existing prompt object is kept, and a missing template leaves the
// game without a rate prompt but otherwise running.
void ServerManager::InstantiateRatequill() {
    if (RatequillPrefabScript::Instance) return;
    if (!RatequillPrefab) {
        Log::Warning("ServerManager on '{}': no RatequillPrefab template; no rate prompt", name());
        return;
    }
    Ref<GameObject> made = Instantiate(RatequillPrefab, Vector3(0, 0, 0), Quat::identity());
    if (made) made->name = "RatequillPrefab";
}

void ServerManager::UpdateRateMeValues() {
    // The instance is looked up again after the creation, because that fails when the template is
    // missing; Configure is then skipped.
    if (!RatequillPrefabScript::Instance) InstantiateRatequill();
    if (Ref<RatequillPrefabScript> rate = RatequillPrefabScript::Instance) rate->Configure();
}

void ServerManager::LoadServerManager() {
    // Starts the gaps at the SDK's start instead of at zero. Stamped at 12 s with a gap of 50 s,
    // the first unforced interstitial passes only after 62 s. Once the configuration has been
    // requested the clocks keep their stamps.
    if (!RemoteChecked) {
        timeInterstitial = Time::time();
        timeRewarded     = Time::time();
        timeCustomRate   = Time::time();
    }
    Log::SetEnabled(EnableDebugLogs);
}

void ServerManager::RegisterAnalytics(const std::string& /*eventName*/,
                                      const std::string& /*urlString*/) {}
