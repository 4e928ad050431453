#pragma once
// Engine internals: the routine scheduler. Each started routine has a pooled state that records its
// current wait; queues hold (state, token) pairs and skip entries whose token has moved on, so
// stopping a routine never has to search the queues.

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

class Behaviour;

namespace engine::detail {

enum class WaitKind : std::uint8_t {
    None,
    Frame,
    Fixed,
    EndOfFrame,
    Time,
    Realtime,
    Predicate,
    Never,
    Nested
};

struct RoutineState {
    Routine::Handle         root;
    std::coroutine_handle<> leaf;  // the innermost running routine
    Behaviour*              owner = nullptr;
    std::string             name;            // set when started by method name
    std::uint32_t           token      = 1;  // moves on at every wait and at the end
    std::uint32_t           generation = 1;  // moves on when the state is reused
    WaitKind                wait       = WaitKind::None;
    std::function<bool()>   predicate;
    bool                    predicateWhile = false;
    bool                    running        = false;
    bool                    stopRequested  = false;
    bool                    done           = false;
    bool                    inUse          = false;
    int                     ownerIndex     = -1;  // index in the owner's routine list
};

class Scheduler {
  public:
    Scheduler();
    ~Scheduler();

    Coroutine Start(Behaviour& owner, Routine routine, std::string name);
    void      Stop(RoutineState* state);
    void      StopAll(Behaviour& owner);
    void      StopNamed(Behaviour& owner, std::string_view name);
    bool      Running(const Coroutine& c) const;
    void      Clear();

    // Registration of a wait by the routine's awaiters.
    void WaitFrame(RoutineState* s);
    void WaitFixed(RoutineState* s);
    void WaitEndOfFrame(RoutineState* s);
    void WaitTime(RoutineState* s, float seconds);
    void WaitRealtime(RoutineState* s, float seconds);
    void WaitPredicate(RoutineState* s, std::function<bool()> pred, bool whileTrue);

    // Passes of the frame.
    void ResumeFixed();
    void ResumeTimeAndFrame();
    void ResumeEndOfFrame();

    size_t            Count() const { return live_; }
    static Scheduler& Current();

  private:
    // `frame` is the frame count when the wait began: a frame or time wait never resumes in the
    // frame that registered it.
    struct Entry {
        RoutineState* state;
        std::uint32_t token;
        int           frame = 0;
    };
    struct TimedEntry {
        double        due;
        std::uint64_t seq;
        RoutineState* state;
        std::uint32_t token;
        int           frame;
        bool          operator>(const TimedEntry& o) const {
                     return due != o.due ? due > o.due : seq > o.seq;
        }
    };
    using TimeHeap =
        std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<TimedEntry>>;

    RoutineState* Allocate();
    void          Free(RoutineState* s);
    void          Resume(RoutineState* s);
    void          Finish(RoutineState* s);
    void          ResumeQueue(std::vector<Entry>& queue, std::vector<Entry>& scratch);
    void          ResumeHeap(TimeHeap& heap, double now);
    static bool   Current(const Entry& e) { return e.state->inUse && e.state->token == e.token; }

    std::vector<std::unique_ptr<RoutineState[]>> blocks_;
    std::vector<RoutineState*>                   free_;
    std::vector<Entry>                           frame_, fixed_, endOfFrame_, predicates_;
    std::vector<Entry>                           scratch_;
    TimeHeap                                     time_, realtime_;
    std::vector<TimedEntry>                      due_, deferred_;
    std::uint64_t                                seq_  = 0;
    size_t                                       live_ = 0;
};

}  // namespace engine::detail
