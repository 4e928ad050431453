// Deferred destruction and what handles to destroyed objects still allow.

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace {

// Exercises deferred destruction by asking for a Destroy, stepping the engine and then looking at
// what the remaining handles still allow. Singleton publishes itself in a static handle on Awake
// and flags its own OnDestroy, so a test can read both once the object is gone. SiblingWitness
// logs what a parent still lists while its children are torn down, and that log is compared with a
// predicted one. The static handle and the static log outlive a single test or case, so the code
// that reads them sets them back itself.
class Singleton : public Behaviour {
    COMPONENT(Singleton, Behaviour)
  public:
    // Follows whichever Singleton woke last and stays set after that one is destroyed, which lets
    // a test look through a dead handle.
    static inline Ref<Singleton> instance;
    int                          score     = 0;
    bool                         destroyed = false;
    Routine                      Wait() { co_await NextFrame{}; }

  protected:
    void Awake() override { instance = this; }
    void OnDestroy() override { destroyed = true; }
};

class DestroyTest : public EngineTest {};

TEST_F(DestroyTest, DestructionWaitsForTheEndOfTheFrame) {
    struct Killer : Behaviour {
        COMPONENT(Killer, Behaviour)
      public:
        Ref<GameObject> victim;
        bool            aliveAfterDestroy = false;
        void            Update() override {
            // A victim that went in an earlier frame tests false here, so it is not destroyed
            // twice.
            if (!victim) return;
            Destroy(victim);
            // Read in the same callback, straight after the request: the handle must still test
            // true and the component lookup must still work.
            aliveAfterDestroy = static_cast<bool>(victim) && victim->GetComponent<Singleton>();
        }
    };
    Ref<GameObject> go = GameObject::Create("victim");
    go->AddComponent<Singleton>();
    Ref<Killer> k = GameObject::Create("killer")->AddComponent<Killer>();
    k->victim     = go;
    // One frame covers both halves: Update asks for the destroy and records what it sees, then the
    // end of the frame carries it out.
    Engine::Step();
    EXPECT_TRUE(k->aliveAfterDestroy);  // usable for the rest of the frame
    EXPECT_FALSE(go);
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

TEST_F(DestroyTest, HandlesTestFalseButFieldsStayReadable) {
    Ref<GameObject> go = GameObject::Create("holder");
    go->AddComponent<Singleton>();
    // Awake has already run inside AddComponent, so the static handle is set without waiting for a
    // frame.
    Singleton::instance->score = 42;
    Destroy(go);
    Engine::Step();

    // An assertion, because the checks below mean nothing if the object is still alive.
    ASSERT_FALSE(Singleton::instance);
    EXPECT_TRUE(Singleton::instance == nullptr);
    EXPECT_EQ(Singleton::instance->score, 42);
    EXPECT_TRUE(Singleton::instance->destroyed);
    EXPECT_EQ(go->name, "holder");
    // Engine access through them raises.
    EXPECT_THROW(Singleton::instance->gameObject(), MissingReference);
    EXPECT_THROW(Singleton::instance->transform(), MissingReference);
    // Wait() is called through the dead handle as well, to make the argument; the throw may come
    // from any part of the expression.
    EXPECT_THROW(Singleton::instance->StartCoroutine(Singleton::instance->Wait()),
                 MissingReference);
    EXPECT_THROW(Singleton::instance->Invoke("x", 1), MissingReference);
    EXPECT_THROW(go->transform(), MissingReference);
    EXPECT_THROW(go->AddComponent<Singleton>(), MissingReference);

    // A handle that was never set has no object behind it, unlike a destroyed one, so even a plain
    // field read raises.
    Ref<Singleton> never;
    EXPECT_THROW(never->score, MissingReference);
    Singleton::instance = nullptr;
}

TEST_F(DestroyTest, DelayedDestructionTheEarliestRequestWins) {
    Ref<GameObject> a = GameObject::Create("a");
    Ref<GameObject> b = GameObject::Create("b");
    // The two objects get the same pair of delays in opposite order, so neither "first request
    // wins" nor "last request wins" would pass.
    Destroy(a, 1.0f);
    Destroy(a, 0.5f);
    Destroy(b, 0.5f);
    Destroy(b, 1.0f);
    // 0.45 s is short of the 0.5 s requests. The next 0.1 s brings 0.55 s, past them but well
    // before 1.0 s, so only the earlier request can explain the loss.
    Engine::RunFor(0.45f);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    Engine::RunFor(0.1f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(DestroyTest, DestroyingAComponentOrAParentTakesWhatBelongsToIt) {
    Ref<GameObject> parent = GameObject::Create("parent");
    Ref<GameObject> child  = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    Ref<Singleton> s = child->AddComponent<Singleton>();
    // Only the component is asked for: its object must survive and merely stop returning it from
    // GetComponent.
    Destroy(s);
    Engine::Step();
    EXPECT_FALSE(s);
    EXPECT_TRUE(s->destroyed);
    EXPECT_TRUE(child);
    EXPECT_EQ(child->GetComponent<Singleton>(), nullptr);

    // Nobody asks for the child here; it goes because its transform hangs under the parent's.
    Destroy(parent);
    Engine::Step();
    EXPECT_FALSE(child);
    Singleton::instance = nullptr;
}

// Records its object's OnDisable and OnDestroy with the names of the siblings its parent still
// lists at that moment.
class SiblingWitness : public Behaviour {
    COMPONENT(SiblingWitness, Behaviour)
  public:
    static inline std::vector<std::string> log;

  protected:
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    // Writes one line such as "c3.OnDisable: c0 c1 c2 c3 c4 c5". The witness's own name in the
    // list shows that its parent has not let go of it yet. Without a parent the line ends at the
    // colon.
    void Note(const char* what) {
        std::string line = name() + "." + what + ":";
        if (Ref<Transform> p = transform()->parent())
            for (int i = 0; i < p->childCount(); ++i) line += " " + p->GetChild(i)->name();
        log.push_back(line);
    }
};

// Joins the children's names with spaces in list order, and checks on the way that each child's
// own sibling index agrees with the position it was fetched from. No children gives an empty
// string.
std::string Names(const Ref<Transform>& parent) {
    std::string out;
    for (int i = 0; i < parent->childCount(); ++i) {
        const Ref<Transform> c = parent->GetChild(i);
        EXPECT_EQ(c->GetSiblingIndex(), i) << c->name();
        out += (out.empty() ? "" : " ") + c->name();
    }
    return out;
}

TEST_F(DestroyTest, SiblingsDestroyedInOneFrameLeaveInRequestOrder) {
    struct Case {
        const char*      name;
        std::vector<int> order;  // of the six children, in the order their destroys are asked
    };
    const Case cases[] = {
        {"first to last", {0, 1, 2, 3, 4, 5}}, {"last to first", {5, 4, 3, 2, 1, 0}},
        {"middle out", {2, 3, 1, 4, 0, 5}},    {"every other", {0, 2, 4}},
        {"from the middle only", {3, 2}},
    };
    for (const Case& c : cases) {
        SiblingWitness::log.clear();
        Ref<GameObject>              root = GameObject::Create("root");
        std::vector<std::string>     kids;
        std::vector<Ref<GameObject>> made;
        for (int i = 0; i < 6; ++i) {
            kids.push_back("c" + std::to_string(i));
            made.push_back(GameObject::Create(kids.back()));
            made.back()->transform()->SetParent(root->transform());
            made.back()->AddComponent<SiblingWitness>();
        }
        // c2 has a child of its own: it goes with c2, right after it.
        Ref<GameObject> inner = GameObject::Create("c2a");
        inner->transform()->SetParent(made[2]->transform());
        inner->AddComponent<SiblingWitness>();
        Engine::Step();

        std::vector<std::string> expected;
        std::vector<bool>        gone(6, false);
        // Gives the children not yet marked as gone, each with a leading space, in the form Note
        // writes them. The first space is cut off later, where the result is compared with Names.
        auto                     listed = [&] {
            std::string out;
            for (int i = 0; i < 6; ++i)
                if (!gone[static_cast<size_t>(i)]) out += " " + kids[static_cast<size_t>(i)];
            return out;
        };
        for (int i : c.order) {  // a tree disables top down, then is destroyed top down
            const std::string& k = kids[static_cast<size_t>(i)];
            // For the order {3, 2}, c3 notes both callbacks with all six listed. Then come
            // c2.OnDisable and c2.OnDestroy without c3 in the list, each followed by the matching
            // c2a line.
            for (const char* what : {"OnDisable", "OnDestroy"}) {
                expected.push_back(k + "." + what + ":" + listed());
                if (i == 2) expected.push_back(std::string("c2a.") + what + ": c2a");
            }
            // Marked only after its own two lines are predicted, since a child is still listed by
            // its parent during its own callbacks.
            gone[static_cast<size_t>(i)] = true;
            Destroy(made[static_cast<size_t>(i)]);
        }
        Engine::Step();
        EXPECT_EQ(SiblingWitness::log, expected) << c.name;
        std::string left = listed();
        if (!left.empty()) left.erase(0, 1);
        EXPECT_EQ(Names(root->transform()), left) << c.name;

        // The list takes new children at either end and in the middle after the gaps.
        Ref<Transform> head = GameObject::Create("head")->transform();
        Ref<Transform> tail = GameObject::Create("tail")->transform();
        Ref<Transform> mid  = GameObject::Create("mid")->transform();
        tail->SetParent(root->transform());
        head->SetParent(root->transform());
        head->SetAsFirstSibling();
        mid->SetParent(root->transform());
        // The count includes mid itself, hence the minus one. After {0, 2, 4} the list holds c1 c3
        // c5 tail head mid in some order, so (6 - 1) / 2 = 2 and mid lands third.
        mid->SetSiblingIndex((root->transform()->childCount() - 1) / 2);
        std::vector<std::string> order;
        for (int i = 0; i < 6; ++i)
            if (!gone[static_cast<size_t>(i)]) order.push_back(kids[static_cast<size_t>(i)]);
        order.insert(order.begin(), "head");
        order.push_back("tail");
        // The same halving on a list that lacks mid: five names give index 2, which matches the
        // index asked of the engine above.
        order.insert(order.begin() + static_cast<long>((order.size()) / 2), "mid");
        std::string want;
        for (const std::string& n : order) want += (want.empty() ? "" : " ") + n;
        EXPECT_EQ(Names(root->transform()), want) << c.name;
        // The witnesses left under root may log again here; the next case clears the log before it
        // starts.
        Destroy(root);
        Engine::Step();
    }
}

}  // namespace
