/*
 * Gathers the rate package's thresholds, texts and store address and passes them to
 * Ratequill::Init. Awake settles which copy is the live one and fills in the store ids, Start
 * configures from that copy, and Configure can run again to pick up changed values. Server values
 * are written into the component's own fields first, so they replace the stored ones and remain
 * there for later calls. The dialog's presenter is attached last, after Init.
 */
#include "services/RatequillPrefabScript.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Application.h"
#include "services/Ratequill.h"
#include "services/ServerManager.h"

namespace {

// The static handle outlives an engine reset. Left set, it could make the next run's first copy
// take itself for a duplicate in Awake and remove its object.
const int resetHook = EngineHooks::reset().Add([] { RatequillPrefabScript::Instance = nullptr; });

// Hours to whole seconds in single precision, as stored configurations expect (8 minutes give 481
// seconds). A value beyond 32 bits is held at the limit.
std::int32_t Seconds(float hours, const char* what) {
    const float s = std::ceil(hours * 3600.0f);
    // Comparisons with NaN are false, so without this test it would pass both range checks below
    // and reach the cast, which is undefined for it.
    if (std::isnan(s)) {
        Log::Warning("RatequillPrefabScript: {} is not a number; 0 s", what);
        return 0;
    }
    // The bound is 2^31 because a float cannot hold 2147483647 exactly. The lower bound, -2^31,
    // fits both types, so that test is strict. Infinities are caught by these two checks as well.
    if (s >= 2147483648.0f) {
        Log::Warning("RatequillPrefabScript: {} of {} h is beyond 32 bits of seconds; held there",
                     what, hours);
        return std::numeric_limits<std::int32_t>::max();
    }
    if (s < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(s);
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return "";
    // A non-blank character is known to exist here, so the second search cannot fail. For " Rate "
    // the first is 1 and the last 4, giving a length of 4.
    return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

}  // namespace

REGISTER_COMPONENT(RatequillPrefabScript) {
    using R = RatequillPrefabScript;
    type.Field("minSessionCount", &R::minSessionCount)
        .Field("minCustomEventsCount", &R::minCustomEventsCount)
        .Field("delayAfterInstallInHours", &R::delayAfterInstallInHours)
        .Field("delayAfterLaunchInHours", &R::delayAfterLaunchInHours)
        .Field("postponeCooldownInHours", &R::postponeCooldownInHours)
        .Field("requireInternetConnection", &R::requireInternetConnection)
        .Field("title", &R::title)
        .Field("message", &R::message)
        .Field("rateButton", &R::rateButton)
        .Field("postponeButton", &R::postponeButton)
        .Field("rejectButton", &R::rejectButton)
        .Field("appStoreAppId", &R::appStoreAppId)
        .Field("playMarketAppBundleId", &R::playMarketAppBundleId)
        .Field("useIOSReview", &R::useIOSReview)
        .Field("customUIWindow", &R::customUIWindow)
        .Field("clearOnStart", &R::clearOnStart)
        .Field("logDebugMessages", &R::logDebugMessages)
        .Method("Configure", &R::Configure);
}

// The first copy survives scene loads; a later one removes its object.
void RatequillPrefabScript::Awake() {
    if (Instance && Instance != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    if (!transform()->Parent()) DontDestroyOnLoad(gameObject());
    // Both ids are overwritten, so values stored for these fields do not reach the store address
    // built in Configure.
    appStoreAppId         = "";
    playMarketAppBundleId = Application::identifier();
}

void RatequillPrefabScript::Start() {
    if (Instance == this) Configure();  // a later copy goes at the frame's end
}

void RatequillPrefabScript::Configure() {
    using Tindlewick::Ratequill;
    Ratequill&        rate    = Ratequill::Instance();
    const std::string rateUrl = Ratequill::GetStoreUrl(appStoreAppId, playMarketAppBundleId);
    rate.DebugMode            = false;
    // The flag covers only the texts and the session count; the two delays below come from the
    // server either way. Without a live ServerManager the session count keeps its present value.
    if (ServerManager::allowRateChanges) {
        title   = ServerManager::rateTitle;
        message = ServerManager::rateDesc;
        if (Ref<ServerManager> server = ServerManager::instance)
            minSessionCount = server->MinSessionCountNativeRate;
    }
    // Minutes become hours here and Seconds turns them back: 90 minutes give 1.5 h, then 5400 s.
    // Values set on the component for these two delays are lost at each call.
    delayAfterInstallInHours = ServerManager::showRateAfterMinutes / 60.0f;
    delayAfterLaunchInHours  = ServerManager::showCustomRateAfter / 60.0f;

    Tindlewick::RatequillConditions conditions;
    conditions.MinSessionCount      = minSessionCount;
    conditions.MinCustomEventsCount = minCustomEventsCount;
    conditions.DelayAfterInstallInSeconds =
        Seconds(delayAfterInstallInHours, "delayAfterInstallInHours");
    conditions.DelayAfterLaunchInSeconds =
        Seconds(delayAfterLaunchInHours, "delayAfterLaunchInHours");
    conditions.RequireInternetConnection = requireInternetConnection;
    conditions.PostponeCooldownInSeconds =
        Seconds(postponeCooldownInHours, "postponeCooldownInHours");

    Tindlewick::RatequillTextSettings texts;
    texts.Title               = Trim(title);
    texts.Message             = Trim(message);
    texts.RateButtonTitle     = Trim(rateButton);
    texts.PostponeButtonTitle = Trim(postponeButton);
    // A blank title leaves the optional unset instead of holding an empty string, which is how the
    // package knows to leave the button out.
    if (const std::string reject = Trim(rejectButton); !reject.empty())
        texts.RejectButtonTitle = reject;
    Tindlewick::RatequillSettings settings;
    settings.UseIOSReview = useIOSReview;

    rate.Init(rateUrl, conditions, texts, settings);
    Log::Info(
        "RatequillPrefabScript: rate conditions configured; native review {} s after install, "
        "custom popup {} s after launch",
        conditions.DelayAfterInstallInSeconds, conditions.DelayAfterLaunchInSeconds);

    // Dropped first, so a presenter from an earlier call does not linger when the window has been
    // removed or no longer carries one.
    rate.AlertAdapter = nullptr;
    if (customUIWindow) {
        customUIWindow->SetActive(false);
        for (const Ref<Component>& c : customUIWindow->GetComponents<Component>()) {
            // The interface is unrelated to Component, so only a run-time cast can find it. The
            // first component that implements it wins.
            auto* presenter = dynamic_cast<Tindlewick::IAlertPlatformAdapter*>(c.get());
            if (!presenter) continue;
            // The handle keeps the window's component alive as long as the package holds it.
            auto holder = std::make_shared<Ref<Component>>(c);
            // This constructor shares ownership with holder but points at the presenter. When the
            // last copy goes, only the Ref is released; the presenter itself is not deleted
            // through this pointer.
            rate.AlertAdapter =
                std::shared_ptr<Tindlewick::IAlertPlatformAdapter>(holder, presenter);
            break;
        }
        if (!rate.AlertAdapter)
            Log::Warning(
                "RatequillPrefabScript on '{}': customUIWindow '{}' has no dialog "
                "presenter; the native dialog is used",
                name(), customUIWindow->name);
    }
}
