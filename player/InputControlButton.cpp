/*
 * Turns a press or release on a screen control into a call, by name, on the InputControl of the
 * object tagged Player. Player and handler are looked up afresh on each event, so a missing player
 * or an unknown name logs a warning and changes nothing.
 */
#include "player/InputControlButton.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "player/InputControl.h"

void InputControlButton::OnPointerDown(const PointerEventData&) {
    Call(pointerDown);
}

void InputControlButton::OnPointerUp(const PointerEventData&) {
    Call(pointerUp);
}

void InputControlButton::Call(const std::string& handler) const {
    // An unset name means the control ignores that event, without a warning.
    if (handler.empty()) return;
    auto player = GameObject::FindWithTag("Player");
    auto input  = player ? player->GetComponent<InputControl>() : Ref<InputControl>();
    if (!input) {
        Log::Warning("InputControlButton on '{}': no player input for '{}'", name(), handler);
        return;
    }
    const MethodInfo* method = input->Type().FindMethod(handler);
    if (!method || method->takesArgument) {
        Log::Warning("InputControlButton on '{}': InputControl has no handler '{}'", name(),
                     handler);
        return;
    }
    method->call(*input, {});
}

REGISTER_COMPONENT(InputControlButton) {
    type.Field("pointerDown", &InputControlButton::pointerDown)
        .Field("pointerUp", &InputControlButton::pointerUp);
}
