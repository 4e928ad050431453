/*
 * Polls the known key codes each frame, logs those that just went down and keeps the name for the
 * label; of several in one frame, the last one polled stays.
 */
#include "core/KeyCodeDebugger.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/GUI.h"

REGISTER_COMPONENT(KeyCodeDebugger) {
    type.Field("lastKey", &KeyCodeDebugger::lastKey);
}

void KeyCodeDebugger::Update() {
    for (const KeyCode key : AllKeyCodes()) {
        if (!Input::GetKeyDown(key)) continue;
        lastKey = std::string(KeyCodeName(key));
        Log::Info("KeyCode down: {}", lastKey);
    }
}

void KeyCodeDebugger::OnGUI() {
    GUI::Label(Rect(0, 0, 200, 150), "Last Key Pressed = " + lastKey);
}
