/*
 * Writes the current language into the Text on the same object whenever the language-change event
 * fires. The subscription is taken in OnEnable and given back in OnDisable through the id kept in
 * languageHandler_.
 */
#include "core/Setlanguangetext.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(Setlanguangetext) {
    type.Method("Onlocalize", &Setlanguangetext::Onlocalize);
}

void Setlanguangetext::Onlocalize() {
    Ref<Text> label = GetComponent<Text>();
    if (!label) {
        Log::Warning("Setlanguangetext on \"{}\": no text to show the language on", name());
        return;
    }
    label->text = Localization::CurrentLanguage();
}

void Setlanguangetext::OnEnable() {
    Ref<Setlanguangetext> self(this);
    languageHandler_ = Localization::languageChanged().Add([self](const std::string&) {
        if (self) self->Onlocalize();
    });
}

void Setlanguangetext::OnDisable() {
    if (languageHandler_) Localization::languageChanged().Remove(languageHandler_);
    // Cleared so that a second disable with no enable in between removes nothing.
    languageHandler_ = 0;
}
