// The fleeing boss of mission 10: switched off in every other mission, its walk and run by the
// player's distance and after hits, its path walked in order and the escape at its end.

#include <vector>

#include "enemies/AutoWayPoint.h"
#include "enemies/BossAI.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/enemies/KindsFixture.h"

namespace {

using M      = GameState::AllMissions;
using BState = BossAI::EnemyState;

// Steps a real boss through engine frames and reads back its state, agent speed, animator value
// and the mission-failed flags. A test first builds the mission scene, then, where the boss has to
// move, adds obstacles, bakes, places the player and lays the path, and spawns the boss last so
// that it starts in a finished world. Table rows share one test body, and each begins with a
// restart and a fresh build, because the failure flag and the waypoint list are static and could
// carry over from the row before.
class BossTest : public KindsTest {
  protected:
    void BuildBoss(M mission = M::k_CompoundNight_Boss) {
        BuildKinds({.mission = mission});
        GUI_Controller::missionfailed = false;
        AutoWayPoint::waypointsObj.clear();
    }
    // Nodes of group 1 numbered 1 to N at `points`.
    static std::vector<Ref<AutoWayPoint>> Path(const std::vector<Vector3>& points) {
        auto                           group = GameObject::Create("BossPath");
        std::vector<Ref<AutoWayPoint>> nodes;
        for (size_t i = 0; i < points.size(); ++i) {
            auto obj = GameObject::Create("Node" + std::to_string(i + 1));
            // The nodes share one parent. Their positions are set after parenting and in world
            // space, so the points passed in are world coordinates wherever the group stands.
            obj->transform()->SetParent(group->transform(), false);
            obj->transform()->SetPosition(points[i]);
            auto node            = obj->AddComponent<AutoWayPoint>();
            node->waypointGroup  = 1;
            // Numbers start at 1 while the index starts at 0: three points give nodes 1, 2 and 3,
            // the order the walking test expects.
            node->waypointNumber = static_cast<int>(i) + 1;
            nodes.push_back(node);
        }
        return nodes;
    }
    // At its first waypoint unless placed `behind` m short of it.
    static Ref<BossAI> Boss(const Ref<AutoWayPoint>&            first,
                            const std::function<void(BossAI&)>& preset = {}, float behind = 0) {
        // With no first waypoint the boss starts at the origin. With one at the origin and
        // `behind` 5 it starts at (0, 0, -5), facing +z toward that waypoint.
        const Vector3   at = first ? first->transform()->position() : Vec3::zero;
        Ref<GameObject> obj =
            Instantiate(Prefabs::Load("EnemyBoss"), at + Vec3::back * behind, Quat::identity());
        EXPECT_TRUE(obj);
        auto boss           = obj->GetComponent<BossAI>();
        boss->firstWayPoint = first;
        // Runs after the waypoint is set and before a frame is stepped, so a preset can override
        // any field the boss uses while walking.
        if (preset) preset(*boss);
        return boss;
    }
    static int Pose(const Ref<BossAI>& boss) { return boss->objectWithAnims->GetInteger("state"); }
};

TEST_F(BossTest, OutsideMission10TheBossIsOffFromTheStart) {
    for (M mission : {M::k_CompoundNight_Boss, M::k_JungleDay_Easy, M::k_SeaPortEnemySnipers}) {
        SCOPED_TRACE(static_cast<int>(mission));
        Restart();
        BuildBoss(mission);
        auto boss = Boss({});
        // No frame has been stepped yet, so the switch-off has to happen during instantiation
        // itself.
        EXPECT_EQ(boss->gameObject()->activeSelf(), mission == M::k_CompoundNight_Boss)
            << "as it wakes";
        EXPECT_EQ(Prefabs::Load("EnemyBoss")->name, "EnemyBossPrefab") << "the blockade's name";
    }
}

TEST_F(BossTest, ItWalksFarFromThePlayerAndRunsNearItOrAfterAHit) {
    struct Case {
        const char* name;
        float       playerDistance;  // m from its start
        bool        hit;
        bool        runs;
    };
    // The first two rows put the change from walking to running between 20 and 30 m; the third
    // shows that a hit makes it run at a distance where it would otherwise walk.
    const Case cases[] = {
        {"the player 30 m away", 30, false, false},
        {"the player 20 m away", 20, false, true},
        {"hit with the player 30 m away", 30, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildBoss();
        Bake();
        // The player stands off to the side on -x while the path runs along +z, so moving on only
        // widens the gap: 30 m at the start is about 34 m after 16 m of path. Distance alone
        // therefore cannot start a run in the 30 m rows.
        PlacePlayer({-c.playerDistance, 1.1f, 0});
        auto path = Path({{0, 0, 0}, {0, 0, 40}});
        auto boss = Boss(path[0]);
        Frames(3);
        if (c.hit) {
            boss->GetComponent<CharacterDamage>()->ApplyDamage(10, Vec3::forward, Vec3::zero,
                                                               false);
        }
        Frames(2);
        ASSERT_EQ(boss->enemyState, BState::Patrol);
        auto agent = boss->GetComponent<NavMeshAgent>();
        EXPECT_FLOAT_EQ(agent->speed, c.runs ? boss->runSpeed : boss->walkSpeed);
        EXPECT_EQ(boss->walkOnPatrol, !c.runs);
        if (c.runs) {
            EXPECT_EQ(Pose(boss), 4);
        } else {
            EXPECT_TRUE(Pose(boss) == 1 || Pose(boss) == 2) << Pose(boss);
        }
        if (!c.hit) continue;
        // The two checks bracket the 5 s limit: still running about 4.8 s after the hit, walking
        // again at about 5.2 s.
        RunGameTime(4.8f);
        EXPECT_FALSE(boss->walkOnPatrol) << "for 5 s after the hit";
        RunGameTime(0.4f);
        EXPECT_TRUE(boss->walkOnPatrol);
        EXPECT_FLOAT_EQ(agent->speed, boss->walkSpeed);
        EXPECT_FLOAT_EQ(boss->fleeSec, 0);
    }
}

TEST_F(BossTest, ItWalksItsPathInOrderAndItsLastWaypointLosesTheMissionAtOnce) {
    struct Case {
        const char* name;
        bool        patrolOnce;
        bool        hidden;  // node 3 cannot see node 1: it is not the path's last
        bool        fails;
    };
    const Case cases[] = {
        {"an escape", false, false, true},
        {"patrolOnce: it stops quietly", true, false, false},
        {"a last node not connected to all the others", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildBoss();
        // The pillar covers x and z from 2.5 to 3.5, across the diagonal from node 1 to node 3,
        // and leaves the legs 1 to 2 and 2 to 3 open. It must stand before the bake to be part of
        // the baked scene.
        if (c.hidden) Block("Pillar", {3, 1, 3}, {1, 2, 1}, 1);  // on the nodes' capsule mask
        Bake();
        PlacePlayer({-50, 1.1f, -50});
        auto path = Path({{0, 0, 0}, {0, 0, 6}, {6, 0, 6}});
        auto boss = Boss(
            path[0],
            [&](BossAI& b) {
                // The way is 5 + 6 + 6 = 17 m, under 6 s at 3 m/s, well inside the 20 s limit. The
                // player is more than 60 m off, so the boss keeps to its walk speed.
                b.walkSpeed  = 3;
                b.patrolOnce = c.patrolOnce;
            },
            5);
        std::vector<int> walked;
        bool             sameFrame = true;
        const float      until     = Time::time() + 20;
        // A failed mission ends the loop early; the rows that must not fail run the full 20 s,
        // which also catches a late failure.
        while (Time::time() < until && !GUIManagerInGame::missionfailed) {
            Engine::Step();
            if (boss->curWayPoint &&
                (walked.empty() || walked.back() != boss->curWayPoint->waypointNumber))
                walked.push_back(boss->curWayPoint->waypointNumber);
            if (Vec3::Distance(boss->transform()->position(), path[2]->transform()->position()) <
                    boss->pickNextWaypointDistance &&
                c.fails)
                sameFrame = GUIManagerInGame::missionfailed;
        }
        EXPECT_EQ(walked, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(path[2]->IsLastOfPath(), !c.hidden);
        EXPECT_EQ(GUIManagerInGame::missionfailed, c.fails);
        EXPECT_EQ(GUI_Controller::missionfailed, c.fails);
        EXPECT_EQ(screens->stateGame == GUIManagerInGame::GamePlayState::FAILED, c.fails);
        EXPECT_TRUE(sameFrame) << "the flags in the frame it arrives";
        EXPECT_LT(Vec3::Distance(boss->transform()->position(), path[2]->transform()->position()),
                  3);
        // Without a recognised last node the boss stays on patrol at the end of its path; in the
        // other rows it ends idle, with the animator value at -1.
        EXPECT_EQ(boss->enemyState, c.hidden ? BState::Patrol : BState::Idle);
        if (!c.hidden) {
            EXPECT_EQ(Pose(boss), -1);
        }
    }
}

}  // namespace
