// Keys, mouse, named axes and buttons, as a frame sees them after injected events.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using Script = std::map<int, std::function<void()>>;  // injections before frame n (from 1)

// Steps `frames` frames and returns what each frame saw of `read`.
template <class F>
auto RunFramesOf(const Script& script, int frames, F read) {
    // The element type follows from what `read` returns, so the same stepping loop can collect any
    // kind of observation.
    std::vector<decltype(read())> seen;
    for (int f = 1; f <= frames; ++f) {
        // The injections run before the step, so frame f already sees them, and `read` runs after
        // it. Frames without an entry are stepped with no new input.
        if (auto it = script.find(f); it != script.end()) it->second();
        Engine::Step();
        seen.push_back(read());
    }
    return seen;
}

std::string KeyState(KeyCode k) {
    std::string s;
    if (Input::GetKey(k)) s += "held ";
    if (Input::GetKeyDown(k)) s += "down ";
    if (Input::GetKeyUp(k)) s += "up ";
    // Several states can hold at once, as in "held down" for the first frame of a press. The cut
    // removes the trailing space, and "-" stands for a key with no state.
    return s.empty() ? "-" : s.substr(0, s.size() - 1);
}

using InputTest = EngineTest;

TEST_F(InputTest, DownAndUpLastOneFrameAndTheKeyIsHeldBetween) {
    using I             = InputInjector;
    const KeyCode space = KeyCode::Space;
    // `frames` holds the expected state after each step and also sets how many frames run. Press
    // queues the down and the up together, yet the up shows only on the next frame, because one
    // key changes at most once per frame. Without that a short press would be lost.
    struct Case {
        const char*              name;
        Script                   script;
        std::vector<std::string> frames;
    } cases[] = {
        {"press", {{1, [&] { I::Press(space); }}}, {"held down", "up", "-"}},
        {"hold three frames",
         {{1, [&] { I::KeyDown(space); }}, {4, [&] { I::KeyUp(space); }}},
         {"held down", "held", "held", "up", "-"}},
        {"a second down while held is no new down",
         {{1, [&] { I::KeyDown(space); }}, {2, [&] { I::KeyDown(space); }}},
         {"held down", "held", "held"}},
        {"up without down is nothing", {{1, [&] { I::KeyUp(space); }}}, {"-", "-"}},
        {"down up down queued go one per frame",
         {{1, [&] { I::KeyDown(space), I::KeyUp(space), I::KeyDown(space); }}},
         {"held down", "up", "held down", "held"}},
    };
    for (const Case& c : cases) {
        // The reset drops keys still held by the previous case, such as the one that never sends
        // an up.
        Engine::Reset();
        auto seen = RunFramesOf(c.script, int(c.frames.size()), [&] { return KeyState(space); });
        EXPECT_EQ(seen, c.frames) << c.name;
    }
}

TEST_F(InputTest, KeysByNameAndCodeAgreeAndAnUnknownNameIsLoggedOnce) {
    // A key answers to its lower-case name and to its code name, as with "left shift" and
    // "LeftShift". "1" is the key in the top row while "[1]" is on the keypad, and "enter" means
    // the keypad key.
    struct Case {
        const char* name;
        KeyCode     key;
    } cases[] = {{"space", KeyCode::Space},
                 {"Space", KeyCode::Space},
                 {"escape", KeyCode::Escape},
                 {"a", KeyCode::A},
                 {"1", KeyCode::Alpha1},
                 {"[1]", KeyCode::Keypad1},
                 {"left shift", KeyCode::LeftShift},
                 {"LeftShift", KeyCode::LeftShift},
                 {"backspace", KeyCode::Backspace},
                 {"enter", KeyCode::KeypadEnter},
                 {"mouse 0", KeyCode::Mouse0}};
    for (const Case& c : cases) {
        Engine::Reset();
        InputInjector::KeyDown(c.key);
        Engine::Step();
        EXPECT_TRUE(Input::GetKey(c.name) && Input::GetKeyDown(c.name)) << c.name;
        // The mouse button of the last case counts as a key here too.
        EXPECT_TRUE(Input::anyKey() && Input::anyKeyDown()) << c.name;
    }
    LogCapture log;
    EXPECT_FALSE(Input::GetKey("warp drive"));
    EXPECT_FALSE(Input::GetKeyDown("warp drive"));
    // GetKey and GetKeyDown share the record of unknown names, so two queries give one message.
    EXPECT_EQ(log.Count("no key is named 'warp drive'"), 1);
    EXPECT_EQ(KeyCodeName(KeyCode::LeftShift), "LeftShift");
    EXPECT_EQ(AllKeyCodes().front(), KeyCode::Backspace);  // the scan order starts after None
}

TEST_F(InputTest, MouseButtonsPositionAndTheMouseAxes) {
    // An absolute position still feeds the movement axes: the jump from (0, 0) to x = 200 counts
    // as 200 pixels of movement.
    InputInjector::SetMousePosition({200, 100});
    InputInjector::MouseButton(0, true);
    Engine::Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));  // mouse 0 is Fire1 too
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 100, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 20);  // 0.1 per pixel moved from (0, 0)

    // MoveMouse is relative, so the position goes from (200, 100) to (210, 96). The axes take 0.1
    // of each amount: 10 gives 1, -4 gives -0.4, and a scroll of 2 gives 0.2.
    InputInjector::MoveMouse({10, -4});
    InputInjector::Scroll({0, 2});
    InputInjector::MouseButton(0, false);
    Engine::Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.4f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::mousePosition(), Vector3(210, 96, 0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0) && !Input::GetMouseButton(0));

    Engine::Step();  // no movement: the mouse axes fall to 0 at once
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0));
    LogCapture log;
    // A button number out of range reads as not pressed and is logged.
    EXPECT_FALSE(Input::GetMouseButton(9));
    EXPECT_TRUE(log.Contains("mouse button 9 is out of range"));
}

TEST_F(InputTest, KeyAxesEaseTowardTheirKeysAndSnapThroughZero) {
    using K = KeyCode;
    // A `holdFor` of 99 exceeds the frame count of the cases that use it, so their keys are not
    // released. The axis moves 3 per second, or 0.05 per frame at 60 frames a second: 20 frames
    // reach 1, and four frames after the release it is at 0.8. The opposite key drops the value
    // from 1 to 0 first and then takes its first step, to -0.05.
    struct Case {
        const char*          name;
        std::vector<KeyCode> down;      // before frame 1
        int                  holdFor;   // frames, then released
        std::vector<KeyCode> opposite;  // pressed (after releasing `down`) for one frame
        int                  frames;
        const char*          axis;
        float                value, raw;
    } cases[] = {
        {"one frame of D", {K::D}, 99, {}, 1, "Horizontal", 0.05f, 1},
        {"twenty frames reach 1", {K::RightArrow}, 99, {}, 20, "Horizontal", 1, 1},
        {"left arrow is negative", {K::LeftArrow}, 99, {}, 10, "Horizontal", -0.5f, -1},
        {"W drives Forward", {K::W}, 99, {}, 4, "Forward", 0.2f, 1},
        {"S drives Vertical down", {K::S}, 99, {}, 2, "Vertical", -0.1f, -1},
        {"release falls back at 3 per second", {K::D}, 20, {}, 24, "Right", 0.8f, 0},
        {"opposite key snaps through zero", {K::D}, 20, {K::A}, 21, "Horizontal", -0.05f, -1},
        {"both keys cancel", {K::A, K::D}, 99, {}, 5, "Horizontal", 0, 0},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        for (KeyCode k : c.down) InputInjector::KeyDown(k);
        for (int f = 1; f <= c.frames; ++f) {
            // The change comes before the step of frame holdFor + 1, so frame holdFor is the last
            // with the keys down. Release and opposite press land in the same frame.
            if (f == c.holdFor + 1) {
                for (KeyCode k : c.down) InputInjector::KeyUp(k);
                for (KeyCode k : c.opposite) InputInjector::KeyDown(k);
            }
            Engine::Step();
        }
        // The eased value is a sum of many small float steps and needs a tolerance; the raw value
        // is compared exactly.
        EXPECT_NEAR(Input::GetAxis(c.axis), c.value, 1e-4) << c.name;
        EXPECT_EQ(Input::GetAxisRaw(c.axis), c.raw) << c.name;
    }
}

TEST_F(InputTest, ButtonsOverridesAndUnknownNames) {
    InputInjector::Press(KeyCode::Space);
    Engine::Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump") && Input::GetButton("Jump"));
    // The second step, without new input, delivers the up that Press queued behind the down.
    Engine::Step();
    EXPECT_TRUE(Input::GetButtonUp("Jump") && !Input::GetButton("Jump"));

    // The override replaces both the eased and the raw value and stays until ClearAxis, after
    // which the axis reads from its keys again, here 0.
    InputInjector::SetAxis("Vertical", 0.7f);  // at once, without a frame
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.7f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.7f);
    InputInjector::ClearAxis("Vertical");
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);

    LogCapture log;
    // An unknown axis reads as 0 and an unknown button as not pressed. The axis is asked for twice
    // to show that the message comes once per name.
    EXPECT_EQ(Input::GetAxis("Throttle"), 0);
    EXPECT_EQ(Input::GetAxis("Throttle"), 0);
    EXPECT_FALSE(Input::GetButton("Fire9"));
    EXPECT_EQ(log.Count("no axis is named 'Throttle'"), 1);
    EXPECT_EQ(log.Count("no button is named 'Fire9'"), 1);

    // The key down is still queued when the reset comes. The step afterwards shows that it does
    // not arrive late.
    InputInjector::KeyDown(KeyCode::Q);
    Engine::Reset();  // drops state and queued events
    EXPECT_EQ(InputInjector::Pending(), 0u);
    Engine::Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
}

}  // namespace
