/*
 * Chooses the language the game starts in: Awake asks the platform for the system language,
 * LanguageFor turns it into one of ten names, and Localization takes that name as current.
 */
#include "core/DefaultLanguageSelector.h"

#include "engine/core/TypeRegistry.h"
#include "engine/localization/Localization.h"

REGISTER_COMPONENT(DefaultLanguageSelector) {}

// Uses nothing but its argument, so it can be called without a component. Awake hands the returned
// string straight to Localization, so a new case needs a name spelled as Localization knows it.
std::string DefaultLanguageSelector::LanguageFor(SystemLanguage device) {
    switch (device) {
        case SystemLanguage::Arabic:
            return "Arabic";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Turkish:
            return "Turkish";
        case SystemLanguage::Russian:
            return "Russian";
        default:
            return "English";  // the simplified and traditional Chinese variants included
    }
}

void DefaultLanguageSelector::Awake() {
    Localization::SetCurrentLanguage(LanguageFor(Application::systemLanguage()));
}
