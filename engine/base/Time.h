#pragma once
// The game clock, read by everything and advanced only by the frame driver (Engine).
// Game time stops at a time scale of 0; unscaled and real time go on. Inside a fixed step,
// deltaTime() reads the fixed step, as per-frame code expects.

namespace engine::detail {
struct TimeState {
    float time              = 0;
    float deltaTime         = 0;
    float fixedTime         = 0;
    float fixedDeltaTime    = 0.02f;
    float unscaledTime      = 0;
    float unscaledDeltaTime = 0;
    float realtime          = 0;
    float levelLoadTime     = 0;
    float smoothDeltaTime   = 0;
    float maximumDeltaTime  = 1.0f / 3.0f;
    float timeScale         = 1;
    int   frameCount        = 0;
    bool  inFixed           = false;
};
}  // namespace engine::detail

class Time {
  public:
    static float time() { return s_.time; }  // s of game time
    static float deltaTime() { return s_.inFixed ? s_.fixedDeltaTime : s_.deltaTime; }
    static float fixedTime() { return s_.fixedTime; }            // s of game time at the fixed step
    static float fixedDeltaTime() { return s_.fixedDeltaTime; }  // s, 0.02 unless set
    static float unscaledTime() { return s_.unscaledTime; }  // s since start, ignoring the scale
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }  // s
    static float realtimeSinceStartup() { return s_.realtime; }  // s of wall clock (driver's own)
    static float timeSinceLevelLoad() { return s_.time - s_.levelLoadTime; }
    static float smoothDeltaTime() { return s_.smoothDeltaTime; }  // s, eased frame time
    static float maximumDeltaTime() {
        return s_.maximumDeltaTime;
    }  // s of game time one frame may owe
    static float timeScale() { return s_.timeScale; }
    static int   frameCount() { return s_.frameCount; }
    static bool  inFixedTimeStep() { return s_.inFixed; }

    static void SetFixedDeltaTime(float step) {
        if (step > 0) s_.fixedDeltaTime = step;
    }
    // Clamped to 0..kMaxTimeScale; NaN and infinity are refused with a log line and change nothing.
    static void SetTimeScale(float scale);
    static void SetMaximumDeltaTime(float step) {
        if (step > 0) s_.maximumDeltaTime = step;
    }

    static constexpr float kMaxTimeScale = 100;

    using State = engine::detail::TimeState;

  private:
    friend struct TimeAccess;
    static inline State s_{};
};

// The driver's write access to the clock.
struct TimeAccess {
    static Time::State& State() { return Time::s_; }
    static void         Reset() { Time::s_ = Time::State{}; }
};
