// Routines: waits under time scales 0 and 1, nesting, stopping, and their end with the object.

#include <cmath>

#include "EngineFixture.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"

namespace {

class Runner : public Behaviour {
    COMPONENT(Runner, Behaviour)
  public:
    std::vector<std::string> steps;

    Routine Seconds(float s) {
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
        co_await WaitUntil{[flag] { return *flag; }};
        steps.push_back("until");
    }
    Routine Throws() {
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

REGISTER_COMPONENT(Runner) {
    type.Method("Forever", &Runner::Forever).Method("Seconds", &Runner::Seconds);
}

class RoutineTest : public EngineTest {
  protected:
    void SetUp() override {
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
    Time::SetTimeScale(0);
    Engine::RunFor(1.0f);
    // Game time stood still: frames and real time went on, the game-time wait did not.
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "frame"), 3);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "after realtime"), 1);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "after seconds"), 0);
    Time::SetTimeScale(1);
    Engine::RunFor(0.45f);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "after seconds"), 0);
    Engine::RunFor(0.1f);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "after seconds"), 1);
}

TEST_F(RoutineTest, NestedRoutineResumesItsCaller) {
    Coroutine c = r->StartCoroutine(r->Outer());
    EXPECT_EQ(r->steps, (std::vector<std::string>{"outer begin", "inner begin"}));
    EXPECT_TRUE(c.Running());
    Engine::RunFor(0.6f);
    EXPECT_EQ(r->steps,
              (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
    EXPECT_FALSE(c.Running());
}

TEST_F(RoutineTest, StopByHandleByNameAndAll) {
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
    r->StopAllCoroutines();
    Engine::RunFrames(3);
    EXPECT_TRUE(r->steps.empty());
}

TEST_F(RoutineTest, DisablingTheComponentKeepsRoutinesDeactivatingTheObjectEndsThem) {
    r->StartCoroutine(r->Forever());
    r->SetEnabled(false);
    Engine::Step();
    EXPECT_EQ(r->steps.size(), 1u);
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
        r->StopAllCoroutines();
    }
}

TEST_F(RoutineTest, WaitUntilPolledOncePerFrame) {
    bool flag = false;
    r->StartCoroutine(r->Until(&flag));
    Engine::RunFrames(3);
    EXPECT_TRUE(r->steps.empty());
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
    Engine::Step();
    EXPECT_FALSE(c.Running());
    EXPECT_FALSE(go);
}

}  // namespace
