/*
 * Drives the game loop: each Step advances the clocks, runs the World's phases in a fixed order
 * and raises the hooks between them. The World holds game, unscaled and fixed time as doubles; the
 * Time state holds the float copies that are published from them. RunFrames and RunFor repeat Step
 * until a quit is requested, and in real time Step() also waits for a wall-clock deadline. Other
 * threads hand work over through MainThread, whose queue is guarded by a mutex and emptied once a
 * frame.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "engine/core/World.h"
#include "engine/io/Application.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::detail::World;

// Each event is built on first use, so code that subscribes during static initialisation finds it
// ready whatever the order of source files.
#define ENGINE_HOOK(name)          \
    Event<>& EngineHooks::name() { \
        static Event<> e;          \
        return e;                  \
    }
ENGINE_HOOK(input)
ENGINE_HOOK(physicsStep)
ENGINE_HOOK(contacts)
ENGINE_HOOK(media)
ENGINE_HOOK(frameEnd)
ENGINE_HOOK(reset)
ENGINE_HOOK(sceneUnloading)
#undef ENGINE_HOOK

namespace {

// A negative or non-finite frame time counts as 0: the frame still runs and is counted, but no
// time passes.
void AdvanceClock(World& w, float frameTime) {
    Time::State& t  = TimeAccess::State();
    const float  dt = std::isfinite(frameTime) ? std::max(0.0f, frameTime) : 0.0f;
    // The cap bounds the game time one frame owes, whatever the time scale.
    const float scaledDt = std::min(dt * t.timeScale, t.maximumDeltaTime);
    w.unscaledTime += dt;
    w.gameTime += scaledDt;
    t.frameCount += 1;
    t.unscaledDeltaTime = dt;
    t.unscaledTime      = static_cast<float>(w.unscaledTime);
    t.realtime          = static_cast<float>(w.unscaledTime);
    t.deltaTime         = scaledDt;
    t.time              = static_cast<float>(w.gameTime);
    // Moves a fifth of the way to the new value: from 0.020 a frame of 0.030 gives 0.022. The
    // first frame has no history and sets the value directly.
    t.smoothDeltaTime =
        t.frameCount == 1 ? scaledDt : t.smoothDeltaTime + (scaledDt - t.smoothDeltaTime) * 0.2f;
}

// Runs zero or more steps per frame. With a step of 0.02 and frames of 1/60, the first frame
// reaches 0.0167 and owes none; the second reaches 0.0333 and runs the step at 0.02.
void FixedSteps(World& w) {
    Time::State& t    = TimeAccess::State();
    const double step = t.fixedDeltaTime;
    // A small tolerance keeps float frame times from skipping a step that is due.
    while (w.fixedTime + step <= w.gameTime + 1e-7) {
        w.fixedTime += step;
        t.fixedTime = static_cast<float>(w.fixedTime);
        // During a step the current time is the step's own; the frame's time is put back
        // afterwards for Update.
        t.time      = static_cast<float>(w.fixedTime);
        t.inFixed   = true;
        w.Dispatch(engine::detail::kFixedUpdate);
        w.scheduler.ResumeFixed();
        EngineHooks::physicsStep().Raise();
        EngineHooks::contacts().Raise();
        t.inFixed = false;
        t.time    = static_cast<float>(w.gameTime);
    }
}

}  // namespace

namespace {
bool                                  realtime = false;
std::chrono::steady_clock::time_point nextFrame;
}  // namespace

// The deadline restarts at now, so time spent before the switch is not owed.
void Engine::SetRealtime(bool on) {
    realtime  = on;
    nextFrame = std::chrono::steady_clock::now();
}

void Engine::Step() {
    Step(World::Get().frameTime);
    if (realtime) {
        // The deadline moves by whole frame times, so a late wake-up shortens the next wait
        // instead of adding up. A frame that overran resets it to now, and later frames do not
        // rush to catch up.
        nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(World::Get().frameTime));
        const auto now = std::chrono::steady_clock::now();
        if (nextFrame > now)
            std::this_thread::sleep_until(nextFrame);
        else
            nextFrame = now;
    }
}

void Engine::Step(float frameTime) {
    World& w = World::Get();
    // Takes a scene requested between frames; the call at the end takes one requested during this
    // frame.
    w.ApplyPendingScene();
    AdvanceClock(w, frameTime);
    EngineHooks::input().Raise();
    // Start runs before the fixed steps, so a new component is started before its first
    // FixedUpdate.
    w.RunStartPass();
    FixedSteps(w);
    w.Dispatch(engine::detail::kUpdate);
    w.RunInvocations();
    w.scheduler.ResumeTimeAndFrame();
    w.Dispatch(engine::detail::kLateUpdate);
    EngineHooks::media().Raise();
    w.Dispatch(engine::detail::kOnGUI);
    MainThread::Drain();
    w.scheduler.ResumeEndOfFrame();
    w.ProcessDestroyQueue();
    w.CollectWhenCrowded();
    w.CompactLists();
    EngineHooks::frameEnd().Raise();
    PlayerPrefs::CommitIfDirty();
    w.ApplyPendingScene();
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !World::Get().quitRequested; ++i) Step();
}

void Engine::RunFor(float seconds) {
    World&       w   = World::Get();
    // The margin absorbs rounding in the summed frame times, which could otherwise cost one extra
    // frame. Unscaled time is used, so a time scale of 0 does not hold the loop up.
    const double end = w.unscaledTime + seconds - 1e-6;
    while (w.unscaledTime < end && !w.quitRequested) Step();
}

void Engine::SetFrameTime(float seconds) {
    // Zero, negative and NaN values are ignored; with a frame time of 0, RunFor would not reach
    // its end.
    if (seconds > 0) World::Get().frameTime = seconds;
}

float Engine::FrameTime() {
    return World::Get().frameTime;
}

void Engine::Reset() {
    World::Get().Reset();
    WallClock::Reset();
    EngineHooks::reset().Raise();
}

void Engine::Quit() {
    World& w = World::Get();
    engine::detail::ForEachObject(false, [](GameObject& g) {
        // The size is read again on each pass and a handle is held, since a callback may change
        // the component list.
        for (size_t i = 0; i < g.Components().size(); ++i) {
            Ref<Component> c = g.Components()[i];
            if (c->IsActiveAndEnabled())
                engine::detail::Guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
        }
        return true;
    });
    // Saving comes after the callbacks, so preferences they set are written too.
    w.quitRequested = true;
    PlayerPrefs::Save();
}

bool Engine::QuitRequested() {
    return World::Get().quitRequested;
}
// Only raises the flag: no OnApplicationQuit and no save, unlike Quit. The current frame still
// runs to its end.
void Engine::RequestQuit() {
    World::Get().quitRequested = true;
}

namespace {
// The game's Application.Quit ends the frame loop like any other quit request.
const bool kQuitHandler = [] {
    // Registered during static initialisation; the handler ignores its argument.
    Application::SetQuitHandler([](int) { Engine::RequestQuit(); });
    return true;
}();
}  // namespace

// --- Main-thread queue ---------------------------------------------------------------------

namespace {
std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}
std::deque<std::function<void()>>& Queue() {
    static std::deque<std::function<void()>> q;
    return q;
}
}  // namespace

void MainThread::Post(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().push_back(std::move(callback));
}

void MainThread::Drain() {
    {
        // The common frame has nothing queued: no batch, so nothing allocated.
        std::lock_guard<std::mutex> lock(QueueMutex());
        if (Queue().empty()) return;
    }
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        // The callbacks run outside the lock, so one may call Post without deadlock; what it posts
        // waits for the next Drain.
        batch.swap(Queue());
    }
    for (auto& cb : batch) {
        // A standard exception is logged and the rest of the batch still runs.
        try {
            cb();
        } catch (const std::exception& e) {
            Log::Error("Exception in a main-thread callback: {}", e.what());
        }
    }
}

void MainThread::Clear() {
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().clear();
}

// A snapshot: another thread may post as soon as the lock is released.
size_t MainThread::Pending() {
    std::lock_guard<std::mutex> lock(QueueMutex());
    return Queue().size();
}
