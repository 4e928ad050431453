/*
 * Turns queued input events into per-frame state for keys, mouse, touches and named axes.
 * InputInjector only appends events; once per run of the input hook, Latch clears the last frame's
 * edges and deltas, applies events from the front of the queue and then updates the axes. A second
 * change to the same key or finger waits for the next Latch, so a quick press still shows its down
 * and its up in separate frames. The Input getters read the latched result, which lives in the
 * single State returned by S(). The reset hook replaces that State with a fresh one.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"

namespace {

constexpr float kTapInterval          = 0.5f;  // s between one tap's end and the next one's start
constexpr float kTapDistance          = 40;    // pixels between them
constexpr float kMouseAxisSensitivity = 0.1f;

enum class AxisSource { Keys, MouseX, MouseY, Wheel };

// One named axis, with its settings and its current state. Several entries may share a name;
// ReadAxis then takes the strongest. For mouse and wheel sources, sensitivity is a plain factor
// and not a speed.
struct Axis {
    std::string name;
    AxisSource  source      = AxisSource::Keys;
    KeyCode     positive    = KeyCode::None;
    KeyCode     negative    = KeyCode::None;
    KeyCode     altPositive = KeyCode::None;
    KeyCode     altNegative = KeyCode::None;
    float       gravity     = 3;  // units/s back to 0
    float       sensitivity = 3;  // units/s toward the raw value
    float       dead        = 0.001f;
    // On a change of direction, start from 0 instead of running back through the old side.
    bool        snap        = true;
    float       value       = 0;
    float       raw         = 0;
};

std::vector<Axis> DefaultAxes() {
    using K   = KeyCode;
    auto keys = [](std::string name, K pos, K neg, K altPos, K altNeg) {
        Axis a;
        a.name        = std::move(name);
        a.positive    = pos;
        a.negative    = neg;
        a.altPositive = altPos;
        a.altNegative = altNeg;
        return a;
    };
    auto button = [](std::string name, K key, K alt) {
        Axis a;
        a.name        = std::move(name);
        a.positive    = key;
        a.altPositive = alt;
        // Fast enough to act as a switch: 1000 units/s covers the full 0 to 1 within a frame of 1
        // ms or longer.
        a.gravity = a.sensitivity = 1000;
        return a;
    };
    auto mouse = [](std::string name, AxisSource source) {
        Axis a;
        a.name        = std::move(name);
        a.source      = source;
        a.sensitivity = kMouseAxisSensitivity;
        // No dead zone, so the smallest mouse movement counts.
        a.dead        = 0;
        return a;
    };
    return {keys("Horizontal", K::RightArrow, K::LeftArrow, K::D, K::A),
            keys("Vertical", K::UpArrow, K::DownArrow, K::W, K::S),
            keys("Right", K::D, K::A, K::RightArrow, K::LeftArrow),
            keys("Forward", K::W, K::S, K::UpArrow, K::DownArrow),
            button("Fire1", K::LeftControl, K::Mouse0),
            button("Fire2", K::LeftAlt, K::Mouse1),
            button("Fire3", K::LeftShift, K::Mouse2),
            button("Jump", K::Space, K::None),
            button("Submit", K::Return, K::KeypadEnter),
            button("Cancel", K::Escape, K::None),
            mouse("Mouse X", AxisSource::MouseX),
            mouse("Mouse Y", AxisSource::MouseY),
            mouse("Mouse ScrollWheel", AxisSource::Wheel)};
}

// One queued event. `v` is a position for MousePosition, Begin and Move, and an offset for
// MouseMove and Scroll; key and mouse events leave `finger` unused.
struct Injected {
    enum Kind { KeyDown, KeyUp, MousePosition, MouseMove, Scroll, Begin, Move, End, Cancel };
    Kind    kind;
    KeyCode key    = KeyCode::None;
    int     finger = 0;
    Vector2 v;
};

using KeySet = std::bitset<kKeyCodeCount>;

// Everything the input code remembers between frames. touches and touchChanged run in parallel:
// the same index means the same touch, so entries must be added and erased in both together.
struct State {
    KeySet             held, down, up;
    Vector2            mouse, mouseDelta, scroll;
    std::vector<Touch> touches;
    std::vector<float> touchChanged;    // unscaled time of each touch's last change
    std::set<int>      ignoredFingers;  // went down while multi-touch was off
    bool               multiTouch = true;
    Vector2            lastTapPosition;
    // Negative means that no touch has ended yet, so the next one counts as a first tap.
    float              lastTapTime  = -1;
    int                lastTapCount = 0;
    std::vector<Axis>  axes         = DefaultAxes();
    std::map<std::string, float, std::less<>> overrides;
    std::deque<Injected>                      queue;
    // Where each finger will be once the queue has been applied. It is updated when an event is
    // queued, so it can run ahead of `touches`.
    std::map<int, Vector2>                    queuedFingers;
    std::set<std::string, std::less<>>        reported;
};

State& S() {
    static State s;
    return s;
}

void ReportOnce(const std::string& message) {
    // insert reports whether the text is new, so a bad call repeated in every frame logs one line
    // until Reset.
    if (S().reported.insert(message).second) Log::Error("Input: {}", message);
}

bool ValidKey(KeyCode key) {
    if (static_cast<int>(key) < kKeyCodeCount) return true;
    ReportOnce(fmt::format("key code {} is not a key", static_cast<int>(key)));
    return false;
}

bool KeyByName(std::string_view name, KeyCode& key) {
    if (KeyCodeFromName(name, key)) return true;
    ReportOnce(fmt::format("no key is named '{}'", name));
    return false;
}

bool MouseKey(int button, KeyCode& key) {
    // This is the highest button number, not a count: a button equal to it is accepted and maps to
    // Mouse6.
    constexpr int kButtons = static_cast<int>(KeyCode::Mouse6) - static_cast<int>(KeyCode::Mouse0);
    if (button < 0 || button > kButtons) {
        ReportOnce(fmt::format("mouse button {} is out of range 0..{}", button, kButtons));
        return false;
    }
    key = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
    return true;
}

// Finds the finger's touch that is still down; ended ones stay listed until the next Latch and are
// passed over. The pointer is good until `touches` changes, and the index also fits touchChanged.
Touch* LiveTouch(int finger, size_t* index = nullptr) {
    auto& ts = S().touches;
    for (size_t i = 0; i < ts.size(); ++i) {
        if (ts[i].fingerId == finger && ts[i].phase != TouchPhase::Ended &&
            ts[i].phase != TouchPhase::Canceled) {
            if (index) *index = i;
            return &ts[i];
        }
    }
    return nullptr;
}

// Applies one queued event; false when its key or finger already changed this frame.
bool Apply(const Injected& e, KeySet& keysChanged, std::set<int>& fingersChanged, float now) {
    State& s = S();
    switch (e.kind) {
        case Injected::KeyDown:
        case Injected::KeyUp: {
            const auto k = static_cast<size_t>(e.key);
            // Returning false before touching any state leaves the event at the front of the queue
            // for the next frame. Without this, a down and an up in one frame would leave the key
            // marked as both pressed and released but not held.
            if (keysChanged[k]) return false;
            keysChanged.set(k);
            const bool down = e.kind == Injected::KeyDown;
            // The edges are set only on a real change, so a repeated KeyDown on a held key doesn't
            // report a new press.
            if (down && !s.held[k]) s.down.set(k);
            if (!down && s.held[k]) s.up.set(k);
            s.held[k] = down;
            return true;
        }
        case Injected::MousePosition:
            // Movements within one frame add up: from x = 10, the positions 15 and then 12 give 5
            // - 3 = 2.
            s.mouseDelta += e.v - s.mouse;
            s.mouse = e.v;
            return true;
        case Injected::MouseMove:
            s.mouseDelta += e.v;
            s.mouse += e.v;
            return true;
        case Injected::Scroll:
            s.scroll += e.v;
            return true;
        default:
            break;
    }
    // Begin, Move, End and Cancel come here. One event per finger and frame, so a began or ended
    // phase can't be overwritten before it is seen.
    if (fingersChanged.count(e.finger)) return false;
    fingersChanged.insert(e.finger);
    size_t i     = 0;
    Touch* touch = LiveTouch(e.finger, &i);
    if (e.kind == Injected::Begin && !touch) {
        const bool another = std::any_of(s.touches.begin(), s.touches.end(), [](const Touch& t) {
            return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        });
        if (!s.multiTouch && another) {
            // Remembered so that this finger's later moves and its release are dropped without a
            // warning. The event still counts as applied.
            s.ignoredFingers.insert(e.finger);
            return true;
        }
        Touch t;
        t.fingerId = e.finger;
        t.phase    = TouchPhase::Began;
        t.position = e.v;
        // Continues a run of taps when the new touch is near the last one in both time and place.
        // After a tap that ended at 1.0 s, a touch at 1.3 s and 10 pixels away passes (0.3 < 0.5,
        // 10 < 40) and counts as 2.
        t.tapCount = s.lastTapTime >= 0 && now - s.lastTapTime < kTapInterval &&
                             glm::length(e.v - s.lastTapPosition) < kTapDistance
                         ? s.lastTapCount + 1
                         : 1;
        s.touches.push_back(t);
        s.touchChanged.push_back(now);
        return true;
    }
    if (!touch) {
        if (!s.ignoredFingers.count(e.finger))
            Log::Warning("Input: finger {} is not on the screen; its {} is dropped", e.finger,
                         e.kind == Injected::Move ? "move" : "release");
        // The finger has left the screen, so its next Begin is judged afresh.
        if (e.kind != Injected::Move) s.ignoredFingers.erase(e.finger);
        return true;
    }
    if (e.kind == Injected::Begin) Log::Warning("Input: finger {} is already down", e.finger);
    // Time since this touch last began, moved or ended, not since the last frame. It must be
    // computed before touchChanged is overwritten.
    touch->deltaTime  = now - s.touchChanged[i];
    s.touchChanged[i] = now;
    // A Begin for a finger that is already down is treated as a move.
    if (e.kind == Injected::Begin || e.kind == Injected::Move) {
        touch->deltaPosition = e.v - touch->position;
        touch->position      = e.v;
        touch->phase         = TouchPhase::Moved;
    } else {
        // End and Cancel carry no position, so the touch keeps its last one. It stays listed with
        // this phase for the rest of the frame.
        touch->phase      = e.kind == Injected::End ? TouchPhase::Ended : TouchPhase::Canceled;
        s.lastTapPosition = touch->position;
        s.lastTapTime     = now;
        s.lastTapCount    = touch->tapCount;
    }
    return true;
}

float MoveTowards(float from, float to, float step) {
    // Lands exactly on the target once it is within one step, so the value neither overshoots nor
    // oscillates.
    if (std::fabs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

void UpdateAxes(float dt) {
    State& s = S();
    for (Axis& a : s.axes) {
        switch (a.source) {
            case AxisSource::MouseX:
                // Not multiplied by dt, since the delta is already one frame's movement: 20 pixels
                // * 0.1 = 2.
                a.raw = s.mouseDelta.x * a.sensitivity;
                break;
            case AxisSource::MouseY:
                a.raw = s.mouseDelta.y * a.sensitivity;
                break;
            case AxisSource::Wheel:
                a.raw = s.scroll.y * a.sensitivity;
                break;
            case AxisSource::Keys: {
                auto held = [&](KeyCode k) { return k != KeyCode::None && s.held[size_t(k)]; };
                // Opposite keys held together cancel to 0, and the value then falls back by
                // gravity as if no key were held.
                a.raw     = float(held(a.positive) || held(a.altPositive)) -
                        float(held(a.negative) || held(a.altNegative));
                if (a.raw != 0) {
                    // A negative product means that the value and the keys point in opposite
                    // directions, such as 0.6 with raw -1.
                    if (a.snap && a.value * a.raw < 0) a.value = 0;
                    // At 3 units/s, a frame of 0.02 s moves the value by 0.06, so a full
                    // deflection takes about a third of a second.
                    a.value = MoveTowards(a.value, a.raw, a.sensitivity * dt);
                } else {
                    a.value = MoveTowards(a.value, 0, a.gravity * dt);
                }
                // Goes on to the next axis, past the assignment below, which would replace the
                // smoothed value with the raw one.
                continue;
            }
        }
        a.value = a.raw;
    }
}

// The axis entries named `name`; logs an unknown name once.
template <class F>
bool ForAxes(std::string_view name, std::string_view what, F&& f) {
    bool found = false;
    for (const Axis& a : S().axes) {
        if (a.name != name) continue;
        found = true;
        f(a);
    }
    if (!found) ReportOnce(fmt::format("no {} is named '{}'", what, name));
    return found;
}

float ReadAxis(std::string_view name, bool raw) {
    const State& s = S();
    // An override wins outright: it skips the dead zone, applies to raw reads too and works for
    // names that have no axis entry.
    if (auto it = s.overrides.find(name); it != s.overrides.end()) return it->second;
    float best = 0;
    ForAxes(name, "axis", [&](const Axis& a) {
        float v = raw ? a.raw : a.value;
        if (std::fabs(v) < a.dead) v = 0;
        // Among entries of the same name the largest deflection wins, whatever its sign; on a tie
        // the earlier entry stays.
        if (std::fabs(v) > std::fabs(best)) best = v;
    });
    return best;
}

// Serves held, down and up alike, depending on the set passed in. Only the positive keys count as
// the button, and axis overrides play no part.
bool ReadButton(std::string_view name, const KeySet& set) {
    bool on = false;
    ForAxes(name, "button", [&](const Axis& a) {
        // A mouse or wheel axis reads as not pressed, but its name still counts as found, so
        // nothing is reported.
        if (a.source != AxisSource::Keys) return;
        for (KeyCode k : {a.positive, a.altPositive})
            if (k != KeyCode::None && set[size_t(k)]) on = true;
    });
    return on;
}

void Queue(Injected e) {
    S().queue.push_back(e);
}

// Registers the hooks during static initialization, so no other code has to call Latch or Reset.
[[maybe_unused]] const bool hooked = [] {
    EngineHooks::input().Add(&Input::Latch);
    EngineHooks::reset().Add(&Input::Reset);
    return true;
}();

}  // namespace

// --- Input ---------------------------------------------------------------------------------

bool Input::GetKey(KeyCode key) {
    // The check comes first, so a code at or above kKeyCodeCount doesn't index the bitset.
    return ValidKey(key) && S().held[size_t(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && S().down[size_t(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && S().up[size_t(key)];
}
bool Input::GetKey(std::string_view name) {
    KeyCode k;
    // `k` has no value until KeyByName succeeds; the && keeps it from being read otherwise.
    return KeyByName(name, k) && GetKey(k);
}
bool Input::GetKeyDown(std::string_view name) {
    KeyCode k;
    return KeyByName(name, k) && GetKeyDown(k);
}
bool Input::GetKeyUp(std::string_view name) {
    KeyCode k;
    return KeyByName(name, k) && GetKeyUp(k);
}
bool Input::anyKey() {
    // Mouse buttons are key codes as well, so they count here.
    return S().held.any();
}
bool Input::anyKeyDown() {
    return S().down.any();
}

bool Input::GetMouseButton(int button) {
    KeyCode k;
    return MouseKey(button, k) && GetKey(k);
}
bool Input::GetMouseButtonDown(int button) {
    KeyCode k;
    return MouseKey(button, k) && GetKeyDown(k);
}
bool Input::GetMouseButtonUp(int button) {
    KeyCode k;
    return MouseKey(button, k) && GetKeyUp(k);
}
Vector3 Input::mousePosition() {
    return {S().mouse, 0};
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}

float Input::GetAxis(std::string_view name) {
    return ReadAxis(name, false);
}
float Input::GetAxisRaw(std::string_view name) {
    return ReadAxis(name, true);
}
bool Input::GetButton(std::string_view name) {
    return ReadButton(name, S().held);
}
bool Input::GetButtonDown(std::string_view name) {
    return ReadButton(name, S().down);
}
bool Input::GetButtonUp(std::string_view name) {
    return ReadButton(name, S().up);
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int index) {
    const auto& ts = S().touches;
    // An index outside the list is reported once and gives a default Touch.
    if (index >= 0 && index < static_cast<int>(ts.size())) return ts[size_t(index)];
    ReportOnce(fmt::format("touch {} is out of range ({} touches)", index, ts.size()));
    return {};
}
const std::vector<Touch>& Input::touches() {
    // A reference to the live list, which the next Latch changes; copy it to keep a frame's
    // touches.
    return S().touches;
}
bool Input::multiTouchEnabled() {
    return S().multiTouch;
}
void Input::SetMultiTouchEnabled(bool on) {
    // Looked at only when a touch begins, so fingers already down carry on after multi-touch is
    // turned off.
    S().multiTouch = on;
}

// The order matters: clear the last frame's edges, drop finished touches, set the rest to
// stationary, apply events, then update the axes from the new key state.
void Input::Latch() {
    State&      s   = S();
    const float now = Time::unscaledTime();
    s.down.reset();
    s.up.reset();
    s.mouseDelta = s.scroll = Vector2(0);
    // Runs backwards, so erasing an entry doesn't shift those still to be visited.
    for (size_t i = s.touches.size(); i-- > 0;) {
        if (s.touches[i].phase == TouchPhase::Ended || s.touches[i].phase == TouchPhase::Canceled) {
            s.touches.erase(s.touches.begin() + std::ptrdiff_t(i));
            s.touchChanged.erase(s.touchChanged.begin() + std::ptrdiff_t(i));
        }
    }
    for (size_t i = 0; i < s.touches.size(); ++i) {
        // The default for a finger without an event this frame; Apply overwrites it for the
        // others.
        s.touches[i].phase         = TouchPhase::Stationary;
        s.touches[i].deltaPosition = Vector2(0);
        s.touches[i].deltaTime     = now - s.touchChanged[i];
    }
    KeySet        keysChanged;
    std::set<int> fingersChanged;
    // Stops at the first event that must wait. Those behind it wait too, even for other keys or
    // fingers, which keeps the events in the order they were queued.
    while (!s.queue.empty() && Apply(s.queue.front(), keysChanged, fingersChanged, now))
        s.queue.pop_front();
    UpdateAxes(Time::unscaledDeltaTime());
}

void Input::Reset() {
    // Held keys are dropped without an up edge, and queued events, overrides and the multi-touch
    // setting go as well.
    S() = State{};
}

// --- InputInjector -------------------------------------------------------------------------

void InputInjector::KeyDown(KeyCode key) {
    if (key != KeyCode::None && ValidKey(key)) Queue({Injected::KeyDown, key, 0, {}});
}
void InputInjector::KeyUp(KeyCode key) {
    if (key != KeyCode::None && ValidKey(key)) Queue({Injected::KeyUp, key, 0, {}});
}
void InputInjector::Press(KeyCode key) {
    // Both are queued at once, but Apply takes one change per key and frame, so the key is held
    // from one Latch to the next.
    KeyDown(key);
    KeyUp(key);
}
void InputInjector::MouseButton(int button, bool down) {
    KeyCode k;
    if (MouseKey(button, k)) down ? KeyDown(k) : KeyUp(k);
}
void InputInjector::SetMousePosition(Vector2 position) {
    Queue({Injected::MousePosition, KeyCode::None, 0, position});
}
void InputInjector::MoveMouse(Vector2 delta) {
    Queue({Injected::MouseMove, KeyCode::None, 0, delta});
}
void InputInjector::Scroll(Vector2 delta) {
    Queue({Injected::Scroll, KeyCode::None, 0, delta});
}

void InputInjector::TouchBegin(int fingerId, Vector2 position) {
    // Recorded at once, not when the event is applied, so a TouchDrag queued right after it starts
    // from here.
    S().queuedFingers[fingerId] = position;
    Queue({Injected::Begin, KeyCode::None, fingerId, position});
}
void InputInjector::TouchMove(int fingerId, Vector2 position) {
    S().queuedFingers[fingerId] = position;
    Queue({Injected::Move, KeyCode::None, fingerId, position});
}
void InputInjector::TouchEnd(int fingerId) {
    S().queuedFingers.erase(fingerId);
    Queue({Injected::End, KeyCode::None, fingerId, {}});
}
void InputInjector::TouchCancel(int fingerId) {
    S().queuedFingers.erase(fingerId);
    Queue({Injected::Cancel, KeyCode::None, fingerId, {}});
}
// Queues a straight drag as evenly spaced moves, which Latch applies one per frame.
void InputInjector::TouchDrag(int fingerId, Vector2 to, int frames) {
    Vector2 from;
    // A finger that isn't down is simply put down at the target, and `frames` is ignored.
    if (!FingerDown(fingerId, &from)) return TouchBegin(fingerId, to);
    frames = std::max(frames, 1);
    // `from` is a copy, so the steps stay even while TouchMove updates queuedFingers. From x = 0
    // to 100 in 4 frames gives 25, 50, 75 and 100; the last factor is 1, which ends the drag on
    // the target.
    for (int i = 1; i <= frames; ++i)
        TouchMove(fingerId, from + (to - from) * (static_cast<float>(i) / frames));
}
bool InputInjector::FingerDown(int fingerId, Vector2* position) {
    // Answers for the state after the whole queue, so it may differ from what Input::touches()
    // shows now.
    auto it = S().queuedFingers.find(fingerId);
    if (it == S().queuedFingers.end()) return false;
    if (position) *position = it->second;
    return true;
}

void InputInjector::SetAxis(std::string_view name, float value) {
    // Takes effect at once, without going through the queue, and holds until ClearAxis or Reset.
    S().overrides.insert_or_assign(std::string(name), value);
}
void InputInjector::ClearAxis(std::string_view name) {
    if (auto it = S().overrides.find(name); it != S().overrides.end()) S().overrides.erase(it);
}

size_t InputInjector::Pending() {
    // Can stay above 0 after a Latch, when events are waiting for a later frame.
    return S().queue.size();
}
