// The calm soldier: standing watch (every 0.75 s, a static soldier every physics step within its
// shooting range), patrol routes back and forth or once with a pause at each waypoint, looking
// around after an alert, and the failed mission, in which attackers stand watch with their agents
// held while patrollers walk on.

#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "tests/enemies/EnemyFixture.h"

namespace {

// Adds a waypoint route and a failed-mission switch to the shared soldier scene. The tests let the
// soldier's own sequences run frame by frame and judge them by state, pose and position.
class EnemyPatrolTest : public EnemyTest {
  protected:
    // Waypoints 1..n of group 1 along +x from `start`, `gap` apart, under one parent.
    std::vector<Ref<AutoWayPoint>> Route(Vector3 start, int n, float gap = 4) {
        // The parent is kept in a member so that a test can destroy the whole group, or learn from
        // the emptied reference that a soldier did.
        routeRoot = GameObject::Create("Route");
        std::vector<Ref<AutoWayPoint>> nodes;
        for (int i = 0; i < n; ++i) {
            Ref<GameObject> go = GameObject::Create("Waypoint" + std::to_string(i + 1));
            go->transform()->SetParent(routeRoot->transform(), false);
            // With the default gap of 4, a route from x = 0 has its waypoints at x = 0, 4, 8 and
            // 12; index i holds waypoint number i + 1.
            go->transform()->SetPosition(start + Vector3(gap * static_cast<float>(i), 0, 0));
            Ref<AutoWayPoint> node = go->AddComponent<AutoWayPoint>();
            node->waypointGroup    = 1;
            node->waypointNumber   = i + 1;
            nodes.push_back(node);
        }
        return nodes;
    }
    // Needs a Build with the canvas, as screens stays null without it.
    void FailMission() const { screens->stateGame = GUIManagerInGame::GamePlayState::FAILED; }

    // The parent of the latest route; a further Route call replaces it.
    Ref<GameObject> routeRoot;
};

TEST_F(EnemyPatrolTest, StandingWatchFindsWhatItSeesOrAGrenadeNearby) {
    struct Case {
        const char* name;
        bool        isStatic;
        float       distance;  // m from the soldier to the player, straight ahead
        bool        wall;      // a sight blocker between them
        bool        grenade;   // a grenade lies 3 m from the soldier
        // The two samples fall on either side of the first 0.75 s check, so Idle then Attack
        // proves the periodic watch, and Attack in both proves the check on every physics step.
        State       at0_5;     // state after 0.5 s
        State       at1_0;
    };
    const Case cases[] = {
        {"in sight within the attack range: at the 0.75 s check", false, 20, false, false,
         State::Idle, State::Attack},
        {"beyond the attack range", false, 40, false, false, State::Idle, State::Idle},
        {"behind a wall", false, 10, true, false, State::Idle, State::Idle},
        {"a grenade nearby, the player far off", false, 50, false, true, State::Idle,
         State::Attack},
        {"static, within its shooting range: every physics step", true, 10, false, false,
         State::Attack, State::Attack},
        {"static, beyond its shooting range but in sight", true, 20, false, false, State::Idle,
         State::Idle},
        {"static, behind a wall", true, 10, true, false, State::Idle, State::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh engine, so no soldier, wall or grenade of the case before can be
        // seen.
        Restart();
        Build();
        // Baked before the wall is added, so the navigation mesh has no gap for it.
        Bake();
        PlacePlayer({0, 1.1f, c.distance});
        // Halfway to the player: at 10 m the wall is centred on z = 5, fills z = 4.5 to 5.5 and
        // stands from the floor to y = 3.
        if (c.wall) Block("Wall", {0, 1.5f, c.distance / 2}, {6, 3, 1});
        if (c.grenade) {
            Ref<GameObject> grenade = GameObject::Create("Grenade");
            grenade->layer          = 28;
            // The centre is as high as the radius, so the grenade rests on the floor.
            grenade->transform()->SetPosition({3, 0.1f, 0});
            grenade->AddComponent<SphereCollider>()->radius = 0.1f;
        }
        // A shooting range of 15 separates the static cases, 10 m inside and 20 m outside, while
        // an ordinary soldier still attacks at 20 m because it goes by its attack range.
        Ref<EnemyAI> brain = Spawn(0, {0, 0, 0}, 0, [&](EnemyAI& b) {
            b.isStaticEnemy = c.isStatic;
            b.shootRange    = 15;
        });
        RunGameTime(0.5f);
        EXPECT_EQ(brain->enemyState, c.at0_5) << "after 0.5 s";
        RunGameTime(0.5f);
        EXPECT_EQ(brain->enemyState, c.at1_0) << "after 1 s";
    }
}

TEST_F(EnemyPatrolTest, AStaticSoldierReturnsToWatchBeyondItsRangeAndAttacksAgainWithinIt) {
    Build();
    Bake();
    PlacePlayer({0, 1.1f, 10});
    Ref<EnemyAI> brain = Spawn(4, {0, 0, 0}, 0, [](EnemyAI& b) {
        b.isStaticEnemy = true;
        b.shootRange    = 15;
    });
    // Shorter than the 0.75 s interval, so only the check on every physics step can have started
    // this attack.
    RunGameTime(0.3f);
    ASSERT_EQ(brain->enemyState, State::Attack);
    // Taken once the attack runs; every later step is measured from this same spot, so slow drift
    // would add up and show.
    const Vector3 post = Pos(brain);

    struct Step {
        const char* name;
        Vector3     player;
        State       state;
    };
    // The steps share one soldier and depend on their order, each starting from the state the last
    // one left. In the third the player is 12 m away, still within 15, so range alone would not
    // end the attack.
    const Step steps[] = {
        {"beyond the shooting range", {0, 1.1f, 20}, State::Idle},
        {"back within it", {0, 1.1f, 12}, State::Attack},
        {"out of sight behind a wall", {0, 1.1f, -12}, State::Idle},
    };
    // Stands behind the soldier from the start, out of the way of the first two steps, which place
    // the player along +z.
    Block("Wall", {0, 1.5f, -6}, {6, 3, 1});
    for (const Step& s : steps) {
        PlacePlayer(s.player);
        RunGameTime(0.5f);
        EXPECT_EQ(brain->enemyState, s.state) << s.name;
        EXPECT_LT(Horizontal(Pos(brain), post), 0.05f) << s.name << ": a static soldier stays";
    }
}

TEST_F(EnemyPatrolTest, AStaticSoldierGuardingAHostageWatchesByRangeAndSight) {
    Build();
    Bake();
    // About 57 m away, so the player cannot be what sets off the attack; the hostage is the target
    // under test.
    PlacePlayer({40, 1.1f, 40});
    Ref<GameObject> hostage = Marker("Hostage", {0, 1, 30});
    Ref<EnemyAI>    brain   = Spawn(0, {0, 0, 0}, 0, [](EnemyAI& b) {
        b.isStaticEnemy = true;
        b.SetTarget("Hostage", false);
    });
    RunGameTime(0.5f);
    EXPECT_EQ(brain->enemyState, State::Idle) << "beyond 12 m";
    hostage->transform()->SetPosition({0, 1, 8});
    RunGameTime(0.3f);
    EXPECT_EQ(brain->enemyState, State::Attack) << "within 12 m and seen";
}

TEST_F(EnemyPatrolTest, ARouteRunsBackAndForthOrOnceWithAPauseAtEachWaypoint) {
    struct Case {
        const char*      name;
        bool             once;
        std::vector<int> picks;  // the waypoints taken, in order
        State            end;
    };
    // A pick is noted when the current waypoint changes, which happens on reaching the one before.
    // Reaching 1 gives 2, so the list starts at 2; reaching 4 turns the walker back to 3, and
    // reaching 1 sends it to 2 again.
    const Case cases[] = {
        {"back and forth", false, {2, 3, 4, 3, 2, 1, 2}, State::Patrol},
        {"once, stopping for good at the last", true, {2, 3, 4}, State::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Without the rig there is no player to interrupt the patrol.
        Build({.rig = false});
        Bake();
        auto         route = Route({0, 0, 0}, 4);
        Ref<EnemyAI> brain = Spawn(0, {-6, 0, 0}, 90, [&](EnemyAI& b) {
            b.doPatrol      = true;
            b.patrolOnce    = c.once;
            b.firstWayPoint = route[0];
            b.walkSpeed     = 2;
        });
        // The first frame starts the patrol and sets the current waypoint, which is read below as
        // the starting value.
        Engine::Step();
        ASSERT_EQ(brain->enemyState, State::Patrol);

        std::vector<int>  picks;
        Ref<AutoWayPoint> last  = brain->curWayPoint;
        // The longer case walks 6 m and then six gaps of 4 m, 30 m or 15 s at speed 2, plus six
        // pauses of a second: about 21 s, well within 40. A stuck walker runs out the time and
        // shows up as a shorter list.
        const float       until = Time::time() + 40;
        while (Time::time() < until && picks.size() < c.picks.size()) {
            Engine::Step();
            if (brain->curWayPoint == last) continue;
            last = brain->curWayPoint;
            picks.push_back(last->waypointNumber);
            // The pause: standing, "state" -1, for a second; then one of the walks.
            const Vector3 at = Pos(brain);
            EXPECT_EQ(Pose(brain), -1);
            // 0.9 s and then 0.15 s more straddle the one-second pause: still standing at the
            // first sample, walking by the second.
            RunGameTime(0.9f);
            EXPECT_LT(Horizontal(Pos(brain), at), 0.05f) << "paused at " << picks.size();
            RunGameTime(0.15f);
            EXPECT_TRUE(Pose(brain) == 1 || Pose(brain) == 2) << "walking on";
        }
        EXPECT_EQ(picks, c.picks);
        // Time enough for the one-way walker to cover the last 4 m, 2 s at its speed, and stop.
        RunGameTime(6);
        EXPECT_EQ(brain->enemyState, c.end);
        if (c.once) {
            EXPECT_EQ(Pose(brain), -1);
            // The walker stops near the waypoint, not on it; 2.1 m still tells the last one from
            // its neighbour 4 m away.
            EXPECT_LT(Horizontal(Pos(brain), route[3]->transform()->position()), 2.1f);
        }
    }
}

TEST_F(EnemyPatrolTest, AWaypointThatIsGoneCountsAsNoneAndTheWalkerStandsWatch) {
    Build({.rig = false});
    Bake();
    auto         route = Route({0, 0, 10}, 3);
    Ref<EnemyAI> brain = Spawn(0, {0, 0, 0}, 0, [&](EnemyAI& b) {
        b.doPatrol      = true;
        b.firstWayPoint = route[0];
    });
    RunGameTime(1);
    ASSERT_EQ(brain->enemyState, State::Patrol);
    // The waypoints go with their parent, so the soldier loses its current waypoint in the middle
    // of the walk.
    Destroy(routeRoot);  // another soldier's death removes the group
    RunGameTime(0.2f);
    EXPECT_EQ(brain->enemyState, State::Idle);
    EXPECT_EQ(Pose(brain), -1);
}

TEST_F(EnemyPatrolTest, TheSoldiersDeathRemovesItsWaypointGroup) {
    struct Case {
        const char* name;
        bool        parented, patrol;
        bool        removed;
    };
    const Case cases[] = {
        {"a patroller's route", true, true, true},
        {"a first waypoint without a group", false, true, false},
        {"no first waypoint", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build({.rig = false});
        auto route = Route({0, 0, 10}, 2);
        // Keeps its world position but leaves the group. The parent still holds waypoint 2, so the
        // case shows that neither the old group nor the lone waypoint is removed.
        if (!c.parented) route[0]->transform()->SetParent(nullptr, true);
        Ref<EnemyAI> brain = Spawn(0, {0, 0, 0}, 0, [&](EnemyAI& b) {
            b.doPatrol = c.patrol;
            if (c.patrol) b.firstWayPoint = route[0];
        });
        Engine::Step();
        // Called directly, so the removal is tested apart from the rest of a death.
        brain->DestroyWaypoint();
        // A frame for the destruction to take effect before the references are tested.
        Engine::Step();
        EXPECT_EQ(!routeRoot, c.removed);
        // Decides only the unparented case; with a parent, the waypoint may rightly be gone along
        // with its group.
        EXPECT_TRUE(route[0] || c.parented) << "a lone waypoint stays";
    }
}

TEST_F(EnemyPatrolTest, WithoutAFirstWaypointAPatrollerStandsWatch) {
    // No mesh is baked, since a soldier that falls back to standing watch has nowhere to walk.
    Build({.rig = false});
    Ref<EnemyAI> brain = Spawn(1, {0, 0, 0}, 0, [](EnemyAI& b) { b.doPatrol = true; });
    Frames(2);
    EXPECT_EQ(brain->enemyState, State::Idle);
    EXPECT_EQ(Pose(brain), -1);
}

TEST_F(EnemyPatrolTest, LookingAroundTurnsToTheTargetThenAttacksPatrolsOrStandsWatch) {
    struct Case {
        const char* name;
        float       distance;  // m of the player behind the soldier
        bool        wall, patrol, isStatic;
        State       end;
    };
    // A stealth soldier (90 degrees) looking away from the player; shooting range 15 m.
    const Case cases[] = {
        {"seen within the shooting range", 10, false, false, false, State::Attack},
        {"unseen, a patroller", 10, true, true, false, State::Patrol},
        {"unseen, standing watch", 10, true, false, false, State::Idle},
        {"a static soldier does not attack from it", 20, false, false, true, State::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build();
        Bake();
        PlacePlayer({0, 1.1f, c.distance});
        if (c.wall) Block("Wall", {0, 1.5f, 5}, {6, 3, 1});
        auto         route = Route({-20, 0, -20}, 2);
        // Yaw 180 looks along -z while the player stands on +z, directly behind and outside the 90
        // degree view.
        Ref<EnemyAI> brain = Spawn(0, {0, 0, 0}, 180, [&](EnemyAI& b) {
            b.isStealthMode = true;
            b.viewAngle     = 90;
            b.isStaticEnemy = c.isStatic;
            b.shootRange    = 15;
            if (c.patrol) {
                b.doPatrol      = true;
                b.firstWayPoint = route[0];
            }
        });
        // Long enough to include a 0.75 s check, so a soldier still calm here has really failed to
        // see the player.
        RunGameTime(1);
        ASSERT_NE(brain->enemyState, State::Attack) << "unseen before the alert";
        // Idle or Patrol depending on the case; the alert must leave it alone during its delay.
        const State calm = brain->enemyState;

        brain->LookingAround();
        // 0.2 s is just short of the quarter second, and the next 0.1 s carries the clock past it.
        RunGameTime(0.2f);
        EXPECT_EQ(brain->enemyState, calm) << "a quarter second passes first";
        RunGameTime(0.1f);
        EXPECT_EQ(brain->enemyState, State::LookAround);
        EXPECT_EQ(Pose(brain), 6);
        // The alert widens the attack range by a factor of 1.75, from 30 to 52.5 m.
        EXPECT_NEAR(brain->attackRange, 30 * 1.75f, 0.5f);
        // The dot product starts at -1, facing away; above 0.7 the soldier is within about 45
        // degrees of the player's direction.
        EXPECT_GT(Vec3::Dot(brain->transform()->forward(), Vec3::forward), 0.7f)
            << "turned toward the player";
        // Some 2 s after the call the look-around is over and the soldier has chosen its next
        // state.
        RunGameTime(1.75f);
        EXPECT_EQ(brain->enemyState, c.end);
    }
}

TEST_F(EnemyPatrolTest, LookingAroundIsIgnoredInAttackAndABomberThatSeesAttacksAtOnce) {
    Build();
    Bake();
    PlacePlayer({0, 1.1f, 25});
    Ref<EnemyAI> soldier = Spawn(0, {-5, 0, 0});
    Ref<EnemyAI> bomber  = Spawn(3, {5, 0, 0}, 0, [](EnemyAI& b) {
        b.isSuicideBomber     = true;
        b.shootRange          = 2;
        b.dontComeCloserRange = 15;
    });
    Engine::Step();
    // Forces the attack at once instead of waiting for the watch to notice the player.
    soldier->GoToAttack();
    // Read after the attack begins, so any growth found later could only come after it.
    const float range = soldier->attackRange;
    soldier->LookingAround();
    bomber->LookingAround();
    // No frame has run since the call, so the bomber must have switched inside LookingAround
    // itself.
    EXPECT_EQ(bomber->enemyState, State::Attack) << "no quarter second for a bomber";
    // Twice the alert's delay, so a look-around wrongly queued for the soldier would have shown by
    // now.
    RunGameTime(0.5f);
    EXPECT_EQ(soldier->enemyState, State::Attack);
    EXPECT_LE(soldier->attackRange, range) << "no look-around enlargement";
}

TEST_F(EnemyPatrolTest, InTheFailedMissionAttackersStandWatchHeldAndPatrollersWalkOn) {
    Build();
    Bake();
    PlacePlayer({0, 1.1f, 12});
    auto         route    = Route({-40, 0, -40}, 2, 8);
    Ref<EnemyAI> attacker = Spawn(0, {0, 0, 0});
    // Nearly 67 m from the player, too far to be drawn into the attack, so it is still patrolling
    // when the mission fails.
    Ref<EnemyAI> walker   = Spawn(1, {-42, 0, -40}, 90, [&](EnemyAI& b) {
        b.doPatrol      = true;
        b.firstWayPoint = route[0];
    });
    RunGameTime(1);
    ASSERT_EQ(attacker->enemyState, State::Attack);
    ASSERT_EQ(walker->enemyState, State::Patrol);

    FailMission();
    // Lets the attacker come to rest before its position is recorded.
    RunGameTime(0.5f);
    const Vector3 held   = Pos(attacker);
    const Vector3 walked = Pos(walker);
    // Longer than the one-second waypoint pause, so a walker caught standing at a waypoint still
    // has time to move on.
    RunGameTime(1.5f);
    EXPECT_EQ(attacker->enemyState, State::Idle);
    auto agent = attacker->GetComponent<NavMeshAgent>();
    // A still position could also come from an agent with nowhere to go; zero speed shows that it
    // is being held.
    EXPECT_FLOAT_EQ(agent->speed, 0);
    EXPECT_FLOAT_EQ(agent->acceleration, 60);
    EXPECT_LT(Horizontal(Pos(attacker), held), 0.05f) << "held still";
    EXPECT_EQ(walker->enemyState, State::Patrol);
    EXPECT_GT(Horizontal(Pos(walker), walked), 0.5f) << "walks on";
}

TEST_F(EnemyPatrolTest, ASoldierThatLosesItsTargetIsHeldByItsAgentThenPatrolsByItsController) {
    Build();
    Bake();
    PlacePlayer({0, 1.1f, 20});
    auto         route = Route({-30, 0, 0}, 2, 8);
    Ref<EnemyAI> brain = Spawn(0, {0, 0, 0}, 0, [&](EnemyAI& b) {
        b.doPatrol      = true;
        b.firstWayPoint = route[1];
    });
    ASSERT_TRUE(RunUntil([&] { return brain->enemyState == State::Attack; }, 2));
    // The agent needs a path and some speed first, or the stop below would prove nothing.
    RunGameTime(0.3f);  // chasing on the agent
    auto agent = brain->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->hasPath());
    ASSERT_GT(agent->speed, 0);

    // The player falls: the attack ends with the agent stopped, though it keeps its path.
    player->hitPoints = 0;
    Engine::Step();
    // Despite doPatrol, losing the target leads to standing watch, not straight back to the route;
    // the look-around below is what resumes it.
    EXPECT_EQ(brain->enemyState, State::Idle);
    EXPECT_EQ(Pose(brain), -1);
    EXPECT_FLOAT_EQ(agent->speed, 0);
    EXPECT_FLOAT_EQ(agent->acceleration, 60);
    RunGameTime(0.3f);
    const Vector3 held = Pos(brain);
    RunGameTime(1);
    // The path is still there, so it is the zero speed, not a cleared path, that keeps the soldier
    // in place.
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(Horizontal(Pos(brain), held), 0.05f) << "the stopped agent holds it";

    // A bullet strikes nearby with the body out of sight: the soldier looks around, sees nothing
    // and walks its route, moved by its controller while the agent stays stopped.
    Block("Wall", {0, 1.5f, 12}, {10, 3, 1});
    brain->LookingAround();
    // Covers the quarter-second delay and the whole look-around, with a little walking time left
    // over.
    RunGameTime(2.2f);
    EXPECT_EQ(brain->enemyState, State::Patrol);
    const Vector3 start = Pos(brain);
    RunGameTime(2);
    EXPECT_FLOAT_EQ(agent->speed, 0);
    const Vector3 waypoint = brain->curWayPoint->transform()->position();
    // Both distances use the same waypoint, so the soldier must have come over 1 m nearer to it in
    // 2 s.
    EXPECT_LT(Horizontal(Pos(brain), waypoint), Horizontal(start, waypoint) - 1)
        << "toward the waypoint";
    // With the agent's speed at zero, velocity on the controller shows which of the two moves the
    // body.
    EXPECT_GT(Vec3::Magnitude(brain->GetComponent<CharacterController>()->velocity()), 0.1f);
}

}  // namespace
