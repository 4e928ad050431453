/*
 * Turns a pointer click or a call to Press into onClick, provided the button is active and
 * interactable. Calls bound in scene data arrive as three lists and are attached to the event in
 * Awake.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIRegistration.h"

REGISTER_COMPONENT(Button) {
    UIRegistration::Describe(type);
}

void UIRegistration::Describe(TypeBuilder<Button>& type) {
    type.Field("onClick.targets", &Button::onClickTargets_)
        .Field("onClick.methods", &Button::onClickMethods_)
        .Field("onClick.arguments", &Button::onClickArguments_)
        .Method("Press", &Button::Press);
}

Button::Button() {
    onClick.SetSender(this);
}

Button::Button(const Button& o)
    : Selectable(o),
      onClick(o.onClick),
      onClickTargets_(o.onClickTargets_),
      onClickMethods_(o.onClickMethods_),
      onClickArguments_(o.onClickArguments_) {
    // Set again after the event is copied, so its sender is this button and not the source.
    onClick.SetSender(this);
}

void Button::Awake() {
    if (!onClickMethods_.empty() || !onClickTargets_.empty())
        onClick.SetPersistentCalls(engine::ui::BuildPersistentCalls(
            onClickTargets_, onClickMethods_, onClickArguments_, *this));
}

bool Button::Press() {
    if (!IsActiveAndInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}
