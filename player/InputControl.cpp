/*
 * Gathers keyboard keys, on-screen button state and the autofire lock into public fields that
 * describe what the player is holding. While the mission runs, Update rebuilds fireHold from
 * scratch and changes the other key fields only when a key goes down or up. After a failure it
 * clears everything once and then reads no input.
 */
#include "player/InputControl.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "player/FPSPlayer.h"
#include "player/PlayerShared.h"

InputControl::InputControl()                    = default;
InputControl::InputControl(const InputControl&) = default;
InputControl::~InputControl()                   = default;

void InputControl::Start() {
    if (!player) player = GetComponent<FPSPlayer>();
}

void InputControl::Update() {
    if (player::MissionFailed()) {
        // Held buttons would otherwise stay down for good: nothing reads their release now.
        if (!released_) ReleaseAll();
        return;
    }
    // Rearms the one-time release for the next failure.
    released_ = false;
    ReadFire();
    ReadKeys();
}

void InputControl::ReadFire() {
    const bool autofire = player && player->autofireTargetLocked;
    const bool keys     = Input::GetKey(KeyCode::Return) || Input::GetKey(KeyCode::KeypadEnter) ||
                      Input::GetKey(KeyCode::F2);
    // Recomputed every frame rather than latched, so leaving the in-game screen drops the trigger
    // even with a key still held.
    fireHold = (autofire || fireButtonDown || keys) && player::ScreenInGame();
}

// Writing only on key edges leaves alone a value that something else has set between them, such as
// an on-screen button.
void InputControl::ReadKeys() {
    // The value stays at 0.1 while a key is held. Releasing either key sets it to 0, even if the
    // other is still down.
    if (Input::GetKeyDown(KeyCode::Q) || Input::GetKeyDown(KeyCode::Alpha1)) mouseWheel = 0.1f;
    if (Input::GetKeyUp(KeyCode::Q) || Input::GetKeyUp(KeyCode::Alpha1)) mouseWheel = 0;
    if (Input::GetKeyDown(KeyCode::Space)) jumpPress = true;
    if (Input::GetKeyUp(KeyCode::Space)) jumpPress = false;
    // Release is tested before press, so a tap that falls within one frame leaves reloadPress
    // true; for the jump above the order is reversed and such a tap ends false.
    if (Input::GetKeyUp(KeyCode::R)) reloadPress = false;
    if (Input::GetKeyDown(KeyCode::R)) reloadPress = true;
    // Acts on release, so holding the key does not repeat the call.
    if (Input::GetKeyUp(KeyCode::H) && player) player->EquipArmor();
}

void InputControl::ReleaseAll() {
    // fireButtonDown has to be cleared along with fireHold, or ReadFire would rebuild the trigger
    // from it as soon as reading resumes.
    fireHold = fireButtonDown = zoomHold = jumpPress = reloadPress = false;
    grenadePress = nightPress = sprintHold = false;
    mouseWheel                             = 0;
    released_                              = true;
}

REGISTER_COMPONENT(InputControl) {
    using I = InputControl;
    type.Field("player", &I::player)
        .Field("deadzone", &I::deadzone)
        .Field("fireHold", &I::fireHold)
        .Field("zoomHold", &I::zoomHold)
        .Field("jumpPress", &I::jumpPress)
        .Field("reloadPress", &I::reloadPress)
        .Field("grenadePress", &I::grenadePress)
        .Field("nightPress", &I::nightPress)
        .Field("mouseWheel", &I::mouseWheel)
        .Field("sprintHold", &I::sprintHold)
        .Field("fireButtonDown", &I::fireButtonDown)
        .Method("FireDown", &I::FireDown)
        .Method("FireUp", &I::FireUp)
        .Method("ZoomDown", &I::ZoomDown)
        .Method("ZoomUp", &I::ZoomUp)
        .Method("JumpDown", &I::JumpDown)
        .Method("JumpUp", &I::JumpUp)
        .Method("ReloadDown", &I::ReloadDown)
        .Method("ReloadUp", &I::ReloadUp)
        .Method("SwitchDown", &I::SwitchDown)
        .Method("SwitchUp", &I::SwitchUp)
        .Method("GrenadeThrow", &I::GrenadeThrow)
        .Method("GrenadeThrowDown", &I::GrenadeThrowDown)
        .Method("NightVisionYes", &I::NightVisionYes)
        .Method("NightVisionNo", &I::NightVisionNo);
}
