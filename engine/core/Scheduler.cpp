/*
 * Runs the coroutines of behaviours by parking each one in the queue that matches its wait and
 * resuming it from a pass of the frame. Start takes a pooled state and runs the routine to its
 * first wait; the await_transform overloads register that state with its current token, and a pass
 * gives entries that still match to Resume. Resume calls Finish once the routine is done or told
 * to stop. States return to a free list while their blocks stay allocated, so a stale entry can
 * still be read and rejected.
 */
#include "engine/core/Scheduler.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine::detail {

namespace {
constexpr size_t kBlock = 256;
}

Scheduler::Scheduler()  = default;
Scheduler::~Scheduler() = default;

Scheduler& Scheduler::Current() {
    return World::Get().scheduler;
}

RoutineState* Scheduler::Allocate() {
    if (free_.empty()) {
        blocks_.push_back(std::make_unique<RoutineState[]>(kBlock));
        RoutineState* block = blocks_.back().get();
        for (size_t i = kBlock; i-- > 0;) free_.push_back(&block[i]);
    }
    RoutineState* s = free_.back();
    free_.pop_back();
    s->inUse = true;
    ++live_;
    return s;
}

void Scheduler::Free(RoutineState* s) {
    // The new token makes queued entries stale. The new generation makes old handles report false
    // for good, even after another routine takes this state.
    ++s->token;
    ++s->generation;
    s->root  = {};
    s->leaf  = {};
    s->owner = nullptr;
    s->name.clear();
    s->wait          = WaitKind::None;
    s->predicate     = nullptr;
    s->running       = false;
    s->stopRequested = false;
    s->done          = false;
    s->inUse         = false;
    s->ownerIndex    = -1;
    free_.push_back(s);
    --live_;
}

Coroutine Scheduler::Start(Behaviour& owner, Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    if (routine.Done()) return {};
    RoutineState* s = Allocate();
    s->root         = routine.Release();
    s->leaf         = s->root;
    s->owner        = &owner;
    s->name         = std::move(name);
    s->ownerIndex   = static_cast<int>(owner.routines_.size());
    owner.routines_.push_back(s);
    s->root.promise().state = s;
    // The generation is taken before the first run: a routine that ends without waiting is freed
    // inside Resume, and this handle then already reads as not running.
    Coroutine handle(s, s->generation);
    Resume(s);
    return handle;
}

// Runs the innermost coroutine until it suspends. If the token was 2 it becomes 3, the wait
// registered during the run is queued with 3, and an entry still holding 2 is skipped. Stop only
// sets a flag during the run, so the ending is handled here, with the frame suspended again.
void Scheduler::Resume(RoutineState* s) {
    ++s->token;  // any other queued entry of this routine is stale now
    s->wait    = WaitKind::None;
    s->running = true;
    s->leaf.resume();
    s->running = false;
    if (s->done || s->stopRequested) Finish(s);
}

// Leaves the owner's list by swapping in the last element: finishing A in [A, B, C] gives [C, B],
// and C's ownerIndex becomes 0.
void Scheduler::Finish(RoutineState* s) {
    if (Behaviour* owner = s->owner) {
        auto&  list = owner->routines_;
        size_t i    = static_cast<size_t>(s->ownerIndex);
        if (i < list.size() && list[i] == s) {
            list[i]             = list.back();
            list[i]->ownerIndex = static_cast<int>(i);
            list.pop_back();
        }
    }
    // Free clears root, so the handle is copied first. The frame goes last, when the state is
    // already off the owner's list and marked unused.
    Routine::Handle root = s->root;
    Free(s);
    // Destroying the frame runs the destructors of its locals, which may call back into us.
    if (root) root.destroy();
}

void Scheduler::Stop(RoutineState* s) {
    if (!s || !s->inUse) return;
    if (s->running) {
        s->stopRequested = true;  // ends at its next wait
        return;
    }
    Finish(s);
}

void Scheduler::StopAll(Behaviour& owner) {
    if (owner.routines_.empty()) return;
    std::vector<RoutineState*> copy = owner.routines_;
    for (RoutineState* s : copy) Stop(s);
}

// Walks a copy because Finish reorders the owner's list. An empty name matches the routines
// started without one.
void Scheduler::StopNamed(Behaviour& owner, std::string_view name) {
    std::vector<RoutineState*> copy = owner.routines_;
    for (RoutineState* s : copy)
        if (s->inUse && s->name == name) Stop(s);
}

bool Scheduler::Running(const Coroutine& c) const {
    return c.state_ && c.state_->inUse && c.state_->generation == c.token_;
}

void Scheduler::Clear() {
    // Finish every routine, then drop the queues.
    for (auto& block : blocks_) {
        for (size_t i = 0; i < kBlock; ++i) {
            RoutineState* s = &block[i];
            // A coroutine frame may be destroyed only while suspended, so a routine that is
            // running now is passed over.
            if (s->inUse && !s->running) Finish(s);
        }
    }
    frame_.clear();
    fixed_.clear();
    endOfFrame_.clear();
    predicates_.clear();
    time_     = TimeHeap();
    realtime_ = TimeHeap();
}

// --- Waits ---------------------------------------------------------------------------------

void Scheduler::WaitFrame(RoutineState* s) {
    s->wait = WaitKind::Frame;
    frame_.push_back({s, s->token, Time::frameCount()});
}
void Scheduler::WaitFixed(RoutineState* s) {
    s->wait = WaitKind::Fixed;
    fixed_.push_back({s, s->token});
}
void Scheduler::WaitEndOfFrame(RoutineState* s) {
    s->wait = WaitKind::EndOfFrame;
    endOfFrame_.push_back({s, s->token});
}
void Scheduler::WaitTime(RoutineState* s, float seconds) {
    if (!(seconds < INFINITY)) {  // infinity and NaN never resume
        s->wait = WaitKind::Never;
        return;
    }
    s->wait = WaitKind::Time;
    // A negative wait counts as zero: at game time 10, -2 gives a due time of 10. seq_ breaks
    // ties, so equal due times resume in registration order.
    time_.push({World::Get().gameTime + (seconds > 0 ? seconds : 0), seq_++, s, s->token,
                Time::frameCount()});
}
void Scheduler::WaitRealtime(RoutineState* s, float seconds) {
    if (!(seconds < INFINITY)) {
        s->wait = WaitKind::Never;
        return;
    }
    s->wait = WaitKind::Realtime;
    realtime_.push({World::Get().unscaledTime + (seconds > 0 ? seconds : 0), seq_++, s, s->token,
                    Time::frameCount()});
}
// whileTrue is the predicate result that keeps the routine waiting: false for WaitUntil, which
// ends on true, and true for WaitWhile, which ends on false.
void Scheduler::WaitPredicate(RoutineState* s, std::function<bool()> pred, bool whileTrue) {
    s->wait           = WaitKind::Predicate;
    s->predicate      = std::move(pred);
    s->predicateWhile = whileTrue;
    predicates_.push_back({s, s->token});
}

// --- Passes --------------------------------------------------------------------------------

void Scheduler::ResumeQueue(std::vector<Entry>& queue, std::vector<Entry>& scratch) {
    scratch.clear();
    // With the queue swapped out, a routine that waits for the same pass again lands in the
    // emptied queue and runs next time, not in this loop. The token is checked just before each
    // resume because an earlier routine may have stopped a later one.
    scratch.swap(queue);
    for (const Entry& e : scratch)
        if (Current(e)) Resume(e.state);
    scratch.clear();
}

// Shares scratch_ with ResumeEndOfFrame, so neither pass may run inside the other.
void Scheduler::ResumeFixed() {
    ResumeQueue(fixed_, scratch_);
}

void Scheduler::ResumeEndOfFrame() {
    ResumeQueue(endOfFrame_, scratch_);
}

void Scheduler::ResumeTimeAndFrame() {
    // Take every batch first, so what a resumed routine waits for next goes to a later pass.
    // Waits registered in this frame (by Start, a fixed step, Update or a routine resumed
    // earlier in the frame) stay for the next one, even when already due.
    const int          frame = Time::frameCount();
    std::vector<Entry> frames;
    frames.swap(frame_);
    std::vector<Entry> preds;
    preds.swap(predicates_);
    due_.clear();
    // Moves due entries to due_, earliest first. Entries from this frame must be popped to reach
    // those behind them, and go back only after the loop, which would otherwise meet them again. A
    // zero-second wait made in frame 7 is due at once, but is deferred until a pass of a later
    // frame.
    auto takeDue = [&](TimeHeap& heap, double now) {
        deferred_.clear();
        while (!heap.empty() && heap.top().due <= now) {
            (heap.top().frame == frame ? deferred_ : due_).push_back(heap.top());
            heap.pop();
        }
        for (const TimedEntry& e : deferred_) heap.push(e);
    };
    takeDue(time_, World::Get().gameTime);
    takeDue(realtime_, World::Get().unscaledTime);
    std::vector<TimedEntry> timed;
    timed.swap(due_);
    for (const TimedEntry& e : timed)
        if (e.state->inUse && e.state->token == e.token) Resume(e.state);
    timed.clear();
    if (due_.capacity() < timed.capacity()) due_.swap(timed);

    for (const Entry& e : frames) {
        if (!Current(e)) continue;
        if (e.frame == frame)
            frame_.push_back(e);
        else
            Resume(e.state);
    }
    frames.clear();
    if (frame_.capacity() < frames.capacity() && frame_.empty()) frame_.swap(frames);

    // Predicates are not compared by frame, so one registered before this pass is tested now; one
    // registered during the pass waits for the next.
    for (const Entry& e : preds) {
        if (!Current(e)) continue;
        RoutineState* s     = e.state;
        bool          ready = false;
        try {
            ready = s->predicate() != s->predicateWhile;
        } catch (const std::exception& ex) {
            if (s->owner) ReportException(*s->owner, "routine wait", ex.what());
            Stop(s);
            continue;
        }
        if (ready) {
            s->predicate = nullptr;
            Resume(s);
        } else {
            predicates_.push_back(e);
        }
    }
}

}  // namespace engine::detail

// --- Routine -------------------------------------------------------------------------------

using engine::detail::RoutineState;
using engine::detail::Scheduler;

void Routine::Reset() {
    if (h_) {
        h_.destroy();
        h_ = {};
    }
}

// A nested coroutine that ends makes its parent the leaf and transfers straight to it; the root
// sets done and returns to Resume through the noop handle. After a stop request, which an
// exception also sets, the parent is not continued.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    RoutineState* s = p.state;
    if (p.parent && s && !s->stopRequested) {
        s->leaf = p.parent;
        return p.parent;
    }
    if (s && !p.parent) s->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    const char* what = "unknown exception";
    // Declared outside the try because the exception object may be gone once the catch block ends.
    std::string text;
    try {
        throw;
    } catch (const std::exception& e) {
        text = e.what();
        what = text.c_str();
    } catch (...) {
    }
    if (state && state->owner) {
        engine::detail::ReportException(*state->owner,
                                        state->name.empty() ? "routine" : state->name, what);
    } else {
        Log::Error("Exception in a routine: {}", what);
    }
    if (state) state->stopRequested = true;
}

bool Routine::NestedAwaiter::await_ready() const noexcept {
    return child.Done();
}

// Gives the child the root's state and makes it the leaf, so a wait inside it parks the whole
// chain and Resume re-enters at the child. The returned handle starts it directly.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    RoutineState* s = parent.promise().state;
    promise_type& c = child.h_.promise();
    c.state         = s;
    c.parent        = parent;
    if (s) {
        s->wait = engine::detail::WaitKind::Nested;
        s->leaf = child.h_;
    }
    return child.h_;
}

namespace {
Routine::WaitAwaiter Suspend(RoutineState* s) {
    return Routine::WaitAwaiter{s};
}
}  // namespace

// Each overload registers its wait before suspending. With a stop pending nothing is queued, and
// Resume finishes the routine when control returns there.
Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    if (state && !state->stopRequested) Scheduler::Current().WaitFrame(state);
    return Suspend(state);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
    if (state && !state->stopRequested) Scheduler::Current().WaitFixed(state);
    return Suspend(state);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    if (state && !state->stopRequested) Scheduler::Current().WaitEndOfFrame(state);
    return Suspend(state);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    if (state && !state->stopRequested) Scheduler::Current().WaitTime(state, w.seconds);
    return Suspend(state);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    if (state && !state->stopRequested) Scheduler::Current().WaitRealtime(state, w.seconds);
    return Suspend(state);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    if (state && !state->stopRequested)
        Scheduler::Current().WaitPredicate(state, std::move(w.predicate), false);
    return Suspend(state);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    if (state && !state->stopRequested)
        Scheduler::Current().WaitPredicate(state, std::move(w.predicate), true);
    return Suspend(state);
}

bool Coroutine::Running() const {
    return Scheduler::Current().Running(*this);
}
