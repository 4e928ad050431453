#pragma once
// A named on-screen stick that reports its moves to whoever listens: a start when a finger (or
// Drive) takes it, a move every frame it is off centre, an end when it is let go or hidden.

#include <string>

#include "engine/base/Event.h"
#include "engine/input/OnScreenStick.h"

struct JoystickMove {
    std::string joystickName;
    Vector2     move;  // deflection, each axis -1..1; zero at the end
};

class VirtualJoystick : public OnScreenStick {
    COMPONENT(VirtualJoystick, OnScreenStick)
  public:
    std::string joystickName = "Joystick";

    // Shared by every stick; handlers tell sticks apart by joystickName.
    static Event<const JoystickMove&>& onMoveStart();
    static Event<const JoystickMove&>& onMove();
    static Event<const JoystickMove&>& onMoveEnd();

  protected:
    void StickChanged(bool began, bool ended) override;
};
