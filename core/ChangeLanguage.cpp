/*
 * Switches the two images of each complete Language item so that one is active and the other is
 * not, according to the current language. This happens once at Start; after a later language
 * change UpdateLanguage has to be called again, as nothing here listens for it.
 */
#include "core/ChangeLanguage.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/localization/Localization.h"

REGISTER_COMPONENT(Language) {
    type.Field("unselectedImage", &Language::unselectedImage)
        .Field("selectedImage", &Language::selectedImage)
        .Field("LanguageName", &Language::LanguageName);
}

REGISTER_COMPONENT(ChangeLanguage) {
    type.Method("UpdateLanguage", &ChangeLanguage::UpdateLanguage);
}

void ChangeLanguage::UpdateLanguage() {
    const std::string& current = Localization::CurrentLanguage();
    for (const Ref<Language>& item : GetComponentsInChildren<Language>(true)) {
        if (!item->LanguageName || !item->selectedImage || !item->unselectedImage) {
            Log::Warning("ChangeLanguage: language item \"{}\" lacks its name or an image; skipped",
                         item->name());
            continue;
        }
        // The unselected image is the one shown on the current language's item.
        const bool current_item = current.find(item->LanguageName->text) != std::string::npos;
        // The match is by substring: an item "Chinese" is marked for a current language "Chinese
        // (Simplified)" too, and an empty item text matches every language.
        item->unselectedImage->gameObject()->SetActive(current_item);
        item->selectedImage->gameObject()->SetActive(!current_item);
    }
}
