#pragma once
// The player's input as game code reads it: keys, mouse, named axes and buttons, touches.
// The state is latched once per frame at the input phase (EngineHooks::input), so every callback
// of a frame sees the same values; what InputInjector queues between frames shows in the next.
//
// Named axes (GetAxis; GetAxisRaw skips the smoothing):
//   "Horizontal", "Right"    D / right arrow positive, A / left arrow negative
//   "Vertical", "Forward"    W / up arrow positive, S / down arrow negative
//   "Mouse X", "Mouse Y"     mouse movement this frame x 0.1 per pixel, not smoothed
//   "Mouse ScrollWheel"      vertical wheel movement this frame x 0.1, not smoothed
// Key axes move toward their raw value (-1, 0 or 1) at 3 units/s while a key is held and back to
// 0 at 3 units/s when released, over unscaled time (they work while the game is paused); pressing
// the opposite key snaps through 0 first; a value under 0.001 reads 0.
// Named buttons (GetButton): "Fire1" left ctrl / mouse 0, "Fire2" left alt / mouse 1, "Fire3"
// left shift / mouse 2, "Jump" space, "Submit" return / enter, "Cancel" escape; they also read
// as axes (0 or 1, smoothed at 1000 units/s).
// Unknown key, axis or button names and out-of-range indices are logged once and read as nothing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/MathTypes.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during this frame.
struct Touch {
    int        fingerId = -1;
    TouchPhase phase    = TouchPhase::Canceled;
    Vector2    position;       // pixels, origin bottom-left
    Vector2    deltaPosition;  // pixels moved since the last frame
    float      deltaTime = 0;  // s of unscaled time since this touch last changed
    int        tapCount  = 0;  // 1, or one more than a tap that ended < 0.5 s and < 40 px away
};

class Input {
  public:
    // --- Keys (by code or by name: "space", "left shift", "a", "[1]", also "LeftShift")
    static bool GetKey(KeyCode key);      // held this frame
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();      // any key or mouse button held
    static bool anyKeyDown();  // any key or mouse button went down this frame

    // --- Mouse (buttons 0 left, 1 right, 2 middle)
    static bool    GetMouseButton(int button);
    static bool    GetMouseButtonDown(int button);
    static bool    GetMouseButtonUp(int button);
    static Vector3 mousePosition();     // pixels, origin bottom-left, z 0
    static Vector2 mouseScrollDelta();  // wheel movement this frame, y up

    // --- Named axes and buttons (see the table above)
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool  GetButton(std::string_view name);
    static bool  GetButtonDown(std::string_view name);
    static bool  GetButtonUp(std::string_view name);

    // --- Touches, in the order the fingers went down
    static int                       touchCount();
    static Touch                     GetTouch(int index);  // a default Touch when out of range
    static const std::vector<Touch>& touches();
    static bool multiTouchEnabled();  // when off only the first finger down is reported
    static void SetMultiTouchEnabled(bool on);

    // --- Engine use
    static void Latch();  // the input phase of a frame
    static void Reset();  // drops every state and queued event
};

// Drives Input from tests and the console. Events queue until the next frame's input phase,
// which applies them in order; an event for a key or finger that already changed in that frame
// waits for the following frame (with everything after it), so KeyDown then KeyUp gives one
// frame down and the next frame up, and a queued drag moves one step per frame.
class InputInjector {
  public:
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    static void Press(KeyCode key);  // down, then up a frame later
    static void MouseButton(int button, bool down);
    static void SetMousePosition(Vector2 position);  // pixels; the move shows in "Mouse X/Y"
    static void MoveMouse(Vector2 delta);            // pixels
    static void Scroll(Vector2 delta);

    static void TouchBegin(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchEnd(int fingerId);
    static void TouchCancel(int fingerId);
    // Moves one step per frame over `frames` frames, from where the finger is (or is queued to be)
    // to `to`. A finger not down begins at `to`.
    static void TouchDrag(int fingerId, Vector2 to, int frames);
    static bool FingerDown(int fingerId, Vector2* position = nullptr);  // as queued

    // Axis values that replace GetAxis and GetAxisRaw for that name until cleared (at once).
    static void SetAxis(std::string_view name, float value);
    static void ClearAxis(std::string_view name);

    static size_t Pending();  // events waiting for a frame
};
