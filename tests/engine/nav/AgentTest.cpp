// Agents on the courtyard: steering around the wall, stopping, braking, warping, following.

#include "NavFixture.h"
#include "engine/nav/NavMeshAgent.h"

namespace {

// Gives each test a freshly baked courtyard and short ways to make and read an agent. The tests
// place a wall around the origin, 1 m thick in x and reaching 15 m each way in z, between the
// start points on its two sides. If the bake fails in SetUp, the test body does not run.
class AgentTest : public NavTest {
  protected:
    void SetUp() override {
        NavTest::SetUp();
        ASSERT_TRUE(BakeCourtyard());
    }
    static Ref<NavMeshAgent> Spawn(Vector3 at) {
        // The object is moved before the agent is added, so the agent starts out at this spot and
        // not at the origin, which lies inside the wall.
        Ref<GameObject> go = GameObject::Create("walker");
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    static Vector3 Pos(const Ref<NavMeshAgent>& a) { return a->transform()->position(); }
    static float   Speed(const Ref<NavMeshAgent>& a) { return Vec3::Magnitude(a->velocity); }
};

TEST_F(AgentTest, WalksAroundTheWallAndStopsWithinStoppingDistance) {
    struct Case {
        const char* name;
        float       stoppingDistance, speed, acceleration;
    };
    const Case cases[] = {
        {"to the point", 0, 3.5f, 8},
        {"two metres short", 2, 3.5f, 8},
        {"five metres short, fast and nimble", 5, 6, 60},
    };
    const Vector3 start(-10, 0, 0), goal(10, 0, 0);
    for (const Case& c : cases) {
        // Clears the world of the previous case, and the mesh is then baked anew, so no earlier
        // walker can affect this one.
        Engine::Reset();
        ASSERT_TRUE(BakeCourtyard());
        Ref<NavMeshAgent> a = Spawn(start);
        a->stoppingDistance = c.stoppingDistance;
        a->speed            = c.speed;
        a->acceleration     = c.acceleration;
        ASSERT_TRUE(a->SetDestination(goal)) << c.name;
        EXPECT_TRUE(a->hasPath()) << c.name;
        // The path is there as soon as SetDestination returns; no frame has to pass first.
        EXPECT_FALSE(a->pathPending()) << c.name;
        EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete) << c.name;
        // The straight line is 20 m. The shortest way past a wall end at z = 15 is 2 * hypot(10,
        // 15), about 36.1 m, and the agent has to keep clear of the corner, so its path is longer
        // still.
        EXPECT_GT(a->remainingDistance(), 2 * std::hypot(10.0f, 15.0f)) << c.name;

        float closestToWall = 1e9f, topSpeed = 0;
        int   still = 0;
        // Runs until the agent has been at rest for 30 frames in a row, or for 25 seconds at most,
        // so an agent that never settles cannot hang the test.
        for (int f = 0; f < 1500 && still < 30; ++f) {
            Engine::Step();
            const Vector3 p  = Pos(a);
            // Distance from the agent to the wall's rectangle, taken per axis. It is 0 while that
            // coordinate lies within the wall's extent, so an agent walking through the wall would
            // bring closestToWall to 0.
            const float   dx = std::max(0.0f, std::abs(p.x) - 0.5f);
            const float   dz = std::max(0.0f, std::abs(p.z) - 15.0f);
            closestToWall    = std::min(closestToWall, std::hypot(dx, dz));
            topSpeed         = std::max(topSpeed, Speed(a));
            if (f == 5) {  // 6 frames of 1/60 s from rest
                // After 0.1 s an acceleration of 8 gives 0.8 m/s, while 60 gives 6 m/s, which is
                // just the top speed of that case.
                EXPECT_NEAR(Speed(a), std::min(c.speed, c.acceleration * 0.1f), 0.05f) << c.name;
            }
            // Any movement starts the count again, so a short pause on the way does not pass for
            // arrival.
            still = Speed(a) < 1e-4f ? still + 1 : 0;
        }
        const float left = Horizontal(Pos(a), goal);
        EXPECT_LE(left, c.stoppingDistance + 0.05f) << c.name;
        EXPECT_GE(left, c.stoppingDistance - 0.3f) << c.name;  // halts there, not at the goal
        EXPECT_LE(a->remainingDistance(), c.stoppingDistance + 0.05f) << c.name;
        // Proves the loop ended because the agent rested and not because the frames ran out.
        EXPECT_EQ(still, 30) << c.name;
        EXPECT_GE(closestToWall, 0.4f) << c.name;
        EXPECT_LE(topSpeed, c.speed + 1e-3f) << c.name;
        EXPECT_NEAR(Pos(a).y, 0, 0.15f) << c.name;
        EXPECT_LT(Vec3::Distance(a->nextPosition(), Pos(a)), 1e-3f) << c.name;
    }
}

TEST_F(AgentTest, TurnsTowardItsMotionAtAngularSpeed) {
    Ref<NavMeshAgent> a = Spawn({-15, 0, 0});
    a->angularSpeed     = 90;
    a->transform()->SetRotation(Quat::LookRotation(Vec3::back));
    ASSERT_TRUE(a->SetDestination({-15, 0, 10}));  // straight ahead of its back
    Engine::RunFrames(30);                         // 0.5 s: 45 degrees of the 180
    EXPECT_NEAR(Quat::Angle(a->transform()->rotation(), Quat::LookRotation(Vec3::back)), 45, 1.5f);
    // Two more seconds allow 180 degrees of turn, more than the 135 still left.
    Engine::RunFrames(120);
    EXPECT_LT(Quat::Angle(a->transform()->rotation(), Quat::identity()), 1.0f);
}

TEST_F(AgentTest, IsStoppedBrakesAndHoldsUntilReleased) {
    Ref<NavMeshAgent> a = Spawn({-15, 0, 0});
    ASSERT_TRUE(a->SetDestination({-15, 0, 15}));
    Engine::RunFrames(60);
    EXPECT_GT(Speed(a), 3);
    a->isStopped = true;
    Engine::RunFrames(30);  // 3.5 m/s lost at 8 m/s^2 in under 0.5 s
    // Stopping is a brake at the agent's acceleration, not an instant halt, so the speed is only
    // checked after it had time to fall.
    EXPECT_LT(Speed(a), 1e-4f);
    const Vector3 held = Pos(a);
    Engine::RunFrames(30);
    EXPECT_LT(Vec3::Distance(Pos(a), held), 1e-4f);
    // The path survives the stop. That is why clearing isStopped below is enough to go on, without
    // a new SetDestination.
    EXPECT_TRUE(a->hasPath());
    EXPECT_GT(a->remainingDistance(), 5);

    a->isStopped = false;
    Engine::RunFrames(300);
    EXPECT_LT(Horizontal(Pos(a), {-15, 0, 15}), 0.05f);
    EXPECT_FALSE(a->hasPath());  // arrived
    EXPECT_EQ(a->remainingDistance(), 0);
}

TEST_F(AgentTest, PartialDestinationWalksToTheNearestReachablePoint) {
    Ref<NavMeshAgent> a = Spawn({10, 0, 0});
    // The goal cannot be reached from this side, yet the call succeeds: a partial path is still
    // one to walk. Callers that need to arrive must look at pathStatus.
    EXPECT_TRUE(a->SetDestination({40, 0, 0}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    // The destination stays the point asked for, not the nearer point where the path ends.
    EXPECT_EQ(a->destination(), Vector3(40, 0, 0));
    Engine::RunFrames(400);
    // Over 6 seconds later the agent rests at the near end of the gap, between x = 19 and 20,
    // still on the floor.
    EXPECT_GT(Pos(a).x, 19.0f);
    EXPECT_LE(Pos(a).x, 20.0f);
    EXPECT_LT(Speed(a), 1e-4f);
}

TEST_F(AgentTest, TakesAComputedPath) {
    Ref<NavMeshAgent> a = Spawn({-10, 0, 0});
    NavMeshPath       path;
    ASSERT_TRUE(a->CalculatePath({10, 0, 0}, path));
    EXPECT_FALSE(a->hasPath());  // computing is not taking
    ASSERT_TRUE(a->SetPath(path));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    // With SetPath no goal is passed in, so the destination is taken from the last corner.
    EXPECT_EQ(a->destination(), path.corners.back());
    EXPECT_EQ(a->path().corners.size(), path.corners.size());
    Engine::RunFrames(900);
    EXPECT_LT(Horizontal(Pos(a), {10, 0, 0}), 0.05f);

    NavMeshPath island;
    // A partial path also counts as found, and SetPath has to carry its status over instead of
    // assuming a complete one.
    ASSERT_TRUE(NavMesh::CalculatePath(Pos(a), {40, 0, 0}, NavMesh::AllAreas, island));
    ASSERT_TRUE(a->SetPath(island));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);

    // An empty path is refused, but the call still drops the path the agent had, leaving it with
    // nothing to follow.
    EXPECT_FALSE(a->SetPath(NavMeshPath{}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathInvalid);
}

TEST_F(AgentTest, WarpPlacesOnTheMeshAndDropsThePath) {
    struct Case {
        const char* name;
        Vector3     to;
        bool        ok;
        Vector3     at;  // the object's position afterwards
    };
    // A point 1.5 m up is pulled down to the floor, while one far from any mesh is refused.
    const Case cases[] = {
        {"onto the floor", {12, 0, -8}, true, {12, 0, -8}},
        {"from above the floor", {12, 1.5f, -8}, true, {12, 0, -8}},
        {"far off the mesh", {0, 0, 90}, false, {-15, 0, 0}},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        ASSERT_TRUE(BakeCourtyard());
        Ref<NavMeshAgent> a = Spawn({-15, 0, 0});
        ASSERT_TRUE(a->SetDestination({-15, 0, 10}));
        // Gets the agent moving, so that there is a path and a speed for the warp to drop.
        Engine::RunFrames(10);
        const Vector3 before = Pos(a);
        LogCapture    log;
        EXPECT_EQ(a->Warp(c.to), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_TRUE(log.Contains("Warp")) << c.name;
            // A refused warp leaves the object where its walk had taken it, exactly, and logs a
            // line naming the call.
            EXPECT_EQ(Pos(a), before) << c.name;
            continue;
        }
        EXPECT_LT(Vec3::Distance(Pos(a), c.at), 0.15f) << c.name;
        EXPECT_FALSE(a->hasPath()) << c.name;
        EXPECT_EQ(Speed(a), 0) << c.name;
        // Further frames would reveal a leftover speed or an agent pulled back to its old place.
        Engine::RunFrames(10);
        EXPECT_LT(Vec3::Distance(Pos(a), c.at), 0.15f) << c.name;  // stays put
    }
}

TEST_F(AgentTest, FollowsTheObjectWhenTheGameMovesIt) {
    Ref<NavMeshAgent> a = Spawn({-15, 0, 0});
    // The transform is moved directly, without Warp. The agent has to notice on the next step and
    // take over the new place.
    a->transform()->SetPosition({-12, 0, 3});
    Engine::Step();
    EXPECT_LT(Horizontal(a->nextPosition(), {-12, 0, 3}), 0.01f);
    a->transform()->SetPosition({10, 0, 0});  // through the wall
    Engine::Step();
    // The agent jumps to the far side with the object. If it slid along the mesh instead, the wall
    // would hold it back.
    EXPECT_LT(Horizontal(a->nextPosition(), {10, 0, 0}), 0.01f);
    ASSERT_TRUE(a->SetDestination({15, 0, 0}));
    EXPECT_LT(a->remainingDistance(), 5.1f);  // from where the object is, not around the wall

    // Without updatePosition the agent only follows and says where it would go.
    a->updatePosition = false;
    Engine::RunFrames(10);
    EXPECT_LT(Horizontal(Pos(a), {10, 0, 0}), 1e-4f);
    EXPECT_GT(a->desiredVelocity().x, 0.5f);
}

TEST_F(AgentTest, OffTheMeshOrDisabledRefusesWithOneLogLine) {
    Ref<NavMeshAgent> a = Spawn({-15, 0, 0});
    a->SetEnabled(false);
    LogCapture log;
    EXPECT_FALSE(a->SetDestination({-15, 0, 10}));
    EXPECT_FALSE(a->SetDestination({-15, 0, 11}));
    // The same refusal twice in a row is logged once, so a script that calls this each frame does
    // not flood the log.
    EXPECT_EQ(log.Count("needs an active and enabled agent"), 1);
    a->SetEnabled(true);
    EXPECT_TRUE(a->SetDestination({-15, 0, 10}));

    log.Clear();
    Ref<NavMeshAgent> lost = Spawn({0, 0, 90});
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_FALSE(lost->SetDestination({-15, 0, 10}));
    Engine::RunFrames(5);
    EXPECT_EQ(log.Count("not close enough to the navigation mesh"), 1);
    // The one line covers everything: neither the refused SetDestination nor the frames after it
    // add another.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AgentTest, InstantiatedCopiesKeepSettingsNotState) {
    Ref<NavMeshAgent> a = Spawn({-15, 0, 0});
    a->speed            = 5;
    a->stoppingDistance = 1.5f;
    ASSERT_TRUE(a->SetDestination({-15, 0, 10}));
    // The original is already under way when it is copied. Settings such as speed come along, but
    // the copy has no path and finds its own place on the mesh from the position given here.
    Ref<NavMeshAgent> b = Instantiate(a->gameObject(), Vector3(-12, 0, 0), Quat::identity())
                              ->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->speed, 5);
    EXPECT_EQ(b->stoppingDistance, 1.5f);
    EXPECT_FALSE(b->hasPath());
    EXPECT_TRUE(b->isOnNavMesh());
    EXPECT_LT(Horizontal(b->nextPosition(), {-12, 0, 0}), 0.01f);
}

}  // namespace

// The status alone must be the one a full path gives, on meshes of one tile, of many small tiles
// (paths cross tile sides) and of so many polygons that the search itself decides.
TEST_F(NavTest, CalculatePathStatusIsTheStatusOfCalculatePath) {
    // A named set of bake settings; the name goes into the failure messages.
    struct Mesh {
        const char*          name;
        NavMeshBuildSettings settings;
    };
    NavMeshBuildSettings small, fine;
    small.tileSize         = 16;
    fine.tileSize          = 16;
    fine.cellSize          = 0.1f;
    const Mesh    meshes[] = {{"default tiles", {}}, {"small tiles", small}, {"fine cells", fine}};
    // One start on each side of the wall, one on the separate ground around x = 40 and one off the
    // mesh, where there is no path at all.
    const Vector3 starts[] = {{-15, 0, 0}, {10, 0, 0}, {40, 0, 0}, {0, 0, 90}};
    for (const Mesh& m : meshes) {
        Engine::Reset();
        ASSERT_TRUE(BakeCourtyard(m.settings)) << m.name;
        for (const Vector3& from : starts) {
            Ref<GameObject> go = GameObject::Create("walker");
            go->transform()->SetPosition(from);
            Ref<NavMeshAgent> agent    = go->AddComponent<NavMeshAgent>();
            int               complete = 0, partial = 0;
            // The grid reaches past the floor and uses three heights, 1953 goals for each start,
            // so it also covers goals with nothing under them. Steps of 2.5 are exact in float, so
            // the end values are included.
            for (float x = -25; x <= 50; x += 2.5f)
                for (float z = -25; z <= 25; z += 2.5f)
                    for (float y : {0.0f, 2.9f, 8.0f}) {
                        const Vector3           to(x, y, z);
                        NavMeshPath             path;
                        const bool              found = agent->CalculatePath(to, path);
                        // When no path is found the answer counts as invalid, whatever the path
                        // object holds.
                        const NavMeshPathStatus expected =
                            found ? path.status : NavMeshPathStatus::PathInvalid;
                        // Stops at the first mismatch; with so many goals, carrying on could bury
                        // the message in repeats.
                        ASSERT_EQ(agent->CalculatePathStatus(to), expected)
                            << m.name << ", from (" << from.x << ", " << from.z << ") to (" << x
                            << ", " << y << ", " << z << ")";
                        complete += expected == NavMeshPathStatus::PathComplete;
                        partial += expected == NavMeshPathStatus::PathPartial;
                    }
            // Without these counts the comparison would also pass if both functions called each
            // goal invalid.
            if (from.z < 90) {  // a start on the mesh meets both kinds of path
                EXPECT_GT(complete, 0) << m.name << " from x " << from.x;
                EXPECT_GT(partial, 0) << m.name << " from x " << from.x;
            }
            // A mask of 0 permits no area, so even a goal on the open floor has no path.
            agent->areaMask = 0;
            EXPECT_EQ(agent->CalculatePathStatus({-15, 0, 5}), NavMeshPathStatus::PathInvalid)
                << m.name;
        }
    }
}
