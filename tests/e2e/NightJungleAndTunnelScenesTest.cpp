// The jungle by night ("GamePlay4") and the tunnel ("GamePlay5") give each of their missions what
// it looks up: the scene boots in the mission, its begin runs, no warning or error is logged, and
// the objects the mission's steps reach later are in place.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "hud/GUI_Controller.h"
#include "mission/BeforeAfterSystem.h"
#include "mission/BombManager.h"
#include "mission/Checkpoint.h"
#include "mission/GameController.h"
#include "mission/HostageManager.h"
#include "mission/JeepMove.h"
#include "mission/JeepMoveGetAway.h"
#include "mission/LandMineManager.h"
#include "mission/MineScript.h"
#include "mission/StartCamScript.h"
#include "mission/TargetScript.h"
#include "tests/e2e/SceneChecks.h"

namespace {

using M = GameState::AllMissions;

// The level objects that come in waves, one for each enemy wave of the mission.
enum class Waves { None, Bombs, Hostages };

struct SceneCase {
    const char*              scene;
    M                        mission;
    std::vector<std::string> objects;  // found by name, switched on
    std::vector<size_t>      goals;    // entries of the controller's EnableWithWaveNumber
    bool                     checkpoint = false;  // one object tagged "Checkpoint"
    bool                     detector   = false;  // tunnelMapEntryPoint with its detector
    Waves                    waves      = Waves::None;
    // Warnings of objects still to come, by a fragment of their line.
    std::vector<std::string> pending = {};
    // Every spawn point of the mission's waves has a way on foot to the player's start (not so
    // for the sniper's tower, whose soldiers go for the convoy).
    bool reachable = true;
    // The mission has begun after `run` s (mission 8 begins at the first shot on the convoy's
    // target).
    bool begunAtStart = true;
    // The controller's start camera, by name.
    const char* startCam = nullptr;
    // s of play before the checks; the rig is assembled at 1 s, the render settings come at
    // 0.25 s, and a start camera's intro ends at 4 s.
    float run = 3;
};

const std::vector<SceneCase>& Cases() {
    static const std::vector<SceneCase> cases = {
        {"GamePlay4",
         M::k_JungleNight_First,
         {"GuardAmmoBox"},
         {0, 2},
         true,
         false,
         Waves::None,
         {},
         true,
         true,
         "StartCam2",
         6},
        {"GamePlay4",
         M::k_JungleNight_Sniper,
         {"Jeep", "Target1"},
         {6},
         false,
         false,
         Waves::None,
         {},
         false,
         false,
         "StartCam"},
        {"GamePlay4",
         M::k_JungleNight_Getaway,
         {"LandMine 0", "LandMine 4", "JeepPrefabGetAway"},
         {2}},
        {"GamePlay4", M::k_JungleNightStealth_Legendary, {"WayPoint10_1"}, {}},
        {"GamePlay4", M::k_JungleNight_Endless, {"CampCover30", "BridgeCover330"}, {}},
        {"GamePlay5",
         M::k_TunnelBombs,
         {"Bomb 0-0", "Bomb 0-1", "LevelPickupsManager/TunnelBombsPickups/AmmoPowerUp1",
          "LevelPickupsManager/TunnelBombsPickups/MedicBox2"},
         {},
         false,
         false,
         Waves::Bombs},
        {"GamePlay5",
         M::k_TunnelDark,
         {"LevelPickupsManager/TunnelDarkPickups/MedicBox1",
          "LevelPickupsManager/TunnelDarkPickups/AmmoPowerUp2"},
         {},
         true},
        {"GamePlay5",
         M::k_TunnelHostages_Legendary,
         {"Hostage 0-0"},
         {},
         true,
         false,
         Waves::Hostages},
        {"GamePlay5",
         M::k_TunnelCollection,
         {"Package 0", "Package 4", "LevelPickupsManager/TunnelBombsPickups/MedicBox6"},
         {},
         true},
        {"GamePlay5",
         M::k_TunnelDestruction,
         {"Target 0", "Target 4", "LevelPickupsManager/TunnelBombsPickups/AmmoPowerUp5"},
         {},
         true,
         true},
    };
    return cases;
}

bool Pending(const SceneCase& c, const std::string& line) {
    for (const std::string& fragment : c.pending)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

class NightJungleAndTunnelScenesTest : public ShippedResourcesTest {};

TEST_F(NightJungleAndTunnelScenesTest, EachMissionFindsWhatItLooksUp) {
    for (const SceneCase& c : Cases()) {
        const int mission = static_cast<int>(c.mission);
        SCOPED_TRACE(std::string(c.scene) + " in mission " + std::to_string(mission));
        StartMission(c.mission);
        ASSERT_EQ(GameState::GetInstance().SceneName(mission), c.scene);
        LogCapture log;
        ASSERT_TRUE(Engine::Boot(c.scene));
        // The rig is assembled at 1 s, the render settings come at 0.25 s; the dark tunnel's
        // power is cut at 6 s, the bombs' start camera plays 4 s before the mission begins.
        Engine::RunFor(c.mission == M::k_TunnelDark || c.mission == M::k_TunnelBombs ? 7.f : c.run);

        for (const auto& line : log.Lines())
            if (line.level >= LogLevel::Warning && !Pending(c, line.text))
                ADD_FAILURE() << line.text;
        auto controller = GameController::instance;
        ASSERT_TRUE(controller);
        EXPECT_TRUE(controller->missionBegun || !c.pending.empty() || !c.begunAtStart);
        EXPECT_TRUE(FindObjectOfType<GUI_Controllerr>());
        if (c.startCam) {
            ASSERT_TRUE(controller->startCam);
            EXPECT_EQ(controller->startCam->gameObject()->name, c.startCam);
        }
        for (const std::string& name : c.objects) EXPECT_TRUE(GameObject::Find(name)) << name;
        for (size_t goal : c.goals) {
            ASSERT_LT(goal, controller->EnableWithWaveNumber.size());
            EXPECT_TRUE(controller->EnableWithWaveNumber[goal]) << "goal " << goal;
        }
        if (c.checkpoint) {
            const auto tagged = GameObject::FindGameObjectsWithTag("Checkpoint");
            ASSERT_EQ(tagged.size(), 1u);
            EXPECT_TRUE(tagged[0]->GetComponent<Checkpoint>());
        }
        if (c.waves == Waves::Bombs) {
            ASSERT_TRUE(BombManager::instance);
            EXPECT_EQ(BombManager::instance->bombWaves.size(), size_t(controller->totalWaves));
        }
        if (c.waves == Waves::Hostages) {
            ASSERT_TRUE(HostageManager::instance);
            EXPECT_EQ(HostageManager::instance->hostageWaves.size(),
                      size_t(controller->totalWaves));
            EXPECT_TRUE(HostageManager::instance->GetCurrentHostage());
        }
        if (c.mission == M::k_TunnelDark) {
            auto rock     = GameObject::Find("TunnelRockMesh");
            auto renderer = rock ? rock->GetComponent<MeshRenderer>() : Ref<MeshRenderer>();
            ASSERT_TRUE(renderer && renderer->sharedMaterial());
            EXPECT_EQ(renderer->sharedMaterial()->name, "TunnelRockDark");
        }
        if (c.reachable) {
            ASSERT_TRUE(controller->player);
            // The ground below the player (who rides the escape jeep in mission 9).
            NavMeshHit ground;
            ASSERT_TRUE(NavMesh::SamplePosition(controller->player->transform()->position(), ground,
                                                4, NavMesh::AllAreas));
            const Vector3 start = ground.position;
            PlistValue    waves = controller->isEndless ? PlistValue() : controller->enemyWaves;
            if (controller->isEndless)
                for (const auto& sector : controller->endlessData)
                    for (const PlistValue& wave : sector.randomWaves.array())
                        waves.array().push_back(wave);
            const std::vector<Vector3> points = SpawnPoints(waves, "Gunner");
            EXPECT_FALSE(points.empty());
            for (const Vector3& p : points)
                EXPECT_TRUE(Walkable(p, start)) << "from " << p.x << ", " << p.y << ", " << p.z;
        }
        if (c.detector) {
            ASSERT_TRUE(controller->tunnelMapEntryPoint);
            EXPECT_TRUE(controller->tunnelMapEntryPoint->GetComponent<BeforeAfterSystem>());
        }
    }
}

void BootTunnel(M mission) {
    ASSERT_TRUE(BootMission(mission, "GamePlay5"));
}

// Mission 5 opens on its start camera, which looks up the tunnel at the soldiers of the first wave;
// the intro over, the player's camera takes over.
TEST_F(NightJungleAndTunnelScenesTest, TheBombsStartCameraShowsTheFirstWave) {
    BootTunnel(M::k_TunnelBombs);
    Engine::RunFor(0.5f);
    auto controller = GameController::instance;
    ASSERT_TRUE(controller && controller->startCam);
    EXPECT_TRUE(controller->startCam->enabled());
    const Vector3 eye     = controller->startCam->transform()->position();
    const Vector3 forward = controller->startCam->transform()->forward();
    PlistValue    first   = controller->enemyWaves;
    first.array().resize(1);
    const std::vector<Vector3> spots = SpawnPoints(first, "-");
    ASSERT_FALSE(spots.empty());
    for (const Vector3& spot : spots) {
        const Vector3 to = glm::normalize(spot + Vector3(0, 1, 0) - eye);
        EXPECT_GT(glm::dot(to, forward), std::cos(glm::radians(30.f)))
            << "in view: " << spot.x << ", " << spot.z;
        EXPECT_FALSE(Physics::Linecast(eye, spot + Vector3(0, 1, 0), 1 << 19))
            << "not behind rock: " << spot.x << ", " << spot.z;
    }
    Engine::RunFor(5);
    EXPECT_TRUE(controller->missionBegun);
    EXPECT_FALSE(controller->startCam->enabled());
}

// Mission 21's reinforcements come only while the player is in the tunnel: the detector in the
// south mouth tells the side he last came out on.
TEST_F(NightJungleAndTunnelScenesTest, TheMouthsDetectorTellsInsideFromOutside) {
    BootTunnel(M::k_TunnelDestruction);
    Engine::RunFor(1.5f);
    auto controller = GameController::instance;
    auto player     = GameObject::FindWithTag("Player");
    ASSERT_TRUE(controller && controller->tunnelMapEntryPoint && player);
    auto detector = controller->tunnelMapEntryPoint->GetComponent<BeforeAfterSystem>();
    ASSERT_TRUE(detector);
    const struct {
        const char*        walk;
        std::vector<float> z;  // the player's steps along the tunnel's line
        bool               inside, outside;
    } cases[] = {
        {"in from the start", {-4, 4, 8, 12, 16}, true, false},
        {"back out", {12, 8, 4, -2}, false, true},
        {"to the centre and back in", {4, 8, 12}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.walk);
        for (float z : c.z) {
            player->transform()->SetPosition({0, 1.1f, z});
            Engine::RunFor(0.1f);
        }
        EXPECT_EQ(detector->isAfterPoint, c.inside);
        EXPECT_EQ(detector->isBeforePoint, c.outside);
    }
}

// The rock between the chambers and the crates stop the soldiers' sight (the props' layer); a
// chamber's own floor is open.
TEST_F(NightJungleAndTunnelScenesTest, TheTunnelsRockHidesOneChamberFromAnother) {
    BootTunnel(M::k_TunnelDark);
    Engine::Step();
    constexpr int kSight = (1 << 10) | (1 << 19);
    const struct {
        const char* what;
        Vector3     from, to;
        bool        blocked;
    } cases[] = {
        {"hall to depot", {5, 1.6f, 60}, {20, 1.6f, 140}, true},
        {"entrance to junction", {0, 1.6f, 20}, {-15, 1.6f, 100}, true},
        {"junction to exit", {-15, 1.6f, 100}, {0, 1.6f, 185}, true},
        {"past the hall's crate", {-3, 0.8f, 54}, {-3, 0.8f, 62}, true},
        {"across the hall", {0, 1.6f, 55}, {10, 1.6f, 65}, false},
        {"up the passage to the hall", {0, 1.6f, 20}, {5, 1.6f, 60}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Physics::Linecast(c.from, c.to, kSight), c.blocked) << c.what;
}

// Boots a mission of the night jungle as the menu would.
Ref<GameController> BootNightJungle(M mission) {
    if (!BootMission(mission, "GamePlay4")) return {};
    return GameController::instance;
}

// Runs the game in steps of `step` s until `done` holds or `limit` s have passed.
template <class F>
bool RunUntil(F done, float limit, float step = 0.5f) {
    for (float t = 0; t < limit; t += step) {
        if (done()) return true;
        Engine::RunFor(step);
    }
    return done();
}

template <class T>
Ref<T> On(const char* name) {
    auto obj = GameObject::Find(name);
    return obj ? obj->GetComponent<T>() : Ref<T>();
}

// The convoy drives its whole route, its stop brings the soldiers, the start camera turns from
// the target to the jeep, and their first shot on the target begins play.
TEST_F(NightJungleAndTunnelScenesTest, TheConvoyReachesItsStopAndTheFirstShotOnItBeginsPlay) {
    LogCapture log;
    auto       controller = BootNightJungle(M::k_JungleNight_Sniper);
    ASSERT_TRUE(controller);
    auto jeep = On<JeepMove>("Jeep");
    ASSERT_TRUE(jeep);
    ASSERT_EQ(jeep->waypoints.size(), 7u);
    Engine::RunFor(1);
    auto camera = controller->startCam ? controller->startCam->GetComponent<StartCamScript>()
                                       : Ref<StartCamScript>();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(camera->targetObj);
    EXPECT_EQ(camera->targetObj->name(), "Target1");
    EXPECT_EQ(controller->enemiesGenerated, 0);

    ASSERT_TRUE(RunUntil([&] { return jeep->carstopped; }, 90))
        << "at waypoint " << jeep->waypointIndex;
    EXPECT_LT(Vec3::Distance(jeep->transform()->position(), jeep->waypoints.back()->position()),
              2.f);
    ASSERT_TRUE(RunUntil([&] { return camera->targetObj == jeep->transform(); }, 2));
    EXPECT_FALSE(controller->missionBegun);
    ASSERT_TRUE(RunUntil([&] { return controller->missionBegun; }, 60));
    auto target = On<TargetScript>("Target1");
    ASSERT_TRUE(target);
    EXPECT_LT(target->health, target->maxHealth);
    EXPECT_GT(controller->enemiesGenerated, 0);
    for (const auto& line : log.Lines())
        if (line.level >= LogLevel::Warning) ADD_FAILURE() << line.text;
}

// The escape jeep carries the player up its route, waits at the minefield while a mine is left,
// and drives on to its end once the last is gone, which lets the mission finish.
TEST_F(NightJungleAndTunnelScenesTest, TheEscapeJeepWaitsAtTheMinefieldAndDrivesOnWhenItIsClear) {
    auto controller = BootNightJungle(M::k_JungleNight_Getaway);
    ASSERT_TRUE(controller);
    auto jeep = On<JeepMoveGetAway>("JeepPrefabGetAway");
    ASSERT_TRUE(jeep);
    ASSERT_EQ(jeep->waypoints.size(), 15u);
    ASSERT_TRUE(RunUntil([&] { return !jeep->carstopped; }, 4));
    ASSERT_TRUE(RunUntil([&] { return jeep->carstopped; }, 90))
        << "at waypoint " << jeep->waypointIndex;
    EXPECT_EQ(jeep->waypointIndex, JeepMoveGetAway::kMinefieldWaypoint + 1);
    ASSERT_TRUE(controller->player);
    const Vector3 rider = controller->player->transform()->position();
    const Vector3 bed   = jeep->transform()->position();
    EXPECT_LT(std::hypot(rider.x - bed.x, rider.z - bed.z), 1.5f) << "the player rides along";
    Engine::RunFor(3);
    EXPECT_TRUE(jeep->carstopped) << "it waits for the mines";

    ASSERT_TRUE(LandMineManager::instance);
    for (const auto& mine : LandMineManager::instance->GetComponentsInChildren<MineScript>())
        mine->ForceExplode();
    EXPECT_EQ(LandMineManager::instance->totalMines, 0);
    EXPECT_FALSE(jeep->carstopped);
    ASSERT_TRUE(RunUntil([&] { return GameState::GetInstance().shouldFinishLevel; }, 90))
        << "at waypoint " << jeep->waypointIndex;
    EXPECT_LT(Vec3::Distance(jeep->transform()->position(), jeep->waypoints.back()->position()),
              2.f);
}

}  // namespace
