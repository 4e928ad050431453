// Routines: waits under time scales 0 and 1, nesting, stopping, and their end with the object.

#include <cmath>

#include "EngineFixture.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"

namespace {

// Drives coroutines through the engine loop by hand, with Step, RunFrames and RunFor, and checks
// when each one goes on or ends. Runner's routines append a word to steps around their waits, so
// the order and number of words show how far each routine got. The fixture gives every test a
// fresh Runner on its own object. FrameWaiter serves the last test: it begins one wait at a chosen
// point of the frame and records frame numbers instead of words. The time scale belongs to the
// engine, not to a routine, so the tests that vary it set it before they step.
class Runner : public Behaviour {
    COMPONENT(Runner, Behaviour)
  public:
    std::vector<std::string> steps;

    Routine Seconds(float s) {
        // Pushed ahead of the wait, so its presence right after StartCoroutine shows that the body
        // ran to its first co_await within that call.
        steps.push_back("begin");
        co_await WaitForSeconds{s};
        steps.push_back("after seconds");
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime{s};
        steps.push_back("after realtime");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            steps.push_back("frame");
        }
    }
    Routine Inner() {
        steps.push_back("inner begin");
        co_await WaitForSeconds{0.5f};
        steps.push_back("inner end");
    }
    Routine Outer() {
        steps.push_back("outer begin");
        // Inner is awaited, not started on its own, so Outer stays suspended until Inner has run
        // to its end.
        co_await Inner();
        steps.push_back("outer end");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            steps.push_back("tick");
        }
    }
    Routine Until(bool* flag) {
        // The condition reads the caller's flag through a pointer at each poll, so the flag must
        // outlive the wait.
        co_await WaitUntil{[flag] { return *flag; }};
        steps.push_back("until");
    }
    Routine Throws() {
        // The wait comes first so that the exception leaves the routine while a frame resumes it,
        // not inside the StartCoroutine call.
        co_await NextFrame{};
        throw std::runtime_error("routine fault");
    }
    Routine EndOfFrameThenFixed() {
        co_await WaitForEndOfFrame{};
        steps.push_back("end of frame");
        co_await WaitForFixedUpdate{};
        steps.push_back("fixed");
    }
};

// Methods registered here can be started and stopped by their name as text, as the stopping test
// does with "Forever".
REGISTER_COMPONENT(Runner) {
    type.Method("Forever", &Runner::Forever).Method("Seconds", &Runner::Seconds);
}

class RoutineTest : public EngineTest {
  protected:
    void SetUp() override {
        // The base set-up comes first: the object below needs a running engine.
        EngineTest::SetUp();
        go = GameObject::Create("runner");
        r  = go->AddComponent<Runner>();
    }
    Ref<GameObject> go;
    Ref<Runner>     r;
};

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWait) {
    r->StartCoroutine(r->Seconds(1));
    EXPECT_EQ(r->steps, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, WaitsUnderTimeScaleOneAndZero) {
    r->StartCoroutine(r->Seconds(0.5f));
    r->StartCoroutine(r->Realtime(0.5f));
    r->StartCoroutine(r->Frames(3));
    // Set after the waits have begun but before any time passes: a pending game-time wait must
    // follow the scale as it changes.
    Time::SetTimeScale(0);
    Engine::RunFor(1.0f);
    // Game time stood still: frames and real time went on, the game-time wait did not.
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "frame"), 3);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "after realtime"), 1);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "after seconds"), 0);
    Time::SetTimeScale(1);
    // 0.45 s falls short of the 0.5 s wait and the next 0.1 s brings it to 0.55 s, so the second
    // spent at scale 0 must have counted for nothing.
    Engine::RunFor(0.45f);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "after seconds"), 0);
    Engine::RunFor(0.1f);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "after seconds"), 1);
}

TEST_F(RoutineTest, NestedRoutineResumesItsCaller) {
    Coroutine c = r->StartCoroutine(r->Outer());
    EXPECT_EQ(r->steps, (std::vector<std::string>{"outer begin", "inner begin"}));
    EXPECT_TRUE(c.Running());
    // 0.6 s covers Inner's 0.5 s wait. "outer end" follows in the same run because the end of
    // Inner resumes Outer.
    Engine::RunFor(0.6f);
    EXPECT_EQ(r->steps,
              (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
    EXPECT_FALSE(c.Running());
}

TEST_F(RoutineTest, StopByHandleByNameAndAll) {
    // Three copies of one routine, one started by handle and two by name, give three ticks a
    // frame. Each stop is then read from how many ticks remain.
    Coroutine byHandle = r->StartCoroutine(r->Forever());
    r->StartCoroutine("Forever");
    r->StartCoroutine("Forever");
    Engine::Step();
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "tick"), 3);

    r->StopCoroutine("Forever");  // both started by that name, not the one started by handle
    r->steps.clear();
    Engine::Step();
    EXPECT_EQ(r->steps.size(), 1u);

    r->StopCoroutine(byHandle);
    r->steps.clear();
    Engine::Step();
    EXPECT_TRUE(r->steps.empty());

    r->StartCoroutine(r->Forever());
    r->StartCoroutine(r->Frames(5));
    // Both routines are still waiting for their first frame, so neither may add a word in the
    // three frames that follow.
    r->StopAllCoroutines();
    Engine::RunFrames(3);
    EXPECT_TRUE(r->steps.empty());
}

TEST_F(RoutineTest, DisablingTheComponentKeepsRoutinesDeactivatingTheObjectEndsThem) {
    r->StartCoroutine(r->Forever());
    r->SetEnabled(false);
    Engine::Step();
    EXPECT_EQ(r->steps.size(), 1u);
    // Switching the object off and on again leaves steps at the one tick from before: the routine
    // has ended, and reactivation does not bring it back.
    go->SetActive(false);
    go->SetActive(true);
    Engine::RunFrames(2);
    EXPECT_EQ(r->steps.size(), 1u);
}

TEST_F(RoutineTest, NoneStartsOnAnInactiveObject) {
    LogCapture log;
    go->SetActive(false);
    Coroutine c = r->StartCoroutine(r->Seconds(1));
    EXPECT_FALSE(c.Running());
    EXPECT_TRUE(r->steps.empty());
    EXPECT_TRUE(log.Contains(
        "Coroutine couldn't be started because the game object 'runner' is inactive!"));
}

TEST_F(RoutineTest, InfiniteAndNaNWaitsNeverResume) {
    for (float s : {INFINITY, NAN}) {
        r->steps.clear();
        Coroutine c = r->StartCoroutine(r->Seconds(s));
        Engine::RunFor(2.0f);
        EXPECT_EQ(r->steps, (std::vector<std::string>{"begin"})) << s;
        EXPECT_TRUE(c.Running()) << s;
        // The routine would wait for ever, so it is stopped here and the next value starts with no
        // routine left over.
        r->StopAllCoroutines();
    }
}

TEST_F(RoutineTest, WaitUntilPolledOncePerFrame) {
    bool flag = false;
    r->StartCoroutine(r->Until(&flag));
    Engine::RunFrames(3);
    EXPECT_TRUE(r->steps.empty());
    // The change is seen only at the next poll, so one further frame is enough to finish the
    // routine.
    flag = true;
    Engine::Step();
    EXPECT_EQ(r->steps, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, EndOfFrameAndFixedWaits) {
    r->StartCoroutine(r->EndOfFrameThenFixed());
    Engine::Step();
    EXPECT_EQ(r->steps, (std::vector<std::string>{"end of frame"}));
    Engine::RunFrames(2);  // a fixed step falls due within two frames of 1/60 s
    EXPECT_EQ(r->steps, (std::vector<std::string>{"end of frame", "fixed"}));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    LogCapture log;
    Coroutine  c = r->StartCoroutine(r->Throws());
    Engine::Step();
    EXPECT_FALSE(c.Running());
    EXPECT_TRUE(log.Contains("routine fault"));
    Engine::Step();  // and the frame goes on
}

TEST_F(RoutineTest, RoutinesEndWithTheirObject) {
    Coroutine c = r->StartCoroutine(r->Forever());
    Destroy(go);
    // The object and its routine are checked after a full frame, by which time the destruction has
    // been carried out.
    Engine::Step();
    EXPECT_FALSE(c.Running());
    EXPECT_FALSE(go);
}

// A frame wait or a zero-second wait begun anywhere in a frame resumes in the following frame.
enum class From { Start, FixedUpdate, Update, LateUpdate, TimedRoutine, FixedStepRoutine };
enum class Kind { NextFrame, ZeroSeconds, ZeroRealtime };

// Begins a single wait from the callback or routine that from names and notes the frame in which
// it began and the frame in which it resumed. Each callback calls Begin, which lets only the
// chosen one through. The two routine cases are armed from Update and reach Wait later, from
// inside a resumed routine.
class FrameWaiter : public Behaviour {
    COMPONENT(FrameWaiter, Behaviour)
  public:
    From from  = From::Update;
    Kind kind  = Kind::NextFrame;
    int  begun = -1, resumed = -1;  // frame counts

    Routine Wait() {
        begun = Time::frameCount();
        switch (kind) {
            case Kind::NextFrame:
                co_await NextFrame{};
                break;
            case Kind::ZeroSeconds:
                co_await WaitForSeconds{0};
                break;
            case Kind::ZeroRealtime:
                co_await WaitForSecondsRealtime{0};
                break;
        }
        resumed = Time::frameCount();
    }

  protected:
    void Start() override { Begin(From::Start); }
    void FixedUpdate() override { Begin(From::FixedUpdate); }
    void Update() override {
        Begin(From::Update);
        if (from == From::TimedRoutine && armed_) {
            armed_ = false;
            StartCoroutine(AfterTime());
        }
        if (from == From::FixedStepRoutine && armed_) {
            armed_ = false;
            StartCoroutine(AfterFixedStep());
        }
    }
    void LateUpdate() override { Begin(From::LateUpdate); }

  private:
    void Begin(From where) {
        // armed_ makes this a one-shot. Without it, Update would start another wait every frame
        // and overwrite begun before the test could compare it.
        if (where != from || !armed_) return;
        armed_ = false;
        StartCoroutine(Wait());
    }
    Routine AfterTime() {
        co_await WaitForSeconds{0.05f};
        StartCoroutine(Wait());  // begun by a routine the time pass resumed
    }
    Routine AfterFixedStep() {
        co_await WaitForFixedUpdate{};
        // Awaited here, where AfterTime starts a separate coroutine, so that both ways of
        // beginning a wait inside a routine are covered.
        co_await Wait();  // nested, begun in a fixed step
    }
    bool armed_ = true;
};

TEST_F(RoutineTest, AFrameOrZeroWaitResumesInTheFollowingFrame) {
    struct Case {
        const char* name;
        From        from;
        Kind        kind;
        float       timeScale;
    };
    const Case cases[] = {
        {"NextFrame from Update", From::Update, Kind::NextFrame, 1},
        {"0 s from Update", From::Update, Kind::ZeroSeconds, 1},
        {"0 s from Update, time stopped", From::Update, Kind::ZeroSeconds, 0},
        {"0 s of real time from Update", From::Update, Kind::ZeroRealtime, 1},
        {"NextFrame from Start", From::Start, Kind::NextFrame, 1},
        {"0 s from Start", From::Start, Kind::ZeroSeconds, 1},
        {"NextFrame from FixedUpdate", From::FixedUpdate, Kind::NextFrame, 1},
        {"0 s from FixedUpdate", From::FixedUpdate, Kind::ZeroSeconds, 1},
        {"NextFrame from LateUpdate", From::LateUpdate, Kind::NextFrame, 1},
        {"0 s from LateUpdate", From::LateUpdate, Kind::ZeroSeconds, 1},
        {"NextFrame from a routine the time pass resumed", From::TimedRoutine, Kind::NextFrame, 1},
        {"0 s from a routine the time pass resumed", From::TimedRoutine, Kind::ZeroSeconds, 1},
        {"NextFrame nested in a routine a fixed step resumed", From::FixedStepRoutine,
         Kind::NextFrame, 1},
        {"0 s nested in a routine a fixed step resumed", From::FixedStepRoutine, Kind::ZeroSeconds,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, since the scale of 0 in the third would otherwise carry over to
        // those after it.
        Time::SetTimeScale(c.timeScale);
        Ref<FrameWaiter> w = GameObject::Create("waiter")->AddComponent<FrameWaiter>();
        w->from            = c.from;  // before its Start, as a spawner sets fields
        w->kind            = c.kind;
        // Ten frames leave room for the slowest start: at 1/60 s a frame, the 0.05 s wait takes
        // about three frames and the wait it starts takes one more.
        for (int i = 0; i < 10 && w->resumed < 0; ++i) Engine::Step();
        // begun starts at -1, so this fails first when the wait was never reached.
        ASSERT_GE(w->begun, 1);
        EXPECT_EQ(w->resumed, w->begun + 1);
        // The step after Destroy removes this waiter before the next case adds its own.
        Destroy(w->gameObject());
        Engine::Step();
    }
}

}  // namespace
