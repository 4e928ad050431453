// Each mission played in a shipped mission scene begins there cleanly: the scene gives every
// object, reference and list entry the mission looks up, so its begin logs no warning or error,
// the first wave is out and the mission's own level objects stand ready.

#include <gtest/gtest.h>

#include <filesystem>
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
#include "hud/GUI_Controller.h"
#include "mission/GameController.h"
#include "mission/HostageManager.h"
#include "mission/NextWaveTrigger.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using M      = GameState::AllMissions;

struct MissionCase {
    M                        mission;
    bool                     startCamera;  // a start camera begins it (the test begins it then)
    std::vector<int>         entries;      // of EnableWithWaveNumber the mission switches on
    std::vector<const char*> objects;      // found by name once it has begun
    bool                     hostages = false;
    float                    reach    = 0;  // m: the first wave stands within it of the player
};

const MissionCase kCases[] = {
    {M::k_JungleDay_Easy, false, {}, {}},
    {M::k_JungleDay_Hostages, true, {}, {"HostageManager", "HostageGoal"}, true},
    // Held in place with the sniper rifle (55 m at its first level).
    {M::k_JungleDaySniper_Legendary, false, {2}, {}, false, 55},
    {M::k_JungleDay_Endless, false, {}, {"CoverPointsManager"}},
    {M::k_CompoundDay_Gunners, true, {}, {}},
    {M::k_CompoundDay_Bombers, false, {0}, {"BomberBarrels0"}},
    {M::k_CompoundNight_Boss, true, {}, {"EnemyBossPrefab", "NextWaveTrigger", "BossBlockade"}},
    {M::k_CompoundNight_StealthHostage, false, {}, {"HostageManager", "HostageGoal"}, true},
    {M::k_CompoundNight_Documents, false, {1, 2}, {"Documents"}},
};

// The spawn points of the mission's waves, with the alternative points of an entry; heavy
// gunners hold their post on the store's roof and are left out.
std::vector<Vector3> SpawnPoints(const PlistValue& waves) {
    std::vector<Vector3> points;
    auto                 add = [&](const PlistValue* at) {
        if (at) points.push_back(GameState::ParseVector3(at->ScalarText().value_or("")));
    };
    for (const PlistValue& wave : waves.array())
        for (const PlistValue& entry : wave.array()) {
            const PlistValue* kind = entry.Find("difficulty");
            if (kind && kind->string().find("Gunner") != std::string::npos) continue;
            add(entry.Find("position"));
            if (const PlistValue* all = entry.Find("allPositions"))
                for (const PlistValue& spot : all->array()) add(spot.Find("position"));
        }
    return points;
}

bool Walkable(const Vector3& from, const Vector3& to) {
    NavMeshPath path;
    NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
    return path.status == NavMeshPathStatus::PathComplete;
}

bool Shipped(const std::string& resource) {
    return fs::is_regular_file(fs::path(GAME_RESOURCES_DIR) / (resource + ".json"));
}

// Warning and error lines, less the missing start camera while its prefab is being made beside
// this branch.
std::string Complaints(const LogCapture& log) {
    const bool  cameraComing = !Shipped("Prefabs/StartCamera");
    std::string text;
    for (const auto& line : log.Lines()) {
        if (line.level != LogLevel::Warning && line.level != LogLevel::Error) continue;
        if (cameraComing && line.text.find("no StartCam in") != std::string::npos) continue;
        text += "  " + line.text + "\n";
    }
    return text;
}

class MissionScenesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(GAME_RESOURCES_DIR);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Resources::SetRoot({});
    }
};

TEST_F(MissionScenesTest, EachMissionBeginsInItsSceneWithWhatItLooksUp) {
    for (const MissionCase& c : kCases) {
        const int         number = static_cast<int>(c.mission);
        const std::string scene  = GameState::GetInstance().SceneName(number);
        SCOPED_TRACE(scene + " in mission " + GameState::NameOf(c.mission));
        Engine::Reset();
        PlayerPrefs::UseMemory();
        PlayerPrefs::SetInt("currentLevel", number);
        auto& game          = GameState::GetInstance();
        game.currentMission = c.mission;
        game.isInTutorial   = false;
        LogCapture log;
        ASSERT_TRUE(Engine::Boot(scene));
        Engine::RunFor(1.5f);
        Ref<GameController> controller = GameController::instance;
        ASSERT_TRUE(controller);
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
            for (const Vector3& p : SpawnPoints(controller->enemyWaves))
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
