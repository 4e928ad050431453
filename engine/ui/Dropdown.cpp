/*
 * Keeps a selected index within the option list and mirrors the selected option in the caption
 * text and image. Awake builds the options from scene data; after that, the methods that change
 * the value or the options end by refreshing the caption. Only SetValue raises onValueChanged, and
 * only when the clamped index differs from the current one.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRegistration.h"

REGISTER_COMPONENT(Dropdown) {
    UIRegistration::Describe(type);
}

void UIRegistration::Describe(TypeBuilder<Dropdown>& type) {
    type.Field("value", &Dropdown::value_)
        .Field("options", &Dropdown::optionTexts_)
        .Field("captionText", &Dropdown::captionText)
        .Field("captionImage", &Dropdown::captionImage)
        .Field("onValueChanged.targets", &Dropdown::onValueChangedTargets_)
        .Field("onValueChanged.methods", &Dropdown::onValueChangedMethods_)
        .Field("onValueChanged.arguments", &Dropdown::onValueChangedArguments_)
        .Method("SetValue", &Dropdown::SetValue);
}

Dropdown::Dropdown() {
    onValueChanged.SetSender(this);
}

Dropdown::Dropdown(const Dropdown& o)
    : Selectable(o),
      options(o.options),
      captionText(o.captionText),
      captionImage(o.captionImage),
      onValueChanged(o.onValueChanged),
      value_(o.value_),
      optionTexts_(o.optionTexts_),
      onValueChangedTargets_(o.onValueChangedTargets_),
      onValueChangedMethods_(o.onValueChangedMethods_),
      onValueChangedArguments_(o.onValueChangedArguments_) {
    // The event must report this dropdown, not the one it was copied from.
    onValueChanged.SetSender(this);
}

void Dropdown::Awake() {
    if (!onValueChangedMethods_.empty() || !onValueChangedTargets_.empty())
        onValueChanged.SetPersistentCalls(engine::ui::BuildPersistentCalls(
            onValueChangedTargets_, onValueChangedMethods_, onValueChangedArguments_,
            "Dropdown on '" + name() + "'"));
    // Options already present, added by code or copied from another dropdown, win over the scene's
    // texts.
    if (options.empty())
        for (const std::string& t : optionTexts_) options.emplace_back(t);
    optionTexts_.clear();
    // Clamped only now that the options exist: a loaded value of 5 with three options becomes 2.
    // No event is raised for it.
    value_ = options.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    // The empty list is handled apart because clamp needs its upper bound, size - 1, to be no
    // lower than 0.
    v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    // Comes last, so a listener that reads the dropdown finds the new value and caption.
    if (notify) onValueChanged.Invoke(v);
}

void Dropdown::SetValue(int v) {
    Set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.emplace_back(t);
    // The index stays put, but an option may now exist where there was none, as when the list was
    // empty.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& items) {
    options.insert(options.end(), items.begin(), items.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown =
        value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
    if (captionText) captionText->text = shown ? shown->text : "";
    if (captionImage) {
        captionImage->sprite = shown ? shown->image : Sprite();
        // Without a sprite to show, the image component is disabled, not just emptied.
        captionImage->SetEnabled(shown && shown->image);
    }
}
