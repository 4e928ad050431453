// Invocations and messages by method name.

#include "EngineFixture.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"

namespace {

// Calls methods by their registered names, through timed invocations and through messages sent to
// objects, and reads the effects back from Receiver's list of calls and its damage total. The
// fixture gives each engine test one Receiver on an object named target. Tests of delayed calls
// then step the engine to let them fall due. Event is covered at the end by a test that needs no
// engine.
class Receiver : public Behaviour {
    COMPONENT(Receiver, Behaviour)
  public:
    std::vector<std::string> calls;
    float                    damage = 0;

    // Notes the frame number, so a test can tell in which frame the call came.
    void    Ping() { calls.push_back("Ping@" + std::to_string(Time::frameCount())); }
    void    Die() { calls.push_back("Die"); }
    void    ApplyDamage(float d) { damage += d; }
    void    Rename(std::string n) { calls.push_back("Rename " + n); }
    // Suspends for a frame before it writes, so "Later" in the list proves that the routine was
    // started and resumed, not merely created.
    Routine Later() {
        co_await NextFrame{};
        calls.push_back("Later");
    }
};

// Plain methods, methods with an argument and a routine share one table. Invoke and SendMessage
// find a method by the string given here.
REGISTER_COMPONENT(Receiver) {
    type.Method("Ping", &Receiver::Ping)
        .Method("Die", &Receiver::Die)
        .Method("ApplyDamage", &Receiver::ApplyDamage)
        .Method("Rename", &Receiver::Rename)
        .Method("Later", &Receiver::Later);
}

class MessagesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("target");
        r  = go->AddComponent<Receiver>();
    }
    // Matches the prefix at the start only, so "Ping" counts Ping@1 and Ping@12 alike, whatever
    // the frame.
    int Count(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(r->calls.begin(), r->calls.end(),
                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    Ref<GameObject> go;
    Ref<Receiver>   r;
};

TEST_F(MessagesTest, InvokeRunsOnGameTimeAndZeroDelayOnTheNextPass) {
    // A zero delay still does not call at once: the invocation is pending until the step, fires in
    // frame 1 and is then forgotten.
    r->Invoke("Ping", 0);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    Engine::Step();
    EXPECT_EQ(r->calls, (std::vector<std::string>{"Ping@1"}));
    EXPECT_FALSE(r->IsInvoking());

    r->calls.clear();
    r->Invoke("Ping", 1.0f);
    // With game time stopped, 2 s of frames bring the 1 s invocation no nearer. It comes due once
    // the scale is back at 1.
    Time::SetTimeScale(0);
    Engine::RunFor(2.0f);
    EXPECT_TRUE(r->calls.empty());
    Time::SetTimeScale(1);
    Engine::RunFor(1.01f);
    EXPECT_EQ(Count("Ping"), 1);
}

TEST_F(MessagesTest, InvocationsKeepFiringOnInactiveObjectsAndDieWithThem) {
    // Calls fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s, which makes five by 0.55 s, half an interval
    // before the sixth.
    r->InvokeRepeating("Ping", 0.1f, 0.1f);
    go->SetActive(false);
    Engine::RunFor(0.55f);
    EXPECT_EQ(Count("Ping"), 5);
    Destroy(go);
    Engine::RunFor(1.0f);
    EXPECT_EQ(Count("Ping"), 5);
}

TEST_F(MessagesTest, CancelAndUnknownNames) {
    LogCapture log;
    r->Invoke("Ping", 0.2f);
    r->Invoke("Die", 0.2f);
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));
    EXPECT_TRUE(r->IsInvoking("Die"));
    Engine::RunFor(0.3f);
    EXPECT_EQ(r->calls, (std::vector<std::string>{"Die"}));
    // Reported by the call itself, with no step needed before the log shows it.
    r->Invoke("NoSuchMethod", 0);
    EXPECT_TRUE(log.Contains("Receiver.NoSuchMethod couldn't be called"));
}

TEST_F(MessagesTest, SendMessageWithAndWithoutArgumentAndReceiver) {
    LogCapture log;
    go->SendMessage("Die");
    go->SendMessage("ApplyDamage", 12.5f);
    go->SendMessage("ApplyDamage", 2);  // an int converts
    go->SendMessage("Rename", std::string("x"));
    EXPECT_EQ(r->calls, (std::vector<std::string>{"Die", "Rename x"}));
    EXPECT_FLOAT_EQ(r->damage, 14.5f);

    // The empty braces stand for no argument and are there to reach the options. The same message
    // without the option logs an error.
    go->SendMessage("Missing", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    go->SendMessage("Missing");
    EXPECT_TRUE(log.Contains("SendMessage Missing has no receiver!"));

    go->SendMessage("Later");  // a routine method starts as a routine
    Engine::Step();
    EXPECT_EQ(r->calls.back(), "Later");
}

TEST_F(MessagesTest, UpwardsBroadcastAndInactiveObjects) {
    Ref<GameObject> child = GameObject::Create("child");
    child->transform()->SetParent(go->transform());
    Ref<Receiver> c = child->AddComponent<Receiver>();

    // Reaches the child itself as well as its parent, one call each.
    child->SendMessageUpwards("Die");
    EXPECT_EQ(c->calls.size(), 1u);
    EXPECT_EQ(r->calls.size(), 1u);

    go->BroadcastMessage("ApplyDamage", 1.0f);
    EXPECT_FLOAT_EQ(c->damage, 1);
    EXPECT_FLOAT_EQ(r->damage, 1);

    child->SetActive(false);
    // An inactive child is passed over by the broadcast and by a message sent straight to it, so
    // its damage stays 1.
    go->BroadcastMessage("ApplyDamage", 1.0f);
    child->SendMessage("Die", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_FLOAT_EQ(c->damage, 1);
    EXPECT_EQ(c->calls.size(), 1u);
}

TEST(EventTest, HandlersAddedAndRemovedWhileRaising) {
    Event<int> e;
    int        sum    = 0;
    int        second = 0;
    // The lambda holds second by reference, so it sees the id assigned after it was made. On the
    // first raise it adds 1, removes second before its turn and adds a handler that has to wait,
    // so the sum is 1. With first removed, the second raise calls only the added handler: 1 + 100
    // = 101.
    int        first  = e.Add([&](int v) {
        sum += v;
        e.Remove(second);                       // removed: not called in this raise
        e.Add([&](int w) { sum += 100 * w; });  // added: waits for the next raise
    });
    second            = e.Add([&](int v) { sum += 10 * v; });
    e.Raise(1);
    EXPECT_EQ(sum, 1);
    e.Remove(first);
    e.Raise(1);
    EXPECT_EQ(sum, 101);
}

}  // namespace
