/*
 * Runs the user's consent through the ads platform and reports the outcome to the caller as an
 * optional error text. Both asynchronous requests wrap the caller's callback, so an error reaches
 * the caller first and UpdateErrorPopup after it. GatherConsent chains two platform calls and ends
 * each of its paths through the same wrapped callback.
 */
#include "services/GoogleMobileAdsConsentController.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/MobileAds.h"

REGISTER_COMPONENT(GoogleMobileAdsConsentController) {
    type.Method("ResetConsentInformation",
                &GoogleMobileAdsConsentController::ResetConsentInformation)
        .Method("UpdateErrorPopup", &GoogleMobileAdsConsentController::UpdateErrorPopup);
}

namespace {

// The caller's completion, and the error popup after it.
GoogleMobileAdsConsentController::ErrorCallback WithErrorPopup(
    Ref<GoogleMobileAdsConsentController>           self,
    GoogleMobileAdsConsentController::ErrorCallback onComplete) {
    // An empty onComplete is skipped, so a caller may pass none. The component is tested when the
    // completion runs, not when it is made, because the platform may answer later.
    return [self, onComplete = std::move(onComplete)](const std::optional<std::string>& error) {
        if (onComplete) onComplete(error);
        if (self && error) self->UpdateErrorPopup(*error);
    };
}

}  // namespace

bool GoogleMobileAdsConsentController::CanRequestAds() const {
    return MobileAds::CanRequestAds();
}

// The consent information first; when it does not allow ads yet, the form if it is required.
void GoogleMobileAdsConsentController::GatherConsent(ErrorCallback onComplete) {
    Log::Info("Gathering consent.");
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugGeographyDisabled  = true;
    ErrorCallback done =
        WithErrorPopup(Ref<GoogleMobileAdsConsentController>(this), std::move(onComplete));
    // done is copied into each nested lambda, as the locals here end when this function returns.
    // One of three exits calls it: the update failed, ads are already allowed, or the form has
    // finished.
    MobileAds::UpdateConsent(parameters, [done](const AdError& updateError) {
        if (updateError) return done(updateError);
        if (MobileAds::CanRequestAds()) return done(std::nullopt);
        MobileAds::LoadAndShowConsentFormIfRequired(
            [done](const AdError& formError) { done(formError); });
    });
}

void GoogleMobileAdsConsentController::ShowPrivacyOptionsForm(ErrorCallback onComplete) {
    Log::Info("Showing privacy options form.");
    ErrorCallback done =
        WithErrorPopup(Ref<GoogleMobileAdsConsentController>(this), std::move(onComplete));
    MobileAds::ShowPrivacyOptionsForm([done](const AdError& error) { done(error); });
}

void GoogleMobileAdsConsentController::ResetConsentInformation() {
    MobileAds::ResetConsent();
}

void GoogleMobileAdsConsentController::UpdateErrorPopup(const std::string& message) {
    // An empty message logs nothing.
    if (!message.empty()) Log::Info("Consent Error " + message);
}
