/*
 * Forwards each stick's catch, movement and release to three events shared by all sticks, which an
 * engine reset empties of handlers.
 */
#include "engine/input/VirtualJoystick.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

REGISTER_COMPONENT(VirtualJoystick) {
    type.Field("joystickName", &VirtualJoystick::joystickName).ExecutionOrder(-1000);
}

namespace {
struct Events {
    Event<const JoystickMove&> start, move, end;
};
// Built on first use, so it is ready even when called during static initialisation.
Events& E() {
    static Events e;
    return e;
}
// Exists for its initialiser, which adds the reset hook; the value itself carries nothing.
[[maybe_unused]] const bool hooked = [] {
    EngineHooks::reset().Add([] {
        E().start.Clear();
        E().move.Clear();
        E().end.Clear();
    });
    return true;
}();
}  // namespace

Event<const JoystickMove&>& VirtualJoystick::onMoveStart() {
    return E().start;
}
Event<const JoystickMove&>& VirtualJoystick::onMove() {
    return E().move;
}
Event<const JoystickMove&>& VirtualJoystick::onMoveEnd() {
    return E().end;
}

void VirtualJoystick::StickChanged(bool began, bool ended) {
    const JoystickMove m{joystickName, value()};
    using engine::detail::Guarded;
    if (began) Guarded(*this, "onMoveStart", [&] { E().start.Raise(m); });
    // A stick caught inside its dead zone raises a start but no move until the deflection becomes
    // nonzero.
    if (held() && m.move != Vector2(0)) Guarded(*this, "onMove", [&] { E().move.Raise(m); });
    if (ended) Guarded(*this, "onMoveEnd", [&] { E().end.Raise(m); });
}
