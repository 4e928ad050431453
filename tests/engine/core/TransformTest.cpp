// Transform hierarchy and object lookup.

#include <functional>

#include "EngineFixture.h"
#include "engine/core/TypeRegistry.h"

namespace {

// Added from code with AddComponent and used only to be found by type, so it needs no fields.
class Marker : public Behaviour {
    COMPONENT(Marker, Behaviour)
};

class TransformTest : public EngineTest {};

::testing::AssertionResult Near(Vector3 a, Vector3 b) {
    if (Vec3::Distance(a, b) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(TransformTest, WorldValuesFollowTheParent) {
    Ref<Transform> parent = GameObject::Create("parent")->transform();
    Ref<Transform> child  = GameObject::Create("child")->transform();
    parent->SetPosition(Vector3(10, 0, 0));
    parent->SetRotation(Quat::Euler(0, 90, 0));  // forward turns to the right
    parent->SetLocalScale(Vector3(2, 2, 2));
    // With false the child keeps its local values and takes on the parent's frame.
    child->SetParent(parent, false);
    child->SetLocalPosition(Vector3(0, 0, 1));
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by (10, 0, 0),
    // which gives (12, 0, 0).
    EXPECT_TRUE(Near(child->position(), Vector3(12, 0, 0)));
    EXPECT_TRUE(Near(child->forward(), Vector3(1, 0, 0)));
    EXPECT_TRUE(Near(child->lossyScale(), Vector3(2, 2, 2)));
    EXPECT_TRUE(Near(parent->InverseTransformPoint(child->position()), Vector3(0, 0, 1)));

    parent->SetPosition(Vector3(0, 5, 0));  // children follow a moved parent
    EXPECT_TRUE(Near(child->position(), Vector3(2, 5, 0)));

    // To stay in place the child needs new local values: the parent's scale of 2 moves into its
    // own localScale.
    child->SetParent(nullptr, true);  // keeps its world placement
    EXPECT_TRUE(Near(child->position(), Vector3(2, 5, 0)));
    EXPECT_TRUE(Near(child->localScale(), Vector3(2, 2, 2)));
    EXPECT_EQ(parent->childCount(), 0);
}

// The pose stamp moves on whenever world values read before have gone stale, and only then.
TEST_F(TransformTest, PoseStampMovesOnWhenReadValuesGoStale) {
    Ref<Transform> top   = GameObject::Create("top")->transform();
    Ref<Transform> child = GameObject::Create("child")->transform();
    child->SetParent(top, false);
    struct Step {
        const char*           name;
        std::function<void()> change;
        bool                  moves;
    };
    // The steps run in this order on the same two transforms, each starting from what the one
    // before left behind.
    const Step steps[] = {
        {"nothing", [] {}, false},
        {"own position",
         [&] {
             child->SetLocalPosition({1, 0, 0});
         },
         true},
        {"parent rotation", [&] { top->SetRotation(Quat::Euler(0, 30, 0)); }, true},
        {"parent moved twice, read between",
         [&] {
             // The read in between is of the parent, not the child. The second move must still
             // leave the child's stamp different from the one taken before the step.
             top->SetPosition({0, 1, 0});
             (void)top->position();
             top->SetPosition({0, 2, 0});
         },
         true},
        {"parent scale",
         [&] {
             top->SetLocalScale({2, 2, 2});
         },
         true},
        {"a new parent", [&] { child->SetParent(nullptr, false); }, true},
        {"the old parent moved",
         [&] {
             // The step before detached the child, so this move no longer reaches it and the stamp
             // must stand still. Swapping the two steps would reverse the result.
             top->SetPosition({5, 0, 0});
         },
         false},
    };
    for (const Step& step : steps) {
        (void)child->position();  // a reader takes the values and the stamp
        const std::uint64_t seen = child->poseStamp();
        step.change();
        // Only a difference counts; how far the stamp moves is left open.
        EXPECT_EQ(child->poseStamp() != seen, step.moves) << step.name;
    }
}

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
    Ref<Transform> t = GameObject::Create("t")->transform();
    t->SetLocalEulerAngles(Vector3(90, 0, 0));
    EXPECT_TRUE(Near(t->forward(), Vector3(0, -1, 0)));  // a positive pitch looks down
    // The pitch stays clear of 90 degrees, where yaw and roll can't be told apart and the angles
    // would not come back as given.
    t->SetLocalEulerAngles(Vector3(30, 45, 10));
    EXPECT_TRUE(Near(t->localEulerAngles(), Vector3(30, 45, 10)));
    // Yaw is applied last, so a turn about the world's Y axis simply adds to it: 45 + 45 = 90.
    t->Rotate(Vector3(0, 45, 0), Transform::Space::World);
    EXPECT_NEAR(t->eulerAngles().y, 90, 1e-3);
}

TEST_F(TransformTest, FindByPathSiblingOrderAndCycles) {
    Ref<Transform> a = GameObject::Create("a")->transform();
    Ref<Transform> b = GameObject::Create("b")->transform();
    Ref<Transform> c = GameObject::Create("c")->transform();
    b->SetParent(a);
    c->SetParent(b);
    EXPECT_EQ(a->Find("b/c"), c);
    EXPECT_EQ(a->Find("c"), nullptr);  // direct children at each step
    EXPECT_EQ(GameObject::Find("a/b/c"), c->gameObject());
    LogCapture log;
    // The chain is already a, b, c. The call is refused with a message, and a remains a root.
    a->SetParent(c);  // would make a loop
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(log.Contains("cannot become a child of its own descendant"));

    Ref<Transform> d = GameObject::Create("d")->transform();
    d->SetParent(a);
    // Parent a already has b as a child, so d has to move ahead of it to reach index 0.
    d->SetAsFirstSibling();
    EXPECT_EQ(a->GetChild(0), d);
    EXPECT_EQ(d->GetSiblingIndex(), 0);
    EXPECT_THROW(a->GetChild(5), IndexOutOfRange);
}

TEST_F(TransformTest, LookupSeesActiveObjectsInSceneOrderWithTheSurvivorsLast) {
    Ref<GameObject> keep = GameObject::Create("keep");
    keep->tag            = "Enemy";
    keep->AddComponent<Marker>();
    // Although created first, this object is listed after "first" below, because survivors come
    // behind the objects of the scene.
    DontDestroyOnLoad(keep);
    Ref<GameObject> first = GameObject::Create("first");
    first->tag            = "Enemy";
    first->AddComponent<Marker>();
    Ref<GameObject> hidden = GameObject::Create("hidden");
    hidden->tag            = "Enemy";
    hidden->AddComponent<Marker>();
    // Tagged and given its Marker like the others, so being inactive is the one thing that can
    // keep it out of the results.
    hidden->SetActive(false);

    auto tagged = GameObject::FindGameObjectsWithTag("Enemy");
    ASSERT_EQ(tagged.size(), 2u);
    EXPECT_EQ(tagged[0], first);
    EXPECT_EQ(tagged[1], keep);
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
    // Passing true takes in inactive objects: first and keep, plus hidden, make 3.
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 3u);
    // The search starts at the inactive object itself, and even its own component is passed over
    // unless inactive ones are asked for.
    EXPECT_EQ(hidden->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_TRUE(hidden->GetComponentInChildren<Marker>(true));
}

}  // namespace
