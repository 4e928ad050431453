// The enemy and friendly cars on their wheel colliders: reversing away from what is ahead, the
// speed limit, the ends of a route, stop markers and their release, a route without waypoints,
// burning, the spawners and the kills the cars count, and the friendly car's loss.

#include <cmath>
#include <vector>

#include "core/GameState.h"
#include "enemies/CarAI.h"
#include "enemies/CarDamage.h"
#include "enemies/CarSpawner.h"
#include "enemies/CarSpawnerManager.h"
#include "enemies/CarWheel.h"
#include "enemies/WaypointScript.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "tests/enemies/KindsFixture.h"

namespace {

using Behaviour_ = CarAI::CarBehaviour;

// Runs template cars on simulated physics and reads their wheel torques, route index, stop flag,
// damage and the mission's counters. A test builds the scene, lays a route, creates a car and sets
// its fields before the first step, then advances game time until the behaviour shows. The later
// tests join cars to spawners, the manager, the kill counters and the objectives, where destroying
// one car moves several totals together. Some of that state is static or global, so BuildCars has
// to run before each case.
class CarsTest : public KindsTest {
  protected:
    void BuildCars(const Options& o = {}) {
        BuildKinds(o);
        // The manager is reached through a static pointer, so one from an earlier case would
        // otherwise still be found by the cars of this one.
        CarSpawnerManager::instance                = nullptr;
        GameState::GetInstance().shouldFinishLevel = false;
        if (player) {
            // Enough health that stray damage cannot end a case; the test that needs the player to
            // die lowers it to 100 again.
            player->hitPoints = 1e6f;
            PlacePlayer({55, 1.1f, -55});  // far from the cars: their gunners stay idle
        }
    }
    // Waypoint objects at `points`; a marker on those whose index `stops` holds.
    static std::vector<Ref<Transform>> Route(const std::vector<Vector3>& points,
                                             const std::vector<int>&     stops = {}) {
        std::vector<Ref<Transform>> route;
        for (size_t i = 0; i < points.size(); ++i) {
            auto point = GameObject::Create("Waypoint" + std::to_string(i));
            point->transform()->SetPosition(points[i]);
            // `stops` holds positions in `points` counted from 0, the same counting as
            // wayPointIndex: {0} marks the first waypoint.
            if (std::find(stops.begin(), stops.end(), static_cast<int>(i)) != stops.end())
                point->AddComponent<WaypointScript>()->doesMakeStop = true;
            route.push_back(point->transform());
        }
        return route;
    }
    // A copy of a car template at `at` facing +z, with its route set before its first step.
    static Ref<CarAI> Car(const std::string& prefab, Vector3 at, std::vector<Ref<Transform>> route,
                          const std::function<void(CarAI&)>& preset = {}) {
        Ref<GameObject> car = Instantiate(Prefabs::Load(prefab), at, Quat::identity());
        EXPECT_TRUE(car) << prefab;
        auto driver       = car->GetComponent<CarAI>();
        driver->waypoints = std::move(route);
        if (preset) preset(*driver);
        return driver;
    }
    static Ref<CarDamage> Damage(const Ref<CarAI>& car) {
        return car->GetComponentInChildren<CarDamage>();
    }
    static Vector3 Velocity(const Ref<CarAI>& car) { return car->rb->velocity(); }
    static float   Forward(const Ref<CarAI>& car) {
          // The velocity along the car's own nose: negative means reversing, whatever way the car
          // has turned.
          return Vec3::Dot(Velocity(car), car->transform()->forward());
    }
    // Runs until the next physics step has run.
    static void FixedStep(const Ref<CarAI>& car) {
        // The car's `speed` doubles as a signal. The physics step writes a squared speed there,
        // which cannot be negative, so -1 stays only until that step has run. After four frames
        // without one the old value is put back, so that no test reads the marker.
        const float before = car->speed;
        car->speed         = -1;
        for (int i = 0; i < 4 && car->speed < 0; ++i) Engine::Step();
        if (car->speed < 0) car->speed = before;
    }
    static std::vector<Ref<CarAI>> LiveCars() { return FindObjectsOfType<CarAI>(); }
};

TEST_F(CarsTest, ABlockedCarBacksOffUntilTheWayAheadIsClearOrSomethingIsBehind) {
    struct Case {
        const char* name;
        float       startDelay;
        bool        wallBehind;
        bool        byRearRay;  // forward again because of what is behind
    };
    // The second row's delay of 60 s outlasts the whole case, so a clear way ahead is not enough
    // to send the car forward and only the wall behind can.
    const Case cases[] = {
        {"clear for 5 m ahead after its start delay", 0, false, false},
        {"its start delay still running: until a wall is within 1 m behind", 60, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildCars();
        // The front sensors sit 2.1 m ahead of the car's centre: the wall is 1.5 m beyond them.
        Block("Wall", {0, 1, 3.6f + 0.5f}, {6, 2, 1}, 0);
        // The wall is 1 m deep around z = -9.5, so its near face is at -9, the value the distance
        // behind is measured from.
        if (c.wallBehind) Block("WallBehind", {0, 1, -9.5f}, {6, 2, 1}, 0);
        // The waypoint lies beyond the wall, so the car wants to go forward and only the obstacle
        // turns it back.
        auto car = Car("EnemyCar", {0, 0.5f, 0}, Route({{0, 0, 100}}),
                       [&](CarAI& d) { d.startDelay = c.startDelay; });
        FixedStep(car);
        FixedStep(car);
        EXPECT_FALSE(car->goForward) << "blocked 1.5 m ahead";
        RunGameTime(0.5f);
        ASSERT_FALSE(car->goForward);
        // 5 * 50 = 250 is the full motor torque, as the top speed test also expects; a fifth of
        // it, negated for reverse, is -50 on each wheel.
        for (const auto& wheel : car->WheelColliders)
            EXPECT_FLOAT_EQ(wheel->motorTorque, -(5 * 50 / 5.0f)) << "a fifth of the torque";
        EXPECT_LT(Forward(car), -0.1f) << "backing off";

        ASSERT_TRUE(RunUntil([&] { return car->goForward; }, 20)) << "forward again";
        // Both gaps run from the middle sensors to the wall faces, not from the car's centre: a
        // front sensor at z = -1.4 gives 3.6 + 1.4 = 5 m.
        const float ahead  = 3.6f - car->frontSensors[1]->position().z;
        const float behind = car->rearSensors[1]->position().z - (-9.0f);
        if (c.byRearRay) {
            // The car moves on between two steps, so the limits of 1 m behind and 5 m ahead get a
            // small margin for where it is when the change is noticed.
            EXPECT_LE(behind, 1.05f);
            EXPECT_GT(ahead, 5) << "clear ahead, yet held back by its start delay";
        } else {
            EXPECT_GE(ahead, 5 - 0.1f);
        }
    }
}

TEST_F(CarsTest, TheTopSpeedIsASquaredSpeedOf100) {
    struct Case {
        const char* name;
        float       velocity;  // m/s forward
        float       motor, brake;
    };
    // The limit itself already brakes: 9 * 9 = 81 is below 100 and keeps the motor on, while 10 *
    // 10 = 100 cuts the motor and applies the brake.
    const Case cases[] = {
        {"9 m/s (81): still accelerating", 9, 250, 0},
        {"10 m/s (100): braking with the deceleration", 10, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildCars();
        auto car = Car("EnemyCar", {0, 0.5f, -50}, Route({{0, 0, 100}}));
        RunGameTime(1);  // settled on its wheels
        // Set directly before a physics step, so the step judges exactly this velocity and not
        // what the car reached by driving.
        car->rb->SetVelocity({0, 0, c.velocity});
        FixedStep(car);
        EXPECT_NEAR(car->speed, c.velocity * c.velocity, 0.01f);
        for (const auto& wheel : car->WheelColliders) {
            EXPECT_FLOAT_EQ(wheel->motorTorque, c.motor);
            EXPECT_FLOAT_EQ(wheel->brakeTorque, c.brake);
        }
    }
}

TEST_F(CarsTest, TheEndOfTheRouteLoopsStopsOrHolds) {
    struct Case {
        const char* name;
        Behaviour_  behaviour;
        bool        stops;
        int         lastIndex;
    };
    // The route has two waypoints, so a last index of 0 means it began again and 1 means the final
    // waypoint is still the target.
    const Case cases[] = {
        {"Loop: round again", Behaviour_::Loop, false, 0},
        {"OneWay: halted for good", Behaviour_::OneWay, true, 1},
        {"PingPong: the last waypoint stays its target", Behaviour_::PingPong, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildCars();
        auto route = Route({{0, 0, 15}, {12, 0, 40}});  // not in line: a U-turn needs a side
        auto last  = route.back();
        auto car   = Car("EnemyCar", {0, 0.5f, -10}, route,
                         [&](CarAI& d) { d._carBehaviour = c.behaviour; });
        std::vector<int> visits;
        // Records the index only when it changes, which turns many frames of polling into the
        // order of the visits.
        auto             seen = [&] {
            if (visits.empty() || visits.back() != car->wayPointIndex)
                visits.push_back(car->wayPointIndex);
        };
        ASSERT_TRUE(RunUntil(
            [&] {
                seen();
                return Vec3::Distance(car->transform()->position(), last->position()) <= 2;
            },
            30))
            << "it reaches its last waypoint";
        // A moment for the car to react to its arrival before the flag, index and target are read.
        RunGameTime(0.1f);
        seen();
        EXPECT_EQ(car->stop, c.stops);
        EXPECT_EQ(car->wayPointIndex, c.lastIndex);
        EXPECT_EQ(car->target, route[static_cast<size_t>(c.lastIndex)]);
        if (c.behaviour == Behaviour_::PingPong) {
            EXPECT_TRUE(car->_applyBrake) << "braking at it";
        }
        // Time to brake to rest; a one-way car is then watched for 3 s more, so slow creeping
        // would show as well as a late restart.
        RunGameTime(4);
        if (c.stops) {
            EXPECT_LT(Vec3::Magnitude(Velocity(car)), 0.1f);
            const Vector3 at = car->transform()->position();
            RunGameTime(3);
            EXPECT_LT(Vec3::Distance(at, car->transform()->position()), 0.05f) << "for good";
        }
        if (c.behaviour == Behaviour_::Loop) {
            EXPECT_TRUE(RunUntil(
                [&] {
                    seen();
                    // Four entries are one full round and the start of the next: 0, 1, then back
                    // to 0 and on to 1.
                    return visits.size() >= 4;
                },
                40))
                << "it turns round, reaches waypoint 0 and goes on to 1";
            EXPECT_EQ(visits, (std::vector<int>{0, 1, 0, 1}));
        }
    }
}

TEST_F(CarsTest, AStopMarkerHaltsACarThatHonoursStopsUntilItsStopIsCleared) {
    struct Case {
        const char* name;
        bool        honours;
    };
    const Case cases[] = {{"the friendly car", true}, {"a car that ignores markers", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildCars();
        // Only the first waypoint carries a marker, so the second can show that the car drives on
        // after its release.
        auto route = Route({{0, 0, 15}, {0, 0, 45}}, {0});
        auto car   = Car("FriendlyCar", {0, 0.5f, -10}, route,
                         [&](CarAI& d) { d.doesMakeStops = c.honours; });
        // The index moves on to 1 at the marker whether or not the car halts, so a halted car
        // already has its next target and needs only its stop flag cleared.
        ASSERT_TRUE(RunUntil([&] { return car->wayPointIndex == 1; }, 20));
        EXPECT_EQ(car->stop, c.honours);
        RunGameTime(3);
        const float passed = car->transform()->position().z;
        // Comparing the result with `honours` checks both rows at once: the car that honours
        // markers must be at rest, and the other must still be moving.
        EXPECT_EQ(Vec3::Magnitude(Velocity(car)) < 0.1f, c.honours);
        RunGameTime(2);
        EXPECT_EQ(std::abs(car->transform()->position().z - passed) < 0.05f, c.honours);
        if (!c.honours) continue;
        car->stop = false;  // the mission controller's release
        ASSERT_TRUE(RunUntil(
            [&] { return Vec3::Distance(car->transform()->position(), route[1]->position()) <= 2; },
            20))
            << "on to the next waypoint";
    }
}

TEST_F(CarsTest, ACarWithoutARouteStandsAndAWaypointUnderItSteersStraight) {
    BuildCars();
    auto standing = Car("EnemyCar", {-20, 0.5f, 0}, {});
    auto under    = GameObject::Create("Under");
    auto at       = Car("EnemyCar", {20, 0.5f, 0}, {under->transform()});
    // Without keeping its world position, the waypoint takes a zero offset from the car, so the
    // direction to it has no length and no angle. The car exists before the parenting because it
    // needs the waypoint in its route first.
    under->transform()->SetParent(at->transform(), false);  // always at the car's own place
    for (int i = 0; i < 120; ++i) {
        Engine::Step();
        // Checked in each of the 120 frames and not only at the end; an undefined angle (NaN)
        // would fail the comparison too.
        for (const auto& wheel : at->WheelColliders) ASSERT_FLOAT_EQ(wheel->steerAngle, 0);
    }
    // Half a metre leaves room for the car to settle on its wheels after being placed at a height
    // of 0.5.
    EXPECT_LT(Vec3::Distance(standing->transform()->position(), {-20, 0.5f, 0}), 0.5f);
    EXPECT_LT(Vec3::Magnitude(Velocity(standing)), 0.1f) << "it stands";
    for (const auto& wheel : standing->WheelColliders) EXPECT_FLOAT_EQ(wheel->steerAngle, 0);
    // Each wheel mesh follows its wheel collider.
    for (const auto& mesh : at->GetComponentsInChildren<CarWheel>()) {
        Vector3    position;
        Quaternion rotation;
        mesh->targetWheel->GetWorldPose(position, rotation);
        EXPECT_LT(Vec3::Distance(mesh->transform()->position(), position), 1e-3f);
    }
}

TEST_F(CarsTest, ACarBelow200BurnsAndExplodesOnItsOwn) {
    BuildCars();
    auto car    = Car("EnemyCar", {0, 0.5f, 0}, {});
    auto damage = Damage(car);
    Frames(2);
    ASSERT_FALSE(damage->Flame->activeSelf());
    // The car starts with 500: 500 - 300 = 200 does not light the flame, and the next 50 brings it
    // to 150, which does.
    damage->Hit(300);
    EXPECT_FALSE(damage->Flame->activeSelf()) << "200 is not below 200";
    damage->Hit(50);
    EXPECT_TRUE(damage->Flame->activeSelf()) << "150";
    // The two waits reach 4.8 s and 5.2 s, on either side of the 5 s burn, with no further hit in
    // between.
    RunGameTime(4.8f);
    EXPECT_FALSE(damage->isExploded);
    RunGameTime(0.4f);
    EXPECT_TRUE(damage->isExploded) << "about 5 s after 150";
    // Read after the explosion, so the comparison holds whatever the explosion itself did to the
    // health.
    const float after = damage->Health;
    damage->Hit(100);
    EXPECT_FLOAT_EQ(damage->Health, after) << "an exploded car takes no damage";
}

TEST_F(CarsTest, TwoSpawnersFeedFiveCarsThatAreFiveKillsAndTheFifthEndsTheMission) {
    BuildCars();
    auto                         objectives = Objectives();
    std::vector<Ref<CarSpawner>> spawners;
    for (int i = 0; i < 2; ++i) {
        // The spawners stand 50 m apart, at x = -40 and x = 10, so their cars do not start on top
        // of each other.
        auto spawner =
            Instantiate(Prefabs::Load("CarSpawner"), {-40.0f + 50 * i, 0.5f, -30}, Quat::identity())
                ->GetComponent<CarSpawner>();
        // The first spawner gets 3 cars and the second 2, five in all.
        spawner->Cars = 3 - i;
        spawners.push_back(spawner);
    }
    auto manager         = GameObject::Create("Cars")->AddComponent<CarSpawnerManager>();
    manager->carSpawners = spawners;
    Frames(1);
    // The total is 3 + 2 = 5 although each spawner has already sent one car and holds 2 and 1: it
    // must include the cars already on the road.
    EXPECT_EQ(manager->totalCars, 5);
    EXPECT_EQ(CarSpawnerManager::Instance(), manager);
    EXPECT_EQ(LiveCars().size(), 2u);
    EXPECT_EQ(spawners[0]->Cars, 2);
    EXPECT_EQ(spawners[1]->Cars, 1);
    // 0.4 s and then 0.55 s lie on either side of the half second after which the manager
    // publishes its number of enemies.
    RunGameTime(0.4f);
    EXPECT_EQ(GameController::enemiesShouldDie, 0);
    RunGameTime(0.15f);
    EXPECT_EQ(GameController::enemiesShouldDie, 5) << "0.5 s after the start";

    for (int exploded = 1; exploded <= 5; ++exploded) {
        SCOPED_TRACE(exploded);
        auto cars = LiveCars();
        ASSERT_FALSE(cars.empty());
        // 1000 is more than the car's full health, so it explodes at once instead of burning
        // first.
        Damage(cars.front())->Hit(1000);
        Frames(1);
        EXPECT_EQ(manager->destroyedCars, exploded);
        EXPECT_EQ(Killed(), exploded) << "its gunner dies with it";
        // The comparison with 5 also demands that neither flag is set by any of the first four
        // cars.
        EXPECT_EQ(objectives->missionObjectives[0].isComplete, exploded == 5);
        EXPECT_EQ(GameState::GetInstance().shouldFinishLevel, exploded == 5);
        // The mission's own wave banners may be showing: then this one comes 0.4 s later.
        RunGameTime(0.5f);
        EXPECT_EQ(Banner(objectives), "Vehicles Destroyed: " + std::to_string(exploded) + "/5");
        RunGameTime(3);  // removed, and the next car sent
    }
    RunGameTime(4);
    EXPECT_TRUE(LiveCars().empty()) << "no sixth car";
    EXPECT_EQ(spawners[0]->Cars + spawners[1]->Cars, 0);
}

TEST_F(CarsTest, EachEnemyCarCountsExactlyOneKill) {
    struct Case {
        const char* name;
        bool        manager, spawner;
        bool        gunnerKilledFirst, noGunner;
        int         kills, destroyed;
        bool        respawns;
    };
    // The kill count is 1 in every row, whether the gunner dies with the car, died earlier or was
    // never there. Only the manager's count and the replacement depend on what the car is
    // connected to.
    const Case cases[] = {
        {"its gunner dies with it", true, true, false, false, 1, 1, true},
        {"its gunner was killed before", true, true, true, false, 1, 1, true},
        {"a car that carries no gunner", true, true, false, true, 1, 1, true},
        {"a car without a manager: only its gunner's death", false, true, false, false, 1, 0, true},
        {"a car from no spawner: counted, none follows", true, false, false, false, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildCars();
        Ref<CarSpawner> spawner;
        if (c.spawner) {
            spawner = Instantiate(Prefabs::Load("CarSpawner"), {0, 0.5f, -30}, Quat::identity())
                          ->GetComponent<CarSpawner>();
            // One car for the direct SpawnCar call below and one left to follow it, so a missing
            // replacement cannot be blamed on an empty spawner.
            spawner->Cars = 2;
        }
        Ref<CarSpawnerManager> manager;
        if (c.manager) {
            manager            = GameObject::Create("Cars")->AddComponent<CarSpawnerManager>();
            // This manager is given no spawner list, so its total is set by hand.
            manager->totalCars = 2;
        }
        // A car made by SpawnCar is tied to its spawner, while one made by Car has none to ask for
        // a replacement.
        Ref<CarAI> car = spawner ? spawner->SpawnCar()->GetComponent<CarAI>()
                                 : Car("EnemyCar", {0, 0.5f, -30}, {});
        // The gunner goes before the first stepped frame, and the reference is cleared too, so the
        // car holds no link to a removed object.
        if (c.noGunner) {  // a car built without one
            Destroy(car->gunner);
            car->gunner = Ref<GameObject>();
        }
        Frames(2);
        if (c.gunnerKilledFirst) {
            car->gunner->GetComponentInChildren<EnemyGunnerAI>()->ApplyDamage(500, Vec3::forward,
                                                                              Vec3::zero, false);
            // A soldier's death is counted about a quarter of a second after the hit, so 0.3 s is
            // enough to see it before the car is destroyed.
            RunGameTime(0.3f);
            EXPECT_EQ(Killed(), 1);
        }
        // Taken before the explosion, so the later check is relative: one car lost, and one gained
        // where a replacement follows.
        const int before = static_cast<int>(LiveCars().size());
        Damage(car)->Hit(1000);
        RunGameTime(0.5f);
        EXPECT_EQ(Killed(), c.kills);
        EXPECT_EQ(GameController::waveIndexCounter, c.kills);
        EXPECT_EQ(manager ? manager->destroyedCars : 0, c.destroyed);
        RunGameTime(3);
        EXPECT_EQ(static_cast<int>(LiveCars().size()), before - 1 + (c.respawns ? 1 : 0));
        // Checked again after the wreck and the replacement have been dealt with, to catch a
        // second count that arrives late.
        EXPECT_EQ(Killed(), c.kills) << "nothing more";
    }
}

TEST_F(CarsTest, TheFriendlyCarsLossKillsThePlayerAndFailsTheMissionTwoSecondsLater) {
    struct Case {
        const char* name;
        int         playerDamage;  // the developer switch
        bool        killed;
    };
    const Case cases[] = {
        {"the player dies", 1, true},
        {"with player damage off the mission still fails", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildCars();
        PlayerPrefs::SetInt("playerDamage", c.playerDamage);
        // BuildCars gave the player a million points; with 100 the loss of the car can kill, and
        // the row with damage switched off has to survive by the switch alone.
        player->hitPoints   = 100;
        controller->player1 = playerObj->transform()->root()->gameObject();
        auto objectives     = Objectives();
        auto manager        = GameObject::Create("Cars")->AddComponent<CarSpawnerManager>();
        manager->totalCars  = 5;
        auto car            = Car("FriendlyCar", {0, 0.5f, 0}, {});
        Frames(2);
        // 600 destroys the car outright; a smaller hit that left it burning would shift the times
        // below.
        Damage(car)->Hit(600);
        Frames(1);
        EXPECT_TRUE(Damage(car)->isExploded);
        EXPECT_EQ(player->hitPoints < 1, c.killed);
        EXPECT_EQ(manager->destroyedCars, 0) << "no car count changes";
        EXPECT_EQ(Killed(), 0);
        RunGameTime(0.1f);
        EXPECT_EQ(Banner(objectives), "Vehicle has been destroyed");
        if (!c.killed) {
            // 0.1 + 1.7 = 1.8 s after the loss the mission must still be running, and the 0.3 s
            // that follow carry it past 2 s. Only the row with a living player checks the state
            // here; the other just lets the same time pass.
            RunGameTime(1.7f);
            EXPECT_EQ(screens->stateGame, GUIManagerInGame::GamePlayState::GAME);
        } else {
            RunGameTime(1.7f);
        }
        RunGameTime(0.3f);
        EXPECT_EQ(screens->stateGame, GUIManagerInGame::GamePlayState::FAILED);
        EXPECT_TRUE(GUIManagerInGame::missionfailed);
        RunGameTime(4);
        // Over 6 s have passed, longer than the enemy cars' wrecks last in the spawner test; a
        // reference to a destroyed object would test false.
        EXPECT_TRUE(car) << "the friendly car's wreck stays";
    }
}

}  // namespace
