#pragma once
// The consent and SDK start-up object, the first child of the ads controller. On its first frame
// it sets the SDK up, starts it when consent from an earlier run allows ads, and gathers consent;
// a consent given later starts it from the consent's completion. Whether the SDK starts at once or
// after the remote configuration is ServerManager.LoadAdmobBeforeServerM's choice.

#include <optional>

#include "engine/core/Component.h"
#include "services/GoogleMobileAdsConsentController.h"

class GoogleMobileAdsController : public Behaviour {
    COMPONENT(GoogleMobileAdsController, Behaviour)
  public:
    static inline Ref<GoogleMobileAdsController> Instance;  // the surviving copy
    // No value: the start-up has not run or has failed; false: running; true: done.
    static inline std::optional<bool> _isInitialized;

    Ref<GoogleMobileAdsConsentController> _consentController;  // set on the template

    void InitializeGoogleMobileAds();  // starts the SDK once
    void InitializeGoogleMobileAdsConsent();
    void OpenAdInspector();
    void OpenPrivacyOptions();

  protected:
    void Awake() override;
    void Start() override;

  private:
    void StartWhenConsentAllows();
};
