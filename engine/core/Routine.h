#pragma once
// Routines: timed sequences written as C++20 coroutines. A routine belongs to a behaviour, runs
// synchronously to its first wait when started, and ends when it returns, when its object is
// destroyed or deactivated, or when it is stopped. Waits:
//   co_await NextFrame{};                 resumes in the next frame, after Update
//   co_await WaitForFixedUpdate{};        resumes in the next fixed step, after FixedUpdate
//   co_await WaitForEndOfFrame{};         resumes at the end of this frame
//   co_await WaitForSeconds{s};           s of game time (stops while the time scale is 0)
//   co_await WaitForSecondsRealtime{s};   s of unscaled time
//   (A frame or time wait never resumes in the frame that began it: 0 s means the next frame.)
//   co_await WaitUntil{pred}; WaitWhile{pred};  polled once a frame, after Update
//   co_await OtherRoutine();              nested: resumes when the other routine returns
//   co_await op;                          any object with IsDone(), polled once a frame
// A wait of infinity or NaN never resumes.

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

class Behaviour;

namespace engine::detail {
struct RoutineState;
class Scheduler;
struct CoroutineAccess;
}  // namespace engine::detail

struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

template <class T>
concept PolledOperation = requires(const T& op) {
    { op.IsDone() } -> std::convertible_to<bool>;
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool                    await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void                    await_resume() noexcept {}
    };

    // Suspends the routine: records the wait in the routine's state, unless it is being stopped.
    struct WaitAwaiter {
        engine::detail::RoutineState* state;
        bool                          await_ready() const noexcept { return false; }
        void                          await_suspend(std::coroutine_handle<>) const noexcept {}
        void                          await_resume() const noexcept {}
    };

    struct NestedAwaiter {
        Routine&                child;
        bool                    await_ready() const noexcept;
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void                    await_resume() const noexcept {}
    };

    struct promise_type {
        engine::detail::RoutineState* state = nullptr;
        std::coroutine_handle<>       parent;  // the routine that awaits this one, if nested

        Routine             get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter        final_suspend() noexcept { return {}; }
        void                return_void() noexcept {}
        void                unhandled_exception() noexcept;

        WaitAwaiter   await_transform(NextFrame);
        WaitAwaiter   await_transform(WaitForFixedUpdate);
        WaitAwaiter   await_transform(WaitForEndOfFrame);
        WaitAwaiter   await_transform(WaitForSeconds w);
        WaitAwaiter   await_transform(WaitForSecondsRealtime w);
        WaitAwaiter   await_transform(WaitUntil w);
        WaitAwaiter   await_transform(WaitWhile w);
        NestedAwaiter await_transform(Routine&& child) { return NestedAwaiter{child}; }
        NestedAwaiter await_transform(Routine& child) { return NestedAwaiter{child}; }
        template <PolledOperation Op>
        WaitAwaiter await_transform(const Op& op) {
            return await_transform(WaitUntil{[&op] { return static_cast<bool>(op.IsDone()); }});
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&)            = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.done(); }

  private:
    friend class engine::detail::Scheduler;
    explicit Routine(Handle h) : h_(h) {}
    void   Reset();
    Handle Release() { return std::exchange(h_, {}); }

    Handle h_;
};

// A handle to a started routine, for StopCoroutine. Stale once the routine has ended.
class Coroutine {
  public:
    Coroutine() = default;
    bool Running() const;

  private:
    friend class engine::detail::Scheduler;
    friend struct engine::detail::CoroutineAccess;
    Coroutine(engine::detail::RoutineState* s, std::uint32_t token) : state_(s), token_(token) {}
    engine::detail::RoutineState* state_ = nullptr;
    std::uint32_t                 token_ = 0;
};

namespace engine::detail {
struct CoroutineAccess {
    static RoutineState* State(const Coroutine& c) { return c.state_; }
};
}  // namespace engine::detail
