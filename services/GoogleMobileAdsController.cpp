/*
 * Brings the ads SDK up once consent allows it and orders that against the loading of the remote
 * configuration. Start configures the platform, tries a start on consent already held, then
 * gathers consent, whose completion can try again. Both tries go through StartWhenConsentAllows,
 * which either initialises the SDK here or asks the server manager to load first. The static
 * _isInitialized is shared by those tries and keeps a running or finished start from being
 * repeated.
 */
#include "services/GoogleMobileAdsController.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/MobileAds.h"
#include "services/AdmobAdsController.h"
#include "services/ServerManager.h"

namespace {

// Statics outlive the component, so the engine's reset clears them. A leftover _isInitialized
// would make the next InitializeGoogleMobileAds return at once.
const int resetHook = EngineHooks::reset().Add([] {
    GoogleMobileAdsController::Instance = nullptr;
    GoogleMobileAdsController::_isInitialized.reset();
});

}  // namespace

REGISTER_COMPONENT(GoogleMobileAdsController) {
    using G = GoogleMobileAdsController;
    type.Field("_consentController", &G::_consentController)
        .Method("InitializeGoogleMobileAds", &G::InitializeGoogleMobileAds)
        .Method("InitializeGoogleMobileAdsConsent", &G::InitializeGoogleMobileAdsConsent)
        .Method("OpenAdInspector", &G::OpenAdInspector)
        .Method("OpenPrivacyOptions", &G::OpenPrivacyOptions);
}

void GoogleMobileAdsController::Awake() {
    // A second copy destroys its whole object and returns before it can replace Instance.
    if (Instance && Instance != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    if (!transform()->Parent()) DontDestroyOnLoad(gameObject());
}

// The platform settings come before either path that can initialise the SDK. Consent is gathered
// even when the earlier consent already allowed ads, so StartWhenConsentAllows can run twice in
// one session.
void GoogleMobileAdsController::Start() {
    MobileAds::SetiOSAppPauseOnBackground(true);
    MobileAds::SetRaiseAdEventsOnMainThread(true);
    MobileAds::SetRequestConfiguration();
    if (MobileAds::CanRequestAds()) StartWhenConsentAllows();  // consent from an earlier run
    InitializeGoogleMobileAdsConsent();
}

// At once, or (deferred) after the remote configuration, which then starts the SDK.
void GoogleMobileAdsController::StartWhenConsentAllows() {
    const Ref<ServerManager> server = ServerManager::instance;
    if (!server) {
        Log::Warning("GoogleMobileAdsController on '{}': no ServerManager; the SDK does not start",
                     name());
        return;
    }
    // True: the SDK starts first and its completion loads the server manager. False: the server
    // manager loads first and this object does not start the SDK itself.
    if (server->LoadAdmobBeforeServerM)
        InitializeGoogleMobileAds();
    else
        server->LoadServerManager();
}

void GoogleMobileAdsController::InitializeGoogleMobileAdsConsent() {
    Log::Info("Google Mobile Ads gathering consent.");
    if (!_consentController) {
        Log::Error("GoogleMobileAdsController on '{}': no consent controller; no consent gathered",
                   name());
        return;
    }
    _consentController->GatherConsent(
        [self = Ref<GoogleMobileAdsController>(this)](const std::optional<std::string>& error) {
            if (error)
                Log::Error("Failed to gather consent with error: " + *error);
            else
                Log::Info(std::string("Google Mobile Ads consent updated: ") +
                          ConsentStatusName(MobileAds::consentStatus()));
            // The platform is asked after an error too, so consent that is still in force can
            // start the SDK although this update failed.
            if (self && MobileAds::CanRequestAds()) self->StartWhenConsentAllows();
        });
}

void GoogleMobileAdsController::InitializeGoogleMobileAds() {
    // This tests whether a value is present, not what it is: false, meaning a start is running,
    // returns as well.
    if (_isInitialized) return;  // running or done
    // Set before the asynchronous call, so that a second call made while the SDK starts finds a
    // value and returns.
    _isInitialized                  = false;
    const Ref<ServerManager> server = ServerManager::instance;
    if (!server) {
        Log::Warning("GoogleMobileAdsController on '{}': no ServerManager; the SDK does not start",
                     name());
        // Nothing was started, so the state goes back to no value and a later call can try again.
        _isInitialized.reset();
        return;
    }
    if (server->isAdmobInitialised) return;
    Log::Info("Google Mobile Ads Initializing.");
    // The completion captures nothing: it works on statics and looks the server manager up again,
    // since the one found above may have gone by then.
    MobileAds::Initialize([](const std::optional<InitializationStatus>& status) {
        const Ref<ServerManager> server = ServerManager::instance;
        if (!status) {
            Log::Error("Google Mobile Ads initialization failed.");
            _isInitialized.reset();  // a later call may try again
            // A failed ads start must not hold back the configuration: when the server manager was
            // waiting for the SDK, it is loaded here all the same.
            if (server && server->LoadAdmobBeforeServerM) {
                server->isAdmobInitialised = false;
                server->LoadServerManager();
            }
            return;
        }
        for (const AdapterStatus& adapter : status->adapters)
            Log::Info("Adapter {} is {}", adapter.name, adapter.state);
        Log::Info("Google Mobile Ads initialization complete.");
        _isInitialized = true;
        if (!server) return;
        // Set before InitAdmob and LoadServerManager are called, so that the flag is already true
        // while they run.
        server->isAdmobInitialised = true;
        if (AdmobAdsController::Instance) AdmobAdsController::Instance->InitAdmob();
        if (server->LoadAdmobBeforeServerM) server->LoadServerManager();
    });
}

void GoogleMobileAdsController::OpenAdInspector() {
    Log::Info("Opening ad Inspector.");
    MobileAds::OpenAdInspector([](const AdError& error) {
        if (error)
            Log::Error("Ad Inspector failed to open with error: " + *error);
        else
            Log::Info("Ad Inspector opened successfully.");
    });
}

void GoogleMobileAdsController::OpenPrivacyOptions() {
    if (!_consentController) {
        Log::Error("GoogleMobileAdsController on '{}': no consent controller; no privacy form",
                   name());
        return;
    }
    // On a failure this callback logs first, then the consent controller passes the same error to
    // its UpdateErrorPopup, which gives a second log line.
    _consentController->ShowPrivacyOptionsForm([](const std::optional<std::string>& error) {
        if (error)
            Log::Error("Failed to show consent privacy form with error: " + *error);
        else
            Log::Info("Privacy form opened successfully.");
    });
}
