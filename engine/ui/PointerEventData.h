#pragma once
// What a pointer callback receives: one pointer (a finger, or the mouse) and what it is over,
// pressing and dragging. Positions are screen pixels, origin bottom-left.

#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

// The object a pointer ray hit, with its place in the drawing order.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Vector2         screenPosition{0, 0};
    int             sortingOrder = 0;  // of its canvas
    int             depth        = 0;  // drawing position within its canvas, later on top

    bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    enum class InputButton { Left, Right, Middle };

    int         pointerId = -1;  // a finger id, or -1, -2, -3 for the mouse buttons
    InputButton button    = InputButton::Left;
    Vector2     position{0, 0};
    Vector2     delta{0, 0};  // movement since the last frame
    Vector2     pressPosition{0, 0};
    Vector2     scrollDelta{0, 0};
    int         clickCount       = 0;  // consecutive clicks within 0.3 s
    float       clickTime        = 0;  // unscaled time of the last click
    bool        dragging         = false;
    bool        eligibleForClick = false;
    bool        used             = false;

    RaycastResult   pointerCurrentRaycast;  // what the pointer is over now
    RaycastResult   pointerPressRaycast;    // what it was over when pressed
    Ref<GameObject> pointerEnter;           // the object that got the enter
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> rawPointerPress;        // the object hit by the press
    Ref<GameObject> pointerDrag;            // the object being dragged
    Ref<GameObject> lastPress;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    void Use() { used = true; }
};
