/*
 * Turns finger positions into per-finger drag deltas, using the slot that a press seeds and later
 * drags update.
 */
#include "player/TouchScreenVal.h"

#include "engine/render/Screen.h"

Vector2 TouchScreenVal::OnDragDirection(Vector2 position, bool smooth, int finger, int phase) {
    const bool inside = position.x >= AreaTouch.xMin() && position.x <= AreaTouch.xMax() &&
                        position.y >= AreaTouch.yMin() && position.y <= AreaTouch.yMax();
    if (!inside) return Vector2(0, 0);
    if (finger < 0 || finger >= kSlots) return Vector2(0, 0);
    const auto    slot = static_cast<size_t>(finger);
    // Flips y: on a screen 720 high, 700 becomes 20, so a drag downwards gives a positive y.
    const Vector2 p(position.x, static_cast<float>(Screen::height()) - position.y);
    if (phase == Press) {
        controllerPositionTempTmp[slot] = p;
        controllerPositionNextTmp[slot] = p;
        return Vector2(0, 0);
    }
    if (phase != Drag) return Vector2(0, 0);
    controllerPositionNextTmp[slot] = p;
    const Vector2 delta = controllerPositionNextTmp[slot] - controllerPositionTempTmp[slot];
    // After a 10 pixel move from rest this returns 10 and keeps 5 back, so a still finger then
    // yields 5, 2.5 and so on.
    if (smooth)
        controllerPositionTempTmp[slot] +=
            (controllerPositionNextTmp[slot] - controllerPositionTempTmp[slot]) * 0.5f;
    else
        controllerPositionTempTmp[slot] = controllerPositionNextTmp[slot];
    return delta;
}
