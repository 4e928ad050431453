#pragma once
// A drag tracker over one area of the screen: five finger slots (finger indices 0 to 4), each
// with the previous and current position of its finger, measured from the top of the screen.

#include <array>

#include "engine/math/MathTypes.h"

class TouchScreenVal {
  public:
    enum Phase { Press = 0, Drag = 1 };
    static constexpr int kSlots = 5;

    Rect    AreaTouch;  // screen pixels, origin bottom-left
    Vector2 controllerPositionTemp{0, 0}, controllerPositionNext{0, 0};  // not read
    std::array<Vector2, kSlots> controllerPositionTempTmp{};  // previous position per finger
    std::array<Vector2, kSlots> controllerPositionNextTmp{};  // current position per finger

    TouchScreenVal() = default;
    explicit TouchScreenVal(Rect area) : AreaTouch(area) {}

    // The drag of one finger: a press seeds its slot and gives zero; a drag gives current minus
    // previous (with smoothing the previous position then moves half way to the current one).
    // Outside the area, other phases and finger indices without a slot give zero.
    Vector2 OnDragDirection(Vector2 position, bool smooth, int finger, int phase);
};
