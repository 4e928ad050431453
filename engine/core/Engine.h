#pragma once
// The frame driver. One frame, in this order:
//   pending scene load; input; Start of new components; the fixed steps the clock owes (each:
//   FixedUpdate, routines waiting for a fixed step, physics, contacts); Update; due invocations and
//   routines waiting for time or a frame; LateUpdate; animation, audio and UI (OnGUI); callbacks
//   queued for the main thread; end-of-frame routines; deferred destruction; preference commit;
//   a scene load requested during the frame.
// Engine services hook into the phases with the events of EngineHooks.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Event.h"

struct EngineHooks {
    static Event<>& input();           // start of frame, before the fixed steps
    static Event<>& physicsStep();     // in each fixed step, after FixedUpdate and its routines
    static Event<>& contacts();        // in each fixed step, after the simulation
    static Event<>& media();           // after LateUpdate: animation, audio, UI
    static Event<>& frameEnd();        // after deferred destruction
    static Event<>& reset();           // Engine::Reset: services drop their state
    static Event<>& sceneUnloading();  // before the objects of the old scene are destroyed
};

class Engine {
  public:
    // Runs the start-up hooks once and loads the first scene at once.
    static bool Boot(const std::string& firstScene);

    // Runs one frame of `frameTime` seconds (the driver's frame time when omitted).
    static void Step();
    static void Step(float frameTime);
    static void RunFrames(int frames);
    static void RunFor(
        float seconds);  // frames of the frame time until the unscaled time has passed

    static void  SetFrameTime(float seconds);  // 1/60 unless set
    static float FrameTime();
    // In real time each frame lasts at least its frame time of the wall clock; otherwise frames run
    // as fast as they can.
    static void SetRealtime(bool on);

    // Destroys every object, clears routines, invocations and queued callbacks, resets the clock
    // and lets services drop their state. For tests and the program's restart.
    static void Reset();

    // Calls OnApplicationQuit on every live behaviour and commits the preferences.
    static void Quit();
    static bool QuitRequested();
    static void RequestQuit();
};

// Callbacks of asynchronous work, run on the main thread in the frame's callback phase.
class MainThread {
  public:
    static void   Post(std::function<void()> callback);  // thread-safe
    static void   Drain();                               // engine use
    static void   Clear();                               // drops what is queued
    static size_t Pending();
};
