/*
 * Keeps an on/off state, shows or hides its graphic to match, and lets a group keep its members
 * exclusive. Toggles join their group when enabled and leave it when disabled, so the group only
 * deals with enabled ones. Set stores the new state, has the group turn the others off and then
 * notifies.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIRegistration.h"

REGISTER_COMPONENT(Toggle) {
    UIRegistration::Describe(type);
}

void UIRegistration::Describe(TypeBuilder<Toggle>& type) {
    type.Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged.targets", &Toggle::onValueChangedTargets_)
        .Field("onValueChanged.methods", &Toggle::onValueChangedMethods_)
        .Field("onValueChanged.arguments", &Toggle::onValueChangedArguments_)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

REGISTER_COMPONENT(ToggleGroup) {
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

Toggle::Toggle() {
    onValueChanged.SetSender(this);
}

Toggle::Toggle(const Toggle& o)
    : Selectable(o),
      onValueChanged(o.onValueChanged),
      graphic(o.graphic),
      group(o.group),
      isOn_(o.isOn_),
      onValueChangedTargets_(o.onValueChangedTargets_),
      onValueChangedMethods_(o.onValueChangedMethods_),
      onValueChangedArguments_(o.onValueChangedArguments_) {
    onValueChanged.SetSender(this);
}

void Toggle::Awake() {
    if (!onValueChangedMethods_.empty() || !onValueChangedTargets_.empty())
        onValueChanged.SetPersistentCalls(engine::ui::BuildPersistentCalls(
            onValueChangedTargets_, onValueChangedMethods_, onValueChangedArguments_,
            "Toggle on '" + name() + "'"));
    // Done directly because Set would return early for an unchanged state and leave the graphic
    // out of step with the loaded value.
    if (graphic) graphic->SetActive(isOn_);
}

void Toggle::OnEnable() {
    if (group) group->Register(*this);
}

void Toggle::OnDisable() {
    if (group) group->Unregister(*this);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    // In a group that must keep one on, the member that is on stays on.
    if (!on && group && group->enabled() && !group->allowSwitchOff && IsActiveAndEnabled()) return;
    isOn_ = on;
    if (graphic) graphic->SetActive(on);
    // The others go off before this toggle notifies, so listeners hear the old member's false
    // before the new one's true. The others notify even when this change is silent.
    if (on && group && group->enabled() && IsActiveAndEnabled()) group->NotifyToggleOn(*this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsActiveAndInteractable()) SetIsOn(!isOn_);
}

// --- ToggleGroup ---------------------------------------------------------------------------

void ToggleGroup::Register(Toggle& toggle) {
    // Registering twice keeps a single entry.
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end())
        toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // Loops over a copy, because a listener may enable or disable toggles and so change toggles_
    // during the loop.
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_))
        if (t && t.get() != &toggle && t->isOn_) {
            // Written directly, since Set would refuse to turn a member off while allowSwitchOff
            // is false.
            t->isOn_ = false;
            if (t->graphic) t->graphic->SetActive(false);
            t->onValueChanged.Invoke(false);
        }
}

// Looks at registered members only, so an empty group, or one whose lit toggle is disabled, gives
// false.
bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [](const Ref<Toggle>& t) { return t && t->isOn_; });
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Ref<Toggle>> out;
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn_) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool keep = allowSwitchOff;
    // Set refuses to turn members off without this, so the rule is lifted for the loop and put
    // back afterwards. Each member that was on notifies its listeners.
    allowSwitchOff  = true;
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_))
        if (t) t->SetIsOn(false);
    allowSwitchOff = keep;
}
