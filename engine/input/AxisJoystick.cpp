/*
 * Keeps a list of the enabled sticks and answers axis queries from the first whose axis name
 * matches; sticks join and leave the list as they are enabled and disabled, and an engine reset
 * empties it.
 */
#include "engine/input/AxisJoystick.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(AxisJoystick) {
    type.Field("horizontalAxisName", &AxisJoystick::horizontalAxisName)
        .Field("verticalAxisName", &AxisJoystick::verticalAxisName)
        .ExecutionOrder(-1000);
}

namespace {
std::vector<Ref<AxisJoystick>>& Live() {
    static std::vector<Ref<AxisJoystick>> live;
    return live;
}
[[maybe_unused]] const bool hooked = [] {
    EngineHooks::reset().Add([] { Live().clear(); });
    return true;
}();
}  // namespace

float AxisJoystick::GetAxis(std::string_view name) {
    for (const Ref<AxisJoystick>& s : Live()) {
        if (!s) continue;
        // The horizontal name is tested first, so it wins when both axes share a name.
        if (s->horizontalAxisName == name) return s->value().x;
        if (s->verticalAxisName == name) return s->value().y;
    }
    return 0;
}

void AxisJoystick::OnEnable() {
    Live().emplace_back(this);
}

void AxisJoystick::OnDisable() {
    OnScreenStick::OnDisable();
    std::erase(Live(), Ref<AxisJoystick>(this));
}
