// The older soldier brain and car driver, which run only where a level object carries them: the
// brain's hearing and the range it widens, its path walked back and forth, and the car following
// the nodes of its path.

#include <vector>

#include "enemies/AI.h"
#include "enemies/AutoWayPoint.h"
#include "enemies/CarEngine.h"
#include "enemies/CarPath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "tests/enemies/KindsFixture.h"

namespace {

using Gun = GameState::AllGuns;

// Builds both actors from bare components instead of copying a template, so a test sets just the
// parts it reads. BuildKinds() comes first in each test; the soldier's methods are then called
// directly, while the car is left to drive in game time.
class LegacyTest : public KindsTest {
  protected:
    // A legacy soldier standing watch at the origin, its sequences stopped so a test can look.
    static Ref<AI> Soldier() {
        auto obj                                         = GameObject::Create("LegacySoldier");
        obj->AddComponent<CharacterController>()->center = {0, 1, 0};
        // Inactive while the brain is added, so doPatrol is already false when activation starts
        // the component.
        obj->SetActive(false);
        auto brain      = obj->AddComponent<AI>();
        brain->doPatrol = false;
        obj->SetActive(true);
        // With its sequences stopped, the brain's range and path direction change through the
        // test's own calls, not between them.
        brain->StopAllCoroutines();
        return brain;
    }
    // A light car on four wheel colliders with the older driver on a path of `nodes`.
    static Ref<CarEngine> Car(Vector3 at, const std::vector<Vector3>& nodes) {
        auto path = GameObject::Create("Path");
        path->AddComponent<CarPath>();
        for (size_t i = 0; i < nodes.size(); ++i) {
            auto node = GameObject::Create("Node" + std::to_string(i));
            node->transform()->SetParent(path->transform(), false);
            // Set after the parenting, so nodes[i] is a world position; SetParent with false would
            // otherwise take it as relative to the path.
            node->transform()->SetPosition(nodes[i]);
        }
        auto car = GameObject::Create("OldCar");
        car->transform()->SetPosition(at);
        // Stays inactive until the path, centre of mass and all four wheels are assigned, so the
        // driver never starts half wired.
        car->SetActive(false);
        car->AddComponent<Rigidbody>()->mass = 400;
        auto hull                            = GameObject::Create("Hull");
        hull->transform()->SetParent(car->transform(), false);
        hull->transform()->SetLocalPosition({0, 0.2f, 0});
        hull->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4};
        auto driver                             = car->AddComponent<CarEngine>();
        driver->path                            = path->transform();
        driver->centerOfMass                    = {0, -0.2f, 0};
        // Same order as the wheels array below: front left, front right, rear left, rear right,
        // with +z forward and +x right. The two must stay in step, or a steered wheel ends up at
        // the wrong corner.
        const Vector3 corners[]                 = {
                            {-0.9f, 0, 1.4f}, {0.9f, 0, 1.4f}, {-0.9f, 0, -1.4f}, {0.9f, 0, -1.4f}};
        Ref<WheelCollider>* wheels[] = {&driver->wheelFL, &driver->wheelFR, &driver->wheelRL,
                                        &driver->wheelRR};
        for (int i = 0; i < 4; ++i) {
            auto w = GameObject::Create("Wheel");
            w->transform()->SetParent(car->transform(), false);
            w->transform()->SetLocalPosition(corners[i]);
            *wheels[i]           = w->AddComponent<WheelCollider>();
            (*wheels[i])->radius = 0.35f;
        }
        car->SetActive(true);
        return driver;
    }
};

TEST_F(LegacyTest, AnUnsilencedShotWithinItsListeningRangeIsHeardOnceAndWidensItsSight) {
    struct Case {
        const char* name;
        Gun         gun;
        bool        shooting, silent;
        float       distance;  // m of the player when it shoots
        bool        heard;
    };
    // Hearing is a side effect of CanSeeTarget, so sight and hearing are checked apart: at 25 m
    // the player is always seen, and the gun alone decides whether it is heard. M1911S goes
    // unheard although its silent flag is false.
    const Case cases[] = {
        {"a rifle shot 25 m away", Gun::AK47, true, false, 25, true},
        {"the silenced pistol", Gun::M1911S, true, false, 25, false},
        {"a silenced gun", Gun::AK47, true, true, 25, false},
        {"a rifle shot 35 m away", Gun::AK47, true, false, 35, false},
        {"no shot", Gun::AK47, false, false, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildKinds();
        GameState::GetInstance().currentWeapon = c.gun;
        GunInHand(c.shooting, c.silent);
        Ref<AI> brain = Soldier();
        PlacePlayer({0, 1.1f, c.distance});
        const bool seen = brain->CanSeeTarget();
        EXPECT_EQ(seen, c.distance <= 30) << "the first look sees 30 m";
        EXPECT_EQ(brain->heardPlayer, c.heard);
        EXPECT_FLOAT_EQ(brain->attackRange, c.heard ? 180 : 30);
        // The shot is still flagged, so a second look would widen the range again if hearing were
        // not limited to once.
        brain->CanSeeTarget();
        EXPECT_FLOAT_EQ(brain->attackRange, c.heard ? 180 : 30) << "heard once";
        // 150 m lies between the first range of 30 and the widened 180, so only a brain that heard
        // the shot sees this far.
        PlacePlayer({0, 1.1f, 150});
        EXPECT_EQ(brain->CanSeeTarget(), c.heard) << "150 m off";
    }
}

TEST_F(LegacyTest, ItsPathIsWalkedForwardThenBackAndForwardAgain) {
    BuildKinds();
    // The list is static and outlives a test; nodes left in it could join this graph.
    AutoWayPoint::waypointsObj.clear();
    std::vector<Ref<AutoWayPoint>> nodes;
    for (int i = 0; i < 3; ++i) {
        auto obj = GameObject::Create("Node");
        obj->transform()->SetPosition({0, 0.5f, 4.0f * i});
        auto node            = obj->AddComponent<AutoWayPoint>();
        node->waypointGroup  = 7;
        node->waypointNumber = i + 1;
        nodes.push_back(node);
    }
    Frames(1);
    AutoWayPoint::EnsureGraph();
    Ref<AI>           brain = Soldier();
    // Node 2 leads to 3 on the way out and to 1 on the way back, so the next node depends on a
    // direction remembered between calls, not on the node alone.
    Ref<AutoWayPoint> at    = nodes[0];
    std::vector<int>  walked{1};
    for (int i = 0; i < 6; ++i) {
        at = brain->PickNextWaypoint(at);
        walked.push_back(at->waypointNumber);
    }
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 3, 2, 1, 2, 3}));
}

TEST_F(LegacyTest, TheOlderCarFollowsTheNodesOfItsPathRoundAndRound) {
    BuildKinds({.rig = false});
    auto             car = Car({0, 0.6f, -20}, {{0, 0.45f, 0}, {20, 0.45f, 20}, {0, 0.45f, 40}});
    std::vector<int> reached;
    // Notes the node only when it changes, so the many frames spent driving toward one node give a
    // single entry.
    auto             seen = [&] {
        if (reached.empty() || reached.back() != car->currectNode)
            reached.push_back(car->currectNode);
    };
    EXPECT_TRUE(RunUntil(
        [&] {
            seen();
            // Five entries need the wrap: after node 2 the index returns to 0, and the car must
            // reach node 0 a second time before the last 1 appears.
            return reached.size() >= 5;
        },
        90))
        << "its node only moves on within 1 m";
    EXPECT_EQ(car->nodes.size(), 3u);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 0, 1}));
    for (const auto& wheel : {car->wheelFL, car->wheelFR})
        EXPECT_LE(std::abs(wheel->steerAngle), car->maxSteerAngle);
}

TEST_F(LegacyTest, TheOlderCarWithoutNodesStands) {
    BuildKinds({.rig = false});
    auto car = Car({0, 0.6f, 0}, {});
    RunGameTime(3);
    // Dropped from 0.6 m, the car settles to about 0.43 m on its wheels; the 0.1 m tolerance also
    // rules out rolling away.
    EXPECT_LT(Vec3::Distance(car->transform()->position(), {0, 0.43f, 0}), 0.1f);
    EXPECT_FLOAT_EQ(car->wheelFL->motorTorque, 0);
}

}  // namespace
