// Destroyed objects that only each other hold are freed; what live code can still reach stays,
// with its fields, reference fields included, reading their last values.

#include "EngineFixture.h"
#include "engine/core/TypeRegistry.h"

namespace {

// Declared ahead because `Link` holds a handle to a `Mate`, while `Mate` keeps a list of `Link`.
class Mate;
// A registered record with a reference inside, kept in a list.
struct Link {
    Ref<Mate>   to;
    // Describes the record's own field, so the handle inside each list element can be reached
    // through the registered list.
    static void DescribeFields(RecordBuilder<Link>& r) { r.Field("to", &Link::to); }
};

// Holds others in private members and in registered fields; counts the live C++ objects.
class Mate : public Behaviour {
    COMPONENT(Mate, Behaviour)
  public:
    Mate() { ++alive; }
    // The copy constructor has to count as well: the destructor counts down for copies too, and
    // the total would otherwise fall below zero.
    Mate(const Mate& o) : Behaviour(o) { ++alive; }
    ~Mate() override { --alive; }
    // Counts C++ objects in memory, not live components. A destroyed `Mate` stays in the count
    // until its memory is freed, and that difference is what the tests measure.
    static inline int alive = 0;

    int                          hitPoints = 100;
    Ref<Mate>                    buddy;  // registered
    std::vector<Ref<GameObject>> crowd;  // registered
    std::vector<Link>            links;  // registered

    void             HoldPrivately(const Ref<Mate>& m) { mate_ = m; }
    void             HoldObjectPrivately(const Ref<GameObject>& g) { object_ = g; }
    void             HoldSelf() { self_ = this; }
    const Ref<Mate>& privateMate() const { return mate_; }

  private:
    // These three handles are missing from the registration below. A cycle through them stays
    // unseen by code that follows registered fields alone.
    Ref<Mate>       mate_;
    Ref<GameObject> object_;
    Ref<Mate>       self_;
};
REGISTER_COMPONENT(Mate) {
    type.Field("hitPoints", &Mate::hitPoints)
        .Field("buddy", &Mate::buddy)
        .Field("crowd", &Mate::crowd)
        .Field("links", &Mate::links);
}

// A scene singleton whose static instance outlives its scene.
class Boss : public Behaviour {
    COMPONENT(Boss, Behaviour)
  public:
    // A static handle belongs to no scene, so it keeps the boss in memory after the boss's scene
    // has gone. `TearDown` clears it for that reason.
    static inline Ref<Boss> instance;
    Ref<Mate>               player;  // registered
    void                    HoldPrivately(const Ref<Mate>& m) { guard_ = m; }
    const Ref<Mate>&        guard() const { return guard_; }

  protected:
    // Sets the static handle as the component wakes, so the tests never assign the boss to it
    // themselves.
    void Awake() override { instance = this; }

  private:
    Ref<Mate> guard_;
};
REGISTER_COMPONENT(Boss) {
    type.Field("player", &Boss::player);
}

// Returns the component's handle. If the caller does not keep it, the new object is held by its
// scene and by whatever it was wired to.
Ref<Mate> NewMate(const char* name) {
    return GameObject::Create(name)->AddComponent<Mate>();
}

class CollectTest : public EngineTest {
  protected:
    // Booting into an empty scene gives each test a scene to create objects in and a name that
    // `LoadEmpty` can load again.
    void SetUp() override {
        EngineTest::SetUp();
        files_.Write("Scenes/Empty", R"({"objects": []})");
        ASSERT_TRUE(Engine::Boot("Empty"));
    }
    // The static handle goes first, since it would keep the boss and its mates past the engine's
    // teardown. The count is checked last, when nothing may be left.
    void TearDown() override {
        Boss::instance = nullptr;
        EngineTest::TearDown();
        EXPECT_EQ(Mate::alive, 0);
    }
    // The load destroys the objects of the scene before it and collects those that nothing reaches
    // any more. The step is needed for the request to be carried out.
    static void LoadEmpty() {
        SceneManager::LoadScene("Empty");
        Engine::Step();
    }
    TempResources files_;
};

// Reference counting alone would never free these groups, since each member is held by another or
// by itself. The cases differ in the kind of handle that closes the cycle.
TEST_F(CollectTest, DestroyedObjectsThatOnlyHoldEachOtherAreFreedAtTheNextSceneLoad) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the wiring lambdas capture nothing. That also
        // means they can keep no handle of their own.
        void (*wire)(const Ref<Mate>& a, const Ref<Mate>& b, const Ref<Mate>& c);
    };
    const Case cases[] = {
        {"private component handles",
         [](const Ref<Mate>& a, const Ref<Mate>& b, const Ref<Mate>&) {
             a->HoldPrivately(b);
             b->HoldPrivately(a);
         }},
        {"private handles to each other's objects",
         [](const Ref<Mate>& a, const Ref<Mate>& b, const Ref<Mate>&) {
             // Here the cycle runs through the game objects: each component holds the other's
             // object, which in turn owns its component.
             a->HoldObjectPrivately(b->gameObject());
             b->HoldObjectPrivately(a->gameObject());
         }},
        {"registered fields",
         [](const Ref<Mate>& a, const Ref<Mate>& b, const Ref<Mate>&) {
             a->buddy = b;
             b->buddy = a;
         }},
        {"registered lists",
         [](const Ref<Mate>& a, const Ref<Mate>& b, const Ref<Mate>&) {
             // The first list also names its own object, so one list closes two cycles at once.
             a->crowd = {b->gameObject(), a->gameObject()};
             b->crowd = {a->gameObject()};
         }},
        {"records in registered lists",
         [](const Ref<Mate>& a, const Ref<Mate>& b, const Ref<Mate>&) {
             a->links = {Link{b}, Link{a}};
             b->links = {Link{a}};
         }},
        {"a ring of three, each holding the next in its own way",
         [](const Ref<Mate>& a, const Ref<Mate>& b, const Ref<Mate>& c) {
             // The ring changes its kind of link at every step: a private handle from a to b, a
             // registered field from b to c, and a registered list from c back to a's object.
             a->HoldPrivately(b);
             b->buddy = c;
             c->crowd = {a->gameObject()};
         }},
        {"a handle to itself",
         [](const Ref<Mate>& a, const Ref<Mate>& b, const Ref<Mate>&) {
             a->HoldSelf();
             b->HoldSelf();
         }},
        {"a child and its parent",
         [](const Ref<Mate>& a, const Ref<Mate>& b, const Ref<Mate>&) {
             // The parent link joins the two objects as well, in addition to the handles they hold
             // on each other.
             b->transform()->SetParent(a->transform());
             a->HoldObjectPrivately(b->gameObject());
             b->HoldObjectPrivately(a->gameObject());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int load = 0; load < 3; ++load) {
            // The three handles are temporaries and end with this statement, so no local variable
            // keeps the group alive. Three mates are made even where the wiring ignores the third,
            // hence the count of 3.
            c.wire(NewMate("a"), NewMate("b"), NewMate("c"));
            EXPECT_EQ(Mate::alive, 3);
            LoadEmpty();
            EXPECT_EQ(Mate::alive, 0) << "after load " << load;
        }
    }
}

// All three orders must end in the same state: the objects count as destroyed, yet their memory
// and last values remain for as long as the static handle reaches them.
TEST_F(CollectTest, WhatLiveCodeStillReachesStaysReadableWhateverTheOrderOfDestruction) {
    // The boss (a scene singleton) holds the player in a registered field and a guard privately;
    // the player and the guard hold the boss's object and each other.
    enum Order { PlayerFirst, BossFirst, TogetherWithTheScene };
    // The last order enters neither branch below, so there the scene load destroys boss, player
    // and guard together.
    for (Order order : {PlayerFirst, BossFirst, TogetherWithTheScene}) {
        SCOPED_TRACE(order);
        Ref<Boss> boss   = GameObject::Create("boss")->AddComponent<Boss>();
        Ref<Mate> player = NewMate("player");
        Ref<Mate> guard  = NewMate("guard");
        boss->player     = player;
        boss->HoldPrivately(guard);
        player->HoldObjectPrivately(boss->gameObject());
        player->buddy = guard;
        guard->HoldPrivately(player);
        player->hitPoints = 35;
        guard->hitPoints  = 60;
        if (order == PlayerFirst) {
            Destroy(player->gameObject());
            // A step after each `Destroy` lets the first object be gone before the second is
            // destroyed, which keeps the orders distinct.
            Engine::Step();
            Destroy(boss->gameObject());
            Engine::Step();
        } else if (order == BossFirst) {
            Destroy(boss->gameObject());
            Engine::Step();
            Destroy(player->gameObject());
            Engine::Step();
        }
        // The local handles have to go, or they would keep the group by themselves and prove
        // nothing about the static one.
        boss   = nullptr;
        player = nullptr;
        guard  = nullptr;
        LoadEmpty();  // collects
        LoadEmpty();

        // Only the static instance holds them now.
        ASSERT_FALSE(Boss::instance);
        // The two are the player and the guard. The boss is still in memory too but is no `Mate`,
        // so it is not counted.
        EXPECT_EQ(Mate::alive, 2);
        // This reference points into the boss's own field, so it must not be used once
        // `Boss::instance` is cleared further down.
        const Ref<Mate>& p = Boss::instance->player;
        EXPECT_FALSE(p);
        // A destroyed object's handle reads false although its pointer is still there, which is
        // why the fields can be read through it.
        ASSERT_NE(p.get(), nullptr);
        EXPECT_EQ(p->hitPoints, 35);
        EXPECT_EQ(Boss::instance->guard()->hitPoints, 60);
        EXPECT_EQ(p->buddy, Boss::instance->guard());
        EXPECT_EQ(Boss::instance->guard()->privateMate(), p);
        // Plain fields stay readable, but asking a destroyed component for its object or transform
        // throws.
        EXPECT_THROW(p->gameObject(), MissingReference);
        EXPECT_THROW(Boss::instance->transform(), MissingReference);

        // A new instance replaces the old one: the old group goes at the next load.
        Boss::instance = nullptr;
        // Clearing the handle leaves the player and the guard still holding each other, so it
        // takes another collection to free them.
        LoadEmpty();
        EXPECT_EQ(Mate::alive, 0);
    }
}

// Each case holds only `a`. The ring leads from a to b to c and back, so that one handle must keep
// all three until it is released.
TEST_F(CollectTest, AnyHandleHeldOutsideTheDestroyedObjectsKeepsWhatItReaches) {
    struct Case {
        const char* name;
        // Keeps `a` (which holds b, which holds c) through some holder; returns the release.
        std::function<std::function<void()>(const Ref<Mate>& a)> keep;
    };
    const Case cases[] = {
        {"a local handle",
         [](const Ref<Mate>& a) {
             // The handle lives on the heap, shared with the release function, so it outlasts this
             // call and belongs to no engine object.
             auto held = std::make_shared<Ref<Mate>>(a);
             return [held] { *held = nullptr; };
         }},
        {"a live object that survives scene loads",
         [](const Ref<Mate>& a) {
             Ref<Mate> keeper = NewMate("keeper");
             // Without this the scene load would destroy the keeper as well, and the case would
             // not have a live holder.
             DontDestroyOnLoad(keeper->gameObject());
             keeper->HoldPrivately(a);
             return [keeper] {
                 Destroy(keeper->gameObject());
                 Engine::Step();
             };
         }},
        {"an unregistered container",
         [](const Ref<Mate>& a) {
             // The list is known to no registry, so the collector has to notice the handle in it
             // without being told where it is.
             auto list = std::make_shared<std::vector<Ref<Mate>>>();
             list->push_back(a);
             return [list] { list->clear(); };
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Ref<Mate> a = NewMate("a"), b = NewMate("b"), c = NewMate("c");
        a->HoldPrivately(b);
        b->HoldPrivately(c);
        c->HoldPrivately(a);
        c->hitPoints                  = 7;
        std::function<void()> release = test.keep(a);
        // Read after `keep` because the keeper is a `Mate` too: the count is 4 in that case and 3
        // in the others.
        const int             had     = Mate::alive;
        Ref<Mate>             last    = c;
        a = b = c = nullptr;
        last      = nullptr;
        LoadEmpty();
        EXPECT_EQ(Mate::alive, had);
        release();
        // The release function may itself capture a handle, as the keeper's does, so it has to be
        // dropped before the count can reach zero.
        release = nullptr;
        LoadEmpty();
        EXPECT_EQ(Mate::alive, 0);
    }
}

// The 300 pairs make 600 destroyed mates that hold each other. One frame, with no scene load, has
// to free them all.
TEST_F(CollectTest, DestroyedPairsPilingUpDuringPlayAreFreedWithoutASceneLoad) {
    for (int i = 0; i < 300; ++i) {
        Ref<Mate> a = NewMate("a"), b = NewMate("b");
        a->HoldPrivately(b);
        b->buddy = a;
        Destroy(a->gameObject());
        Destroy(b->gameObject());
    }
    Engine::Step();
    EXPECT_EQ(Mate::alive, 0);
}

}  // namespace
