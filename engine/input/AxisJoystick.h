#pragma once
// An on-screen stick that offers its deflection as two named axes ("Horizontal" and "Vertical"
// unless renamed), read with AxisJoystick::GetAxis beside the keyboard's Input::GetAxis.

#include <string>
#include <string_view>

#include "engine/input/OnScreenStick.h"

class AxisJoystick : public OnScreenStick {
    COMPONENT(AxisJoystick, OnScreenStick)
  public:
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName   = "Vertical";

    // The named axis of the first enabled stick that offers it (-1..1); 0 when none does.
    static float GetAxis(std::string_view name);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
