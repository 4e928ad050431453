// Order of the lifecycle callbacks, activation, per-frame callbacks and the exception boundary.

#include "EngineFixture.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Application.h"

namespace {

class Tracer : public Behaviour {
    COMPONENT(Tracer, Behaviour)
  public:
    int  updates       = 0;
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
        ++updates;
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* what) { Trace().push_back(gameObject()->name + ":" + what); }
};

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
    EXPECT_EQ(t->updates, 1);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationOnly) {
    Ref<GameObject> parent = GameObject::Create("p");
    Ref<GameObject> child  = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    child->AddComponent<Tracer>();
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));
    Engine::Step();
    EXPECT_EQ(Trace().back(), "c:Start");
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoStartOrUpdateUntilEnabled) {
    Ref<GameObject> go = GameObject::Create("a");
    Ref<Tracer>     t  = go->AddComponent<Tracer>();
    t->SetEnabled(false);
    Engine::RunFrames(3);
    EXPECT_EQ(t->updates, 0);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a:Start"), 0);
    t->SetEnabled(true);
    Engine::RunFrames(2);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a:Start"), 1);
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
    EXPECT_EQ(bad->updates, 2);
    EXPECT_EQ(log.Count("Exception in Tracer.Update on 'a': boom"), 2);
}

TEST_F(LifecycleTest, OnlyTypesThatOverrideUpdateAreCalledPerFrame) {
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
            dt = Time::deltaTime();
        }
    };
    Ref<Counter> c = GameObject::Create("c")->AddComponent<Counter>();
    Engine::RunFor(1.0f);  // 60 frames of 1/60 s
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_EQ(c->steps, 50);
    EXPECT_FLOAT_EQ(c->dt, 0.02f);
    Time::SetTimeScale(0);
    const float before = Time::time();
    Engine::RunFrames(30);
    EXPECT_EQ(c->steps, 50);
    EXPECT_EQ(Time::time(), before);
    EXPECT_EQ(Time::deltaTime(), 0);
    EXPECT_GT(Time::unscaledTime(), 1.4f);
}

}  // namespace

TEST_F(EngineTest, ApplicationQuitEndsTheFrameLoop) {
    EXPECT_FALSE(Engine::QuitRequested());
    Application::Quit();
    EXPECT_TRUE(Engine::QuitRequested());
}
