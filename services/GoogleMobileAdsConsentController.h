#pragma once
// The consent component of the SDK start-up object: gathers the user's consent through the ads
// platform (an update of the consent information, then the consent form when it is required),
// shows the privacy options and resets what is stored.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"

class GoogleMobileAdsConsentController : public Behaviour {
    COMPONENT(GoogleMobileAdsConsentController, Behaviour)
  public:
    using ErrorCallback = std::function<void(const std::optional<std::string>& error)>;

    bool CanRequestAds() const;  // consent obtained or not required

    void GatherConsent(ErrorCallback onComplete);
    void ShowPrivacyOptionsForm(ErrorCallback onComplete);
    void ResetConsentInformation();
    void UpdateErrorPopup(const std::string& message);
};
