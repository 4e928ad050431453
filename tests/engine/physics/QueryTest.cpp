// The query contracts: masks, triggers, disabled and inactive colliders, hit order, casts and
// overlaps, and hits on colliders that belong to a rigid body.

#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/Rigidbody.h"

namespace {

// A row of targets along +Z: a solid on layer 8 at z 5, a trigger on layer 9 at z 10, a solid
// on layer 2 ("Ignore Raycast") at z 15.
class QueryTest : public PhysicsTest {
  protected:
    // With a depth of 1 the boxes span z 4.5 to 5.5, 9.5 to 10.5 and 14.5 to 15.5; the expected
    // distances in these tests come from those faces. The base SetUp runs first, since objects
    // need the prepared engine.
    void SetUp() override {
        PhysicsTest::SetUp();
        solid                                        = Box("solid", {0, 0, 5}, {1, 1, 1}, 8);
        trigger                                      = Box("trigger", {0, 0, 10}, {1, 1, 1}, 9);
        trigger->GetComponent<Collider>()->isTrigger = true;
        ignored                                      = Box("ignored", {0, 0, 15}, {1, 1, 1}, 2);
    }
    // Casts from the origin along the row and turns the result into a name, with "-" for a miss,
    // so hits and misses fit in one column of a table.
    static std::string FirstHit(int mask, QueryTriggerInteraction q, float maxDistance = 100) {
        RaycastHit hit;
        if (!Physics::Raycast(Vector3(0), Vec3::forward, hit, maxDistance, mask, q)) return "-";
        return hit.collider->gameObject()->name;
    }
    Ref<GameObject> solid, trigger, ignored;
};

TEST_F(QueryTest, RaycastFirstHitFollowsMaskAndTriggerOption) {
    using Q                = QueryTriggerInteraction;
    // Without the solid's bit, and with layer 2 already outside the default mask, the trigger is
    // the only target left in the row. The outcome then depends on the trigger options alone.
    constexpr int kNoSolid = Physics::DefaultRaycastLayers & ~(1 << 8);
    struct Case {
        const char* name;
        int         mask;
        Q           q;
        // The engine-wide switch. It decides only when the query passes UseGlobal; Ignore and
        // Collide override it in either direction.
        bool        globalTriggers;
        float       maxDistance;
        const char* expected;
    } cases[] = {
        {"default mask finds the nearest", Physics::DefaultRaycastLayers, Q::UseGlobal, true, 100,
         "solid"},
        {"mask without the solid's layer", kNoSolid, Q::UseGlobal, true, 100, "trigger"},
        {"triggers ignored by the query", kNoSolid, Q::Ignore, true, 100, "-"},
        {"triggers ignored globally", kNoSolid, Q::UseGlobal, false, 100, "-"},
        {"query overrides the global off", kNoSolid, Q::Collide, false, 100, "trigger"},
        {"layer 2 only with an explicit mask", 1 << 2, Q::UseGlobal, true, 100, "ignored"},
        {"default mask skips layer 2", Physics::DefaultRaycastLayers & ~(1 << 8) & ~(1 << 9),
         Q::UseGlobal, true, 100, "-"},
        {"short ray stops before the solid", Physics::AllLayers, Q::UseGlobal, true, 4, "-"},
        {"empty mask", 0, Q::Collide, true, 100, "-"},
    };
    for (const Case& c : cases) {
        // The switch outlives a single query, so it is set in each round and not only in the cases
        // that turn it off.
        Physics::SetQueriesHitTriggers(c.globalTriggers);
        EXPECT_EQ(FirstHit(c.mask, c.q, c.maxDistance), c.expected) << c.name;
    }
}

// The ray starts at y 0.2, so the hit point must keep that height and not snap to the box's
// centre. The normal is that of the face at z 4.5 and points back at the ray.
TEST_F(QueryTest, HitRecordsPointNormalDistanceAndObjects) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0.2f, 0}, Vec3::forward), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_TRUE(hit.collider == solid->GetComponent<Collider>());
    EXPECT_TRUE(hit.transform == solid->transform());
    // The solid has no rigid body, so this reference is empty and the hit's transform is the
    // collider's own. ChildColliderOfABodyIsHitWithTheBodysTransform covers the other case.
    EXPECT_FALSE(hit.rigidbody);
}

// Takes the nearest target away each time, so the next one in the row must answer. Disabling the
// component and deactivating the whole object have the same effect on queries, and both can be
// undone.
TEST_F(QueryTest, DisabledCollidersAndInactiveObjectsAreNeverFound) {
    solid->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(FirstHit(Physics::AllLayers, QueryTriggerInteraction::Collide), "trigger");
    trigger->SetActive(false);
    EXPECT_EQ(FirstHit(Physics::AllLayers, QueryTriggerInteraction::Collide), "ignored");
    // The sphere covers z 3 to 7, where the disabled solid is the only collider.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 2).empty());
    solid->GetComponent<Collider>()->SetEnabled(true);
    trigger->SetActive(true);
    EXPECT_EQ(FirstHit(Physics::AllLayers, QueryTriggerInteraction::Collide), "solid");
}

TEST_F(QueryTest, DestroyedCollidersLeaveTheWorld) {
    Destroy(solid);
    // Destroy is followed by a step before the world is checked; the collider must be gone from
    // queries and from the count, which drops from 3 to 2.
    Engine::Step();
    EXPECT_EQ(FirstHit(Physics::AllLayers, QueryTriggerInteraction::Ignore), "ignored");
    EXPECT_EQ(Physics::ColliderCount(), 2);
}

TEST_F(QueryTest, RaycastAllReturnsOneHitPerColliderNearestFirst) {
    // "far" is created before "near", and both after the fixture's row, so neither creation order
    // nor its reverse would give the expected list.
    Box("far", {0, 0, 30}, {1, 1, 1});
    Box("near", {0, 0, 2}, {1, 1, 1});
    std::vector<RaycastHit> hits =
        Physics::RaycastAll(Vector3(0), Vec3::forward, 100, Physics::AllLayers);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"near", "solid", "trigger", "ignored", "far"}));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);

    // The overload that fills a given vector returns the number of hits, here 2 although the
    // vector came with 3 elements. "near" at 1.5 and "solid" at 4.5 count, the trigger is ignored,
    // and the layer 2 box at 14.5 lies beyond the range of 12.
    std::vector<RaycastHit> reused(3);
    EXPECT_EQ(Physics::RaycastAll(Vector3(0), Vec3::forward, reused, 12, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore),
              2);
}

TEST_F(QueryTest, LinecastSeesOnlyTheSegment) {
    // The segment ends at z 4, half a metre short of the solid's face.
    EXPECT_FALSE(Physics::Linecast(Vector3(0), {0, 0, 4}));
    RaycastHit hit;
    // Going backwards from z 20 the ray meets the far faces: the trigger's at 10.5, which gives
    // 9.5, and below, with triggers ignored, the solid's at 5.5, which gives 14.5.
    EXPECT_TRUE(Physics::Linecast({0, 0, 20}, Vector3(0), hit));  // layer 2 is skipped
    EXPECT_TRUE(hit.collider == trigger->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_TRUE(Physics::Linecast({0, 0, 20}, Vector3(0), hit, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(hit.collider == solid->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
}

TEST_F(QueryTest, CastsFromInsideAColliderDoNotFindIt) {
    EXPECT_EQ(FirstHit(Physics::AllLayers, QueryTriggerInteraction::Ignore), "solid");
    RaycastHit hit;
    // Starts at the solid's centre and looks only for layer 2, whose near face is 14.5 - 5 = 9.5
    // away.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, Vec3::forward, hit, 100, 1 << 2));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // Here the mask names the very layer of the box around the start, and the cast must still
    // report nothing.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 5}, 0.2f, Vec3::forward, hit, 4, 1 << 8));
}

TEST_F(QueryTest, SphereAndCapsuleCastsTouchAtTheirSurface) {
    struct Case {
        const char* name;
        bool        capsule;
        float       offsetY;  // from the ray through the box centre
        bool        hits;
        float       distance;
    } cases[] = {
        {"sphere straight on", false, 0, true, 4.0f},
        // The box's edges are rounded by a collision margin of a few centimetres.
        {"sphere grazing the top", false, 0.9f, true, 4.5f - std::sqrt(0.25f - 0.16f)},
        {"sphere passing above", false, 1.1f, false, 0},
        {"capsule straight on", true, 0, true, 4.0f},
        {"capsule reaching down to it", true, 1.4f, true, 4.0f},
    };
    for (const Case& c : cases) {
        RaycastHit    hit;
        const Vector3 o(0, c.offsetY, 0);
        // The two points are the centres of the capsule's end spheres, with the second 1 below the
        // first. At offset 1.4 the lower centre is at y 0.4, level with the box's side, so the
        // distance is again 4.0.
        const bool    got = c.capsule ? Physics::CapsuleCast(o, o + Vector3(0, -1, 0), 0.5f,
                                                             Vec3::forward, hit, 100, 1 << 8)
                                      : Physics::SphereCast(o, 0.5f, Vec3::forward, hit, 100, 1 << 8);
        ASSERT_EQ(got, c.hits) << c.name;
        if (got) {
            // The distance is compared only after a hit. The tolerance of 4 cm leaves room for the
            // rounded edges.
            EXPECT_NEAR(hit.distance, c.distance, 4e-2f) << c.name;
        }
    }
    EXPECT_TRUE(Physics::SphereCast(Ray(Vector3(0), Vec3::forward), 0.5f, 100, 1 << 8));
    EXPECT_FALSE(Physics::SphereCast(Ray(Vector3(0), Vec3::back), 0.5f, 100));
}

TEST_F(QueryTest, OverlapsAndChecksFindCollidersTouchingTheVolume) {
    auto names = [](const std::vector<Ref<Collider>>& cs) {
        std::vector<std::string> out;
        for (auto& c : cs) out.push_back(c->gameObject()->name);
        // Sorted, because the order in which overlaps are returned is no part of what is being
        // tested.
        std::sort(out.begin(), out.end());
        return out;
    };
    using V = std::vector<std::string>;
    // The sphere reaches from z 4.9 to 10.1 and so cuts into both boxes. With radius 1.9 below it
    // covers 5.6 to 9.4 and fits in the gap between them.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7.5f}, 2.6f)), (V{"solid", "trigger"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7.5f}, 2.6f, Physics::AllLayers,
                                           QueryTriggerInteraction::Ignore)),
              (V{"solid"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7.5f}, 1.9f)), V{});
    // No mask is given, yet the layer 2 box is found. The overlap queries default to a wider mask
    // than CheckSphere, which misses that box below.
    EXPECT_EQ(names(Physics::OverlapCapsule({0, 0, 4}, {0, 0, 16}, 0.1f)),
              (V{"ignored", "solid", "trigger"}));
    EXPECT_EQ(names(Physics::OverlapCapsule({0, 0, 4}, {0, 0, 16}, 0.1f, 1 << 9)), V{"trigger"});
    // The solid ends at z 5.5: a radius of 0.6 around z 6 reaches 5.4 and touches it, while 0.4
    // stops at 5.6.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 6}, 0.6f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 6}, 0.4f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 15}, 1));  // layer 2 is not in the default mask
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 15}, 1, Physics::AllLayers));
    EXPECT_TRUE(Physics::CheckCapsule({0, 0, 3}, {0, 0, 4.6f}, 0.1f));
    // The capsule's underside is at y 1.5, a full metre above the tops of the boxes.
    EXPECT_FALSE(Physics::CheckCapsule({0, 2, 3}, {0, 2, 12}, 0.5f));
}

TEST_F(QueryTest, ChildColliderOfABodyIsHitWithTheBodysTransform) {
    Ref<GameObject> car = GameObject::Create("car");
    car->transform()->SetPosition({0, 0, 40});
    Ref<Rigidbody> rb                      = car->AddComponent<Rigidbody>();
    // Keeps the car where it is placed, with no pull of gravity to disturb the distances.
    rb->isKinematic                        = true;
    car->AddComponent<BoxCollider>()->size = {2, 1, 4};
    Ref<GameObject> door                   = Box("door", {3, 0, 40}, {1, 1, 1}, 10);
    door->transform()->SetParent(car->transform());
    Physics::SyncTransforms();  // a new parent counts from the next sync

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 30}, Vec3::forward, hit, 100, 1 << 10));
    EXPECT_TRUE(hit.collider == door->GetComponent<Collider>());
    // The collider is the door's, but the body and the transform are the car's. Code that needs
    // the part that was hit has to go through hit.collider.
    EXPECT_TRUE(hit.rigidbody == rb);
    EXPECT_TRUE(hit.transform == car->transform());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // The layer belongs to each collider's own object, not to the body: the car's box answers on
    // layer 0 and the door on layer 10, though they form one body.
    ASSERT_TRUE(Physics::Raycast({0, 0, 30}, Vec3::forward, hit, 100, 1 << 0));
    EXPECT_TRUE(hit.collider == car->GetComponent<Collider>());
    // The ray at x 0 passes the door, which spans x 2.5 to 3.5, and the car's box must not answer
    // for its child's layer.
    EXPECT_FALSE(Physics::Raycast({0, 0, 30}, Vec3::forward, hit, 100, 1 << 10));  // door only
}

TEST_F(QueryTest, MeshCollidersAreSolidFromTheirFrontFaces) {
    // A floor quad at y = 1 facing up (clockwise seen from above).
    Ref<GameObject> floor = GameObject::Create("floor");
    floor->transform()->SetPosition({0, 1, 50});
    floor->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}},
                                                 {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 5, 50}, Vec3::down, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_GE(hit.triangleIndex, 0);
    // From below the ray meets the back of the triangles and passes through, until the backface
    // switch is turned on.
    EXPECT_FALSE(Physics::Raycast({0.5f, -5, 50}, Vec3::up, hit));
    Physics::SetQueriesHitBackfaces(true);
    EXPECT_TRUE(Physics::Raycast({0.5f, -5, 50}, Vec3::up, hit));
}

// Changes position, scale and size in turn; each must move the near face. It lies at 3 - 0.5 =
// 2.5, then with z scale 3 at 3 - 1.5 = 1.5, then with size 0.5 times scale 3 at 3 - 0.75 = 2.25.
// An engine step brings the changes in just as an explicit sync does.
TEST_F(QueryTest, MovedTransformsAreSeenAfterASync) {
    solid->transform()->SetPosition({0, 0, 3});
    RaycastHit hit;
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec3::forward, hit, 100, 1 << 8));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    solid->transform()->SetLocalScale({1, 1, 3});
    Engine::Step();
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec3::forward, hit, 100, 1 << 8));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    solid->GetComponent<BoxCollider>()->size = {1, 1, 0.5f};
    Engine::Step();
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec3::forward, hit, 100, 1 << 8));
    EXPECT_NEAR(hit.distance, 2.25f, 1e-3f);
}

// Each sync takes a collider's pose again only when its transform or an ancestor has moved since
// the last one: moves of an ancestor, moves read by game code before the sync, a return to an
// earlier pose and moves after a change of parent must all reach the queries.
TEST_F(QueryTest, MovesThroughTheHierarchyAreSeenAfterASync) {
    Ref<Transform> top    = GameObject::Create("top")->transform();
    Ref<Transform> middle = GameObject::Create("middle")->transform();
    Ref<Transform> part   = Box("part", {0, 0, 5}, {1, 1, 1}, 8)->transform();
    middle->SetParent(top, false);
    part->SetParent(middle, true);
    // The solid shares layer 8 and z 5 with the part, so it would answer the ray in the part's
    // place.
    solid->SetActive(false);
    struct Step {
        const char*           name;
        std::function<void()> move;
        float                 distance;  // of the ray along +Z to the part
    };
    // The steps build on each other and can't be reordered. The part's z runs 5, 7, 8, 8, 7, 7, 3,
    // and each distance is half a metre less.
    const Step steps[] = {
        {"as placed", [] {}, 4.5f},
        {"parent moved",
         [&] {
             middle->SetLocalPosition({0, 0, 2});
         },
         6.5f},
        {"top moved, the part read before the sync",
         [&] {
             // The part's world position is read between the move and the sync. If reading used up
             // the sign that an ancestor had moved, the sync would miss it and the ray would still
             // report 6.5.
             top->SetPosition({0, 0, 1});
             (void)part->position();
         },
         7.5f},
        {"nothing moved", [] {}, 7.5f},
        {"top back where it was",
         [&] {
             // The pose equals one from an earlier sync but not the last one, so it still counts
             // as a move.
             top->SetPosition({0, 0, 0});
         },
         6.5f},
        {"taken out of the hierarchy, then the parent moved",
         [&] {
             // Leaving the hierarchy keeps the world position, z 7. The former parent's move to 9
             // must then have no effect.
             part->SetParent(nullptr, true);
             (void)part->position();
             middle->SetLocalPosition({0, 0, 9});
         },
         6.5f},
        {"moved on its own",
         [&] {
             part->SetPosition({0, 0, 3});
         },
         2.5f},
    };
    for (const Step& step : steps) {
        step.move();
        Physics::SyncTransforms();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec3::forward, hit, 100, 1 << 8)) << step.name;
        EXPECT_NEAR(hit.distance, step.distance, 1e-3f) << step.name;
    }
}

// Asks one collider directly, so neither the nearer boxes nor its layer 2 matter; the range limit
// still does, as its face at 14.5 is out of reach for 10.
TEST_F(QueryTest, AColliderCanBeQueriedAlone) {
    RaycastHit      hit;
    const Collider& far = *ignored->GetComponent<Collider>();
    ASSERT_TRUE(far.Raycast(Ray(Vector3(0), Vec3::forward), hit, 100));  // past the others
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
    EXPECT_FALSE(far.Raycast(Ray(Vector3(0), Vec3::forward), hit, 10));
    // From above the box, the closest point is straight down on the top face at y 0.5. A point
    // inside is its own closest point and isn't pushed out to the surface.
    EXPECT_EQ(far.ClosestPoint({0, 3, 15}), Vector3(0, 0.5f, 15));
    EXPECT_EQ(far.ClosestPoint({0, 0.1f, 15}), Vector3(0, 0.1f, 15));  // inside
    const Bounds b = far.bounds();
    EXPECT_NEAR(b.center.z, 15, 1e-4f);
    EXPECT_NEAR(b.size.x, 1, 1e-4f);
}

// Directions of zero length and negative ranges count as a miss, so callers get false and need no
// check of their own.
TEST_F(QueryTest, ZeroDirectionsAndBadValuesFindNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0), hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec3::forward, hit, -1));
    EXPECT_FALSE(Physics::SphereCast(Vector3(0), 0.5f, Vector3(0), hit));
}

}  // namespace
