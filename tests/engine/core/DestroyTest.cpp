// Deferred destruction and what handles to destroyed objects still allow.

#include "EngineFixture.h"
#include "engine/core/TypeRegistry.h"

namespace {

class Singleton : public Behaviour {
    COMPONENT(Singleton, Behaviour)
  public:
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
            if (!victim) return;
            Destroy(victim);
            aliveAfterDestroy = static_cast<bool>(victim) && victim->GetComponent<Singleton>();
        }
    };
    Ref<GameObject> go = GameObject::Create("victim");
    go->AddComponent<Singleton>();
    Ref<Killer> k = GameObject::Create("killer")->AddComponent<Killer>();
    k->victim     = go;
    Engine::Step();
    EXPECT_TRUE(k->aliveAfterDestroy);  // usable for the rest of the frame
    EXPECT_FALSE(go);
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

TEST_F(DestroyTest, HandlesTestFalseButFieldsStayReadable) {
    Ref<GameObject> go = GameObject::Create("holder");
    go->AddComponent<Singleton>();
    Singleton::instance->score = 42;
    Destroy(go);
    Engine::Step();

    ASSERT_FALSE(Singleton::instance);
    EXPECT_TRUE(Singleton::instance == nullptr);
    EXPECT_EQ(Singleton::instance->score, 42);
    EXPECT_TRUE(Singleton::instance->destroyed);
    EXPECT_EQ(go->name, "holder");
    // Engine access through them raises.
    EXPECT_THROW(Singleton::instance->gameObject(), MissingReference);
    EXPECT_THROW(Singleton::instance->transform(), MissingReference);
    EXPECT_THROW(Singleton::instance->StartCoroutine(Singleton::instance->Wait()),
                 MissingReference);
    EXPECT_THROW(Singleton::instance->Invoke("x", 1), MissingReference);
    EXPECT_THROW(go->transform(), MissingReference);
    EXPECT_THROW(go->AddComponent<Singleton>(), MissingReference);

    Ref<Singleton> never;
    EXPECT_THROW(never->score, MissingReference);
    Singleton::instance = nullptr;
}

TEST_F(DestroyTest, DelayedDestructionTheEarliestRequestWins) {
    Ref<GameObject> a = GameObject::Create("a");
    Ref<GameObject> b = GameObject::Create("b");
    Destroy(a, 1.0f);
    Destroy(a, 0.5f);
    Destroy(b, 0.5f);
    Destroy(b, 1.0f);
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
    Destroy(s);
    Engine::Step();
    EXPECT_FALSE(s);
    EXPECT_TRUE(s->destroyed);
    EXPECT_TRUE(child);
    EXPECT_EQ(child->GetComponent<Singleton>(), nullptr);

    Destroy(parent);
    Engine::Step();
    EXPECT_FALSE(child);
    Singleton::instance = nullptr;
}

}  // namespace
