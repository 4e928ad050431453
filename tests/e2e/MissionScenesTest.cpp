// Each mission played in a shipped mission scene begins there cleanly: the scene gives every
// object, reference and list entry the mission looks up, so its begin logs no warning or error,
// the first wave is out and the mission's own level objects stand ready.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameState.h"
#include "enemies/AutoWayPoint.h"
#include "enemies/BossAI.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/math/Math.h"
#include "engine/nav/Navigation.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "hud/GUI_Controller.h"
#include "mission/GameController.h"
#include "mission/HostageManager.h"
#include "mission/NextWaveTrigger.h"
#include "tests/e2e/SceneChecks.h"

namespace {

using M = GameState::AllMissions;

struct MissionCase {
    M                        mission;
    bool                     startCamera;  // a start camera begins it (the test begins it then)
    std::vector<int>         entries;      // of EnableWithWaveNumber the mission switches on
    std::vector<const char*> objects;      // found by name once it has begun
    bool                     hostages = false;
    float                    reach    = 0;      // m: the first wave stands within it of the player
    bool                     opening  = false;  // the start camera shows the first wave (and boss)
    std::vector<const char*> inView   = {};     // in the start camera's view as its intro plays
};

const MissionCase kCases[] = {
    {M::k_JungleDay_Easy, false, {}, {"JungleDay_EasyPickups"}},
    {M::k_JungleDay_Hostages,
     true,
     {},
     {"HostageManager", "HostageGoal", "JungleDay_HostagesPickups"},
     true,
     0,
     true,
     {"HutsHut1", "HutsHut2", "Hostage 0-0"}},
    // Held in place with the sniper rifle (55 m at its first level).
    {M::k_JungleDaySniper_Legendary, false, {2}, {"JungleDaySniper_LegendaryPickups"}, false, 55},
    {M::k_JungleDay_Endless, false, {}, {"CoverPointsManager"}},
    {M::k_CompoundDay_Gunners, true, {}, {}, false, 0, true},
    {M::k_CompoundDay_Bombers, false, {0}, {"BomberBarrels0"}},
    {M::k_CompoundNight_Boss,
     true,
     {},
     {"EnemyBossPrefab", "NextWaveTrigger", "BossBlockade"},
     false,
     0,
     true},
    {M::k_CompoundNight_StealthHostage, false, {}, {"HostageManager", "HostageGoal"}, true},
    {M::k_CompoundNight_Documents, false, {1, 2}, {"Documents"}},
};

// Warning and error lines.
std::string Complaints(const LogCapture& log) {
    std::string text;
    for (const auto& line : log.Lines()) {
        if (line.level != LogLevel::Warning && line.level != LogLevel::Error) continue;
        text += "  " + line.text + "\n";
    }
    return text;
}

class MissionScenesTest : public ShippedResourcesTest {};

TEST_F(MissionScenesTest, EachMissionBeginsInItsSceneWithWhatItLooksUp) {
    for (const MissionCase& c : kCases) {
        const int         number = static_cast<int>(c.mission);
        const std::string scene  = GameState::GetInstance().SceneName(number);
        SCOPED_TRACE(scene + " in mission " + GameState::NameOf(c.mission));
        StartMission(c.mission);
        LogCapture log;
        ASSERT_TRUE(Engine::Boot(scene));
        Engine::RunFor(1.5f);
        Ref<GameController> controller = GameController::instance;
        ASSERT_TRUE(controller);
        if (!c.inView.empty()) {
            Ref<GameObject> cam = GameObject::Find("StartCam");
            ASSERT_TRUE(cam) << "the start camera plays its intro";
            const Vector3 at = cam->transform()->position();
            for (const char* name : c.inView) {
                Ref<GameObject> seen = GameObject::Find(name);
                ASSERT_TRUE(seen) << name;
                const Vector3 to = seen->transform()->position() - at;
                EXPECT_LT(Vec3::Angle(cam->transform()->forward(), to), 25.0f)
                    << name << " is out of the start camera's view";
            }
        }
        if (c.opening) {
            Ref<Camera> camera = controller->startCam;
            ASSERT_TRUE(camera && camera->enabled()) << "the intro's camera is on";
            std::vector<Ref<GameObject>> shown = GameObject::FindGameObjectsWithTag("EnemySoldier");
            EXPECT_FALSE(shown.empty());
            if (auto boss = FindObjectOfType<BossAI>()) shown.push_back(boss->gameObject());
            for (const auto& soldier : shown) {
                const Vector3 p = camera->WorldToViewportPoint(soldier->transform()->position());
                EXPECT_TRUE(p.z > 0 && p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1)
                    << soldier->name << " at " << p.x << ", " << p.y << ", " << p.z;
            }
        }
        if (c.startCamera && !controller->missionBegun) {
            controller->BeginMission(0);  // what the start camera does as its intro ends
            Engine::RunFor(1.0f);
        }

        EXPECT_EQ(Complaints(log), "");
        EXPECT_TRUE(controller->missionBegun);
        EXPECT_TRUE(controller->startEnemySpawn);
        EXPECT_GT(controller->enemiesInCurrentWave, 0);
        EXPECT_TRUE(FindObjectOfType<GUI_Controllerr>()) << "the touch look needs it";
        for (int entry : c.entries) {
            const auto& list = controller->EnableWithWaveNumber;
            EXPECT_TRUE(entry < static_cast<int>(list.size()) && list[static_cast<size_t>(entry)])
                << "EnableWithWaveNumber entry " << entry;
        }
        for (const char* name : c.objects) EXPECT_TRUE(GameObject::Find(name)) << name;
        if (c.hostages) {
            Ref<HostageManager> manager = HostageManager::instance;
            ASSERT_TRUE(manager);
            EXPECT_TRUE(manager->activeInScene);
            EXPECT_EQ(manager->hostages.size(), static_cast<size_t>(controller->totalWaves))
                << "a hostage wave for each enemy wave";
            ASSERT_FALSE(manager->hostages.empty());
            for (const auto& hostage : manager->hostages[0])
                EXPECT_TRUE(hostage && hostage->activated &&
                            hostage->gameObject()->activeInHierarchy());
        }
        // Every soldier of the story waves has a way on foot to the player's start.
        if (!controller->isEndless) {
            ASSERT_TRUE(controller->player);
            const Vector3 start = controller->player->transform()->position();
            for (const Vector3& p : SpawnPoints(controller->enemyWaves, "Gunner"))
                EXPECT_TRUE(Walkable(p, start)) << "from " << p.x << ", " << p.y << ", " << p.z;
        }
        if (c.reach > 0) {
            Ref<GameObject> player = GameObject::FindWithTag("Player");
            ASSERT_TRUE(player);
            for (const auto& soldier : GameObject::FindGameObjectsWithTag("EnemySoldier"))
                EXPECT_LE(Vec3::Distance(soldier->transform()->position(),
                                         player->transform()->position()),
                          c.reach)
                    << soldier->transform()->parent()->name();
        }
        if (c.mission == M::k_CompoundNight_Boss) {
            auto boss = FindObjectOfType<BossAI>();
            ASSERT_TRUE(boss);
            EXPECT_TRUE(boss->firstWayPoint);
            EXPECT_EQ(boss->enemyState, BossAI::EnemyState::Patrol);
            // His path leads on foot from where he stands to where he gets away.
            Ref<AutoWayPoint> last;
            for (Ref<AutoWayPoint> node = boss->firstWayPoint; node;) {
                EXPECT_TRUE(Walkable(boss->transform()->position(), node->transform()->position()))
                    << node->name();
                last = node;
                node = nullptr;
                for (const auto& other : last->connected)
                    if (other && other->waypointNumber == last->waypointNumber + 1) node = other;
            }
            ASSERT_TRUE(last);
            EXPECT_TRUE(last->IsLastOfPath()) << "he gets away at " << last->name();
            auto gate = GameObject::Find("NextWaveTrigger");
            ASSERT_TRUE(gate);
            EXPECT_TRUE(gate->GetComponent<NextWaveTrigger>()->blockade);
        }
    }
}

}  // namespace
