// Order of the lifecycle callbacks, activation, per-frame callbacks and the exception boundary.

#include "EngineFixture.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Application.h"

namespace {

// Components note their callbacks in the shared Trace list, and the tests compare that list after
// driving the engine, which pins both what runs and in which order. Tracer tags its lines with the
// object's name, while the OrderNote types use a label for each type to show execution order. The
// clock tests count fixed steps in small local behaviours instead. Trace lives on between tests,
// so the fixture clears it, and does so after the engine reset so that lines noted during the
// reset go too.
class Tracer : public Behaviour {
    COMPONENT(Tracer, Behaviour)
  public:
    int  updates       = 0;
    // What value held when Start ran; -1 means that Start has not run.
    int  valueSeen     = -1;
    int  value         = 0;
    bool throwInUpdate = false;

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        valueSeen = value;
    }
    void Update() override {
        // Counted before the throw, so an update that throws still shows as called.
        ++updates;
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* what) { Trace().push_back(gameObject()->name + ":" + what); }
};

// Overrides no callback, which makes it the counterexample for the per-frame flags.
class Silent : public Behaviour {
    COMPONENT(Silent, Behaviour)
};

class LifecycleTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Trace().clear();
    }
};

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideAddComponentStartOnTheNextFrame) {
    Ref<GameObject> go = GameObject::Create("a");
    Ref<Tracer>     t  = go->AddComponent<Tracer>();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    t->value = 7;  // set between creation and Start, as a spawner does
    Engine::Step();
    EXPECT_EQ(Trace().back(), "a:Start");
    EXPECT_EQ(t->valueSeen, 7);
    // Start and the first Update share a frame, so one step gives one update.
    EXPECT_EQ(t->updates, 1);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationOnly) {
    Ref<GameObject> parent = GameObject::Create("p");
    Ref<GameObject> child  = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    // Switched off before the component is added, so AddComponent has to hold Awake back. The
    // child's own flag stays true; only its state in the hierarchy is false.
    parent->SetActive(false);
    child->AddComponent<Tracer>();
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    // A second round of off and on adds OnDisable and OnEnable, but no second Awake.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));
    // No frame has run until now, so Start was still owed after all the switching.
    Engine::Step();
    EXPECT_EQ(Trace().back(), "c:Start");
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoStartOrUpdateUntilEnabled) {
    Ref<GameObject> go = GameObject::Create("a");
    Ref<Tracer>     t  = go->AddComponent<Tracer>();
    // Awake and OnEnable are already done. Disabling before the first frame must postpone Start,
    // not lose it.
    t->SetEnabled(false);
    Engine::RunFrames(3);
    EXPECT_EQ(t->updates, 0);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a:Start"), 0);
    t->SetEnabled(true);
    Engine::RunFrames(2);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a:Start"), 1);
    // Two updates for the two enabled frames; the three disabled ones are not made up for.
    EXPECT_EQ(t->updates, 2);
}

TEST_F(LifecycleTest, AnExceptionEndsOnlyThatCallbackOfThatComponent) {
    LogCapture      log;
    Ref<GameObject> go  = GameObject::Create("a");
    Ref<Tracer>     bad = go->AddComponent<Tracer>();
    Ref<Tracer>     ok  = GameObject::Create("b")->AddComponent<Tracer>();
    bad->throwInUpdate  = true;
    Engine::RunFrames(2);
    EXPECT_EQ(ok->updates, 2);
    // Called again in the second frame: throwing does not disable the component, and the log gets
    // one line for each throw.
    EXPECT_EQ(bad->updates, 2);
    EXPECT_EQ(log.Count("Exception in Tracer.Update on 'a': boom"), 2);
}

TEST_F(LifecycleTest, OnlyTypesThatOverrideUpdateAreCalledPerFrame) {
    // Type() returns the information shared by all components of the type. Tracer overrides Update
    // but not LateUpdate, so the flags have to be worked out for each callback separately.
    const TypeInfo& silent = GameObject::Create("s")->AddComponent<Silent>()->Type();
    const TypeInfo& tracer = GameObject::Create("t")->AddComponent<Tracer>()->Type();
    EXPECT_FALSE(silent.hasUpdate);
    EXPECT_TRUE(tracer.hasUpdate);
    EXPECT_FALSE(tracer.hasLateUpdate);
    EXPECT_EQ(tracer.name, "Tracer");
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    struct Counter : Behaviour {
        COMPONENT(Counter, Behaviour)
      public:
        int   steps = 0;
        float dt    = 0;
        void  FixedUpdate() override {
            ++steps;
            // Inside a fixed step deltaTime must report the length of that step, not of the frame
            // around it.
            dt = Time::deltaTime();
        }
    };
    Ref<Counter> c = GameObject::Create("c")->AddComponent<Counter>();
    Engine::RunFor(1.0f);  // 60 frames of 1/60 s
    EXPECT_EQ(Time::frameCount(), 60);
    // 1 s at 0.02 s a step makes 50 steps over 60 frames, so some frames run none.
    EXPECT_EQ(c->steps, 50);
    EXPECT_FLOAT_EQ(c->dt, 0.02f);
    Time::SetTimeScale(0);
    const float before = Time::time();
    Engine::RunFrames(30);
    EXPECT_EQ(c->steps, 50);
    EXPECT_EQ(Time::time(), before);
    EXPECT_EQ(Time::deltaTime(), 0);
    // The stopped frames still count in unscaled time: about 0.5 s on top of the first 1 s, with
    // some room left for rounding.
    EXPECT_GT(Time::unscaledTime(), 1.4f);
}

// Types of three execution orders; each notes its Start and Update.
class OrderNote : public Behaviour {
    COMPONENT(OrderNote, Behaviour)
  public:
    bool spawnEarly = false;  // its Start adds a component of the earliest order

  protected:
    // Pure, so OrderNote itself cannot be added; each derived type supplies the label for its
    // trace lines.
    virtual const char* Label() const = 0;
    // Defined after Early, because its body adds an Early and needs the complete type.
    void                Start() override;
    void                Update() override { Trace().push_back(std::string(Label()) + ":Update"); }
};
class Early : public OrderNote {
    COMPONENT(Early, OrderNote)
    const char* Label() const override { return "early"; }
};
class Middle : public OrderNote {
    COMPONENT(Middle, OrderNote)
    const char* Label() const override { return "middle"; }
};
class Late : public OrderNote {
    COMPONENT(Late, OrderNote)
    const char* Label() const override { return "late"; }
};
void OrderNote::Start() {
    Trace().push_back(std::string(Label()) + ":Start");
    if (spawnEarly) GameObject::Create("spawned")->AddComponent<Early>();
}
// The lower number runs first, so -10 comes before types with the default order and 10 comes after
// them.
REGISTER_COMPONENT(Early) {
    type.ExecutionOrder(-10);
}
// Registered without an order of its own; the tests expect the default to fall between -10 and 10.
REGISTER_COMPONENT(Middle) {}
REGISTER_COMPONENT(Late) {
    type.ExecutionOrder(10);
}

TEST_F(LifecycleTest, StartFollowsTheExecutionOrderAsUpdateDoes) {
    using Add       = void (*)(GameObject&);
    // Lambdas without captures convert to plain function pointers, which lets a case list the
    // component types to add as data.
    const Add early = [](GameObject& g) { g.AddComponent<Early>(); };
    const Add mid   = [](GameObject& g) { g.AddComponent<Middle>(); };
    const Add late  = [](GameObject& g) { g.AddComponent<Late>(); };
    struct Case {
        const char*      name;
        std::vector<Add> created;  // in this order, one object each
    };
    const Case cases[] = {{"latest first", {late, mid, early}},
                          {"mixed", {mid, late, early}},
                          {"already in order", {early, mid, late}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test, so the objects of the previous case have to go, and then its
        // trace, before new ones are made.
        Engine::Reset();
        Trace().clear();
        for (Add add : c.created) add(*GameObject::Create("o"));
        Engine::Step();
        // Every Start comes before the first Update, and each of the two passes follows the
        // execution order whatever the order of creation.
        EXPECT_EQ(Trace(),
                  (std::vector<std::string>{"early:Start", "middle:Start", "late:Start",
                                            "early:Update", "middle:Update", "late:Update"}));
    }
}

TEST_F(LifecycleTest, AComponentAddedByAStartStartsInTheSamePassAfterThatBatch) {
    // The flag can be set after AddComponent because Start waits for the step. Late starts last in
    // its batch, so the Early it spawns has missed its own turn there. It starts right after that
    // batch, still ahead of all updates, and then updates first.
    GameObject::Create("late")->AddComponent<Late>()->spawnEarly = true;
    GameObject::Create("mid")->AddComponent<Middle>();
    Engine::Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"middle:Start", "late:Start", "early:Start",
                                                 "early:Update", "middle:Update", "late:Update"}));
}

TEST_F(LifecycleTest, OneFrameOwesAtMostTheMaximumDeltaTimeAtAnyScale) {
    struct Steps : Behaviour {
        COMPONENT(Steps, Behaviour)
      public:
        int  count = 0;
        void FixedUpdate() override { ++count; }
    };
    struct Case {
        float scale, frame, maximum;
        float deltaTime;  // game time of the frame
        int   fixedSteps;
    };
    // Game time is frame times scale, capped at the maximum, and the steps are the whole 0.02 s in
    // it. Scale 2 with a 0.1 s frame gives 0.2 s and 10 steps. A 1 s frame at scale 0.5 would give
    // 0.5 s, is capped at 1/3 s and owes 16 steps, as 1/3 / 0.02 is about 16.7.
    const Case cases[] = {
        {1, 1.0f / 60, 1.0f / 3, 1.0f / 60, 0},  // the first 1/60 s owes no 0.02 s step yet
        {1, 1, 1.0f / 3, 1.0f / 3, 16},
        {100, 1, 1.0f / 3, 1.0f / 3, 16},
        {100, 1.0f / 60, 1.0f / 3, 1.0f / 3, 16},
        {2, 0.1f, 1.0f / 3, 0.2f, 10},
        {0.5f, 1, 1.0f / 3, 1.0f / 3, 16},
        {10, 1.0f / 60, 0.1f, 0.1f, 5},
        {0, 1, 1.0f / 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", frame " << c.frame
                                        << " s, maximum " << c.maximum << " s");
        // A fresh clock for each case, so that no time owed by the last one adds a step. The scale
        // and the maximum are set after it.
        Engine::Reset();
        Ref<Steps> steps = GameObject::Create("s")->AddComponent<Steps>();
        Time::SetTimeScale(c.scale);
        Time::SetMaximumDeltaTime(c.maximum);
        Engine::Step(c.frame);
        EXPECT_NEAR(Time::deltaTime(), c.deltaTime, 1e-6);
        EXPECT_NEAR(Time::time(), c.deltaTime, 1e-6);
        // Unscaled time reports the whole frame, untouched by the scale and by the cap.
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.frame);
        EXPECT_EQ(steps->count, c.fixedSteps);
    }
}

TEST_F(LifecycleTest, TheTimeScaleIsClampedAndAnUnusableOneIsRefused) {
    struct Case {
        float       asked;
        float       kept;
        const char* logged;  // nullptr: nothing logged
    };
    // Finite values outside 0 to 100 move to the nearer end without a log line: 150 becomes 100
    // and -3 becomes 0. NaN and the infinities are refused with a line, and the scale in force
    // stays.
    const Case cases[] = {
        {2.5f, 2.5f, nullptr},
        {150, 100, nullptr},
        {-3, 0, nullptr},
        {NAN, 1, "Time.timeScale: nan is not a usable time scale; it stays 1"},
        {INFINITY, 1, "Time.timeScale: inf is not a usable time scale; it stays 1"},
        {-INFINITY, 1, "Time.timeScale: -inf is not a usable time scale; it stays 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // Back to 1 before the capture begins, since the refused rows expect 1 to be kept.
        Time::SetTimeScale(1);
        LogCapture log;
        Time::SetTimeScale(c.asked);
        EXPECT_EQ(Time::timeScale(), c.kept);
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged));
        else
            EXPECT_EQ(log.Lines().size(), 0u);
    }
}

}  // namespace

// Quitting is a request: Quit returns to its caller and the flag shows at once, with no frame in
// between.
TEST_F(EngineTest, ApplicationQuitEndsTheFrameLoop) {
    EXPECT_FALSE(Engine::QuitRequested());
    Application::Quit();
    EXPECT_TRUE(Engine::QuitRequested());
}
