// The pathway to the tunnel, "GamePlay6", as shipped: each of its missions begins without a
// warning, with the player on the ground at its start, the first wave standing where the
// configuration puts it and the level objects the mission looks up; and the terraces are one
// walkable climb that holds every spawn point of the scene's waves.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/nav/Navigation.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUI_Controller.h"
#include "mission/BlockageManager.h"
#include "mission/BreakableObject.h"
#include "mission/Checkpoint.h"
#include "mission/CollectibleManager.h"
#include "mission/GameController.h"
#include "mission/HostageManager.h"
#include "mission/HostageScript.h"
#include "mission/LandMineManager.h"
#include "mission/MedicBoxScript.h"
#include "mission/NextWaveTrigger.h"
#include "mission/ObjectivesManager.h"
#include "tests/e2e/SceneChecks.h"

namespace {

using M = GameState::AllMissions;

std::string Lines(const LogCapture& log) {
    std::string text;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Warning || line.level == LogLevel::Error)
            text += "  " + line.text + "\n";
    return text;
}

// The configured spots of one enemy entry: its position or its alternatives.
std::vector<Vector3> Spots(const PlistValue& entry) {
    std::vector<Vector3> spots;
    if (const PlistValue* all = entry.Find("allPositions")) {
        for (const PlistValue& spot : all->array())
            spots.push_back(GameState::ParseVector3(spot.Find("position")->string()));
    } else if (const PlistValue* at = entry.Find("position")) {
        spots.push_back(GameState::ParseVector3(at->string()));
    }
    return spots;
}

const std::vector<PlistValue>& Waves(M mission) {
    return GameState::GetInstance()
        .GetLevelData(GameState::NameOf(mission))
        ->Find("Terrorists")
        ->array();
}

std::vector<Ref<GameObject>> Soldiers() {
    std::vector<Ref<GameObject>> out;
    for (const Ref<GameObject>& obj : SceneManager::GetActiveScene().GetRootGameObjects())
        if (obj && obj->name.starts_with("Terrorist") &&
            obj->name.find("(Clone)") != std::string::npos)
            out.push_back(obj);
    return out;
}

template <class T>
Ref<T> On(const Ref<GameObject>& obj) {
    return obj ? obj->GetComponent<T>() : Ref<T>();
}

struct Case {
    M                     mission;
    Vector3               start;              // where the player stands (body centre)
    std::function<void()> objects;            // checks the mission's level objects
    bool                  dusk    = false;    // the terraces and the sky in their dusk materials
    const char*           pickups = nullptr;  // the one pickup group switched on
};

void NoObjects() {}

void Mines() {
    auto mines = LandMineManager::instance;
    ASSERT_TRUE(mines);
    EXPECT_EQ(mines->totalMines, 5);
}

void Hostage() {
    auto manager = HostageManager::instance;
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->hostages.size(), 1u);
    ASSERT_EQ(manager->hostages[0].size(), 1u);
    auto hostage = manager->hostages[0][0];
    ASSERT_TRUE(hostage);
    EXPECT_TRUE(hostage->activated) << "the first wave's hostage is open";
    EXPECT_TRUE(hostage->rescuableHostage);
    ASSERT_TRUE(hostage->target);
    auto controller = GameController::instance;
    ASSERT_GE(controller->EnableWithWaveNumber.size(), 2u);
    ASSERT_TRUE(controller->EnableWithWaveNumber[1]) << "the escort goal's marker";
    EXPECT_FALSE(controller->EnableWithWaveNumber[1]->activeSelf());
    auto trigger = GameObject::Find("NextWaveTrigger");
    ASSERT_TRUE(On<NextWaveTrigger>(trigger));
    EXPECT_TRUE(trigger->activeInHierarchy());
}

void Extraction(const Ref<GameObject>& point) {
    ASSERT_TRUE(On<Checkpoint>(point));
    // Past the cut, on the top terrace.
    EXPECT_GT(point->transform()->position().z, 214);
    EXPECT_NEAR(point->transform()->position().y, 15, 0.01);
}

void Package() {
    auto packages = CollectibleManager::instance;
    ASSERT_TRUE(packages);
    EXPECT_EQ(packages->totalCollectibles, 1);
    ASSERT_EQ(packages->collectibles.size(), 1u);
    EXPECT_TRUE(On<Checkpoint>(packages->collectibles[0]));
    Extraction(GameObject::FindWithTag("Checkpoint"));
}

void TimedExtraction() {
    auto controller = GameController::instance;
    ASSERT_GE(controller->EnableWithWaveNumber.size(), 1u);
    Extraction(controller->EnableWithWaveNumber[0]);
    auto road = FindObjectsOfType<BlockageManager>();
    ASSERT_EQ(road.size(), 1u);
    EXPECT_EQ(road[0]->blockageObjectsCount, 3);
    ASSERT_TRUE(road[0]->transparentWall);
    EXPECT_TRUE(road[0]->transparentWall->activeInHierarchy());
}

class PathwaySceneTest : public ShippedResourcesTest {
  protected:
    static void Begin(M mission) { StartMission(mission); }
};

TEST_F(PathwaySceneTest, EachMissionBeginsWithItsWaveAndObjects) {
    const Case cases[] = {
        {M::k_PathwayToTunnel_Part1, {-34, 1.1f, 1}, Mines, false, "PathwayToTunnel_Part1Pickups"},
        {M::k_PathwayToTunnel_Part2,
         {-20, 1.1f, 20},
         NoObjects,
         false,
         "PathwayToTunnel_Part2Pickups"},
        {M::k_PathwayBackwards_Part1,
         {12, 16.1f, 205},
         NoObjects,
         false,
         "PathwayBackwards_Part1Pickups"},
        {M::k_PathwayBackwards_Part2,
         {63, 4.1f, 51},
         NoObjects,
         false,
         "PathwayBackwards_Part2Pickups"},
        {M::k_PathwayRescue_Hostage, {12, 16.1f, 205}, Hostage, true},
        {M::k_PathwayDocuments, {12, 16.1f, 205}, Package, true},
        {M::k_PathwayBlockage, {-34, 1.1f, 1}, TimedExtraction, true},
    };
    for (const Case& c : cases) {
        const std::string name = GameState::NameOf(c.mission);
        SCOPED_TRACE(name);
        Begin(c.mission);
        ASSERT_EQ(GameState::GetInstance().SceneName(static_cast<int>(c.mission)), "GamePlay6");
        LogCapture log;
        ASSERT_TRUE(Engine::Boot("GamePlay6"));
        Engine::Step();
        auto player = GameObject::FindWithTag("Player");
        ASSERT_TRUE(player);
        const Vector3 placed = player->transform()->position();
        EXPECT_LT(glm::length(placed - c.start), 0.1f) << "placed at the start";
        Engine::RunFor(2.5f);
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << Lines(log);

        EXPECT_FALSE(FindObjectsOfType<GUI_Controllerr>().empty());
        auto controller = GameController::instance;
        ASSERT_TRUE(controller);
        EXPECT_TRUE(controller->missionBegun);
        EXPECT_NEAR(player->transform()->position().y, c.start.y, 0.3) << "on the ground";

        // The first wave stands near its configured spots (it may have started to move), on the
        // terraces of those spots.
        const auto& first    = Waves(c.mission)[0].array();
        const auto  soldiers = Soldiers();
        EXPECT_EQ(soldiers.size(), first.size());
        for (const auto& soldier : soldiers) {
            const Vector3 p       = soldier->transform()->position();
            float         nearest = 1e9f, height = 0;
            for (const PlistValue& entry : first)
                for (const Vector3& spot : Spots(entry)) {
                    const float d = glm::length(Vector3(p.x - spot.x, 0, p.z - spot.z));
                    if (d < nearest) nearest = d, height = spot.y;
                }
            EXPECT_LT(nearest, 8.0f) << soldier->name << " at " << p.x << "," << p.y << "," << p.z;
            EXPECT_NEAR(p.y, height, 0.5) << soldier->name;
        }
        c.objects();
        // The mission's own clips and health boxes, on the ground of their terraces.
        auto pickups = GameObject::Find("LevelPickupsManager");
        ASSERT_TRUE(pickups);
        for (Transform* group : pickups->transform()->Children()) {
            const bool own = c.pickups && group->name() == c.pickups;
            EXPECT_EQ(group->gameObject()->activeSelf(), own) << group->name();
            if (!own) continue;
            EXPECT_FALSE(group->GetComponentsInChildren<MedicBoxScript>().empty());
            for (Transform* item : group->Children()) {
                NavMeshHit hit;
                EXPECT_TRUE(NavMesh::SamplePosition(item->position(), hit, 1.0f, NavMesh::AllAreas))
                    << item->name();
            }
        }

        if (c.mission != M::k_PathwayBlockage) {
            EXPECT_TRUE(FindObjectsOfType<BlockageManager>().empty()) << "the road is open";
        }
        EXPECT_EQ(RenderSettings::skyboxName(), c.dusk ? "SkyDusk" : "");
        EXPECT_EQ(controller->mapRenderers.size(), 5u) << "the ground and the four terraces";
        for (const auto& renderer : controller->mapRenderers) {
            ASSERT_TRUE(renderer);
            ASSERT_TRUE(renderer->sharedMaterial());
            EXPECT_EQ(renderer->sharedMaterial()->name, c.dusk ? "PathwayRockDusk" : "PathwayRock");
        }
    }
}

// In mission 24 the barrel beside the blockage breaks all its props: the objective is ticked and
// the wall behind them goes.
TEST_F(PathwaySceneTest, TheBarrelBesideTheBlockageOpensTheRoad) {
    Begin(M::k_PathwayBlockage);
    ASSERT_TRUE(Engine::Boot("GamePlay6"));
    Engine::RunFor(1);
    auto road = FindObjectsOfType<BlockageManager>();
    ASSERT_EQ(road.size(), 1u);
    auto barrel = On<BreakableObject>(GameObject::Find("OpeningBarrel"));
    ASSERT_TRUE(barrel);
    barrel->ApplyDamage(1000);
    Engine::RunFor(1);
    EXPECT_EQ(road[0]->blockageObjectsCount, 0);
    EXPECT_FALSE(road[0]->transparentWall->activeSelf());
    EXPECT_TRUE(ObjectivesManager::Instance()->missionObjectives[0].isComplete);
}

// With the player unhurt, each wave falls to the developer key 1 s after it spawns: the waves
// follow one another to the last without a warning (every wave step finds what it looks up), and
// the missions won on kills (and mission 22 on its freed hostage) end in success.
TEST_F(PathwaySceneTest, EachMissionsWavesFollowOneAnotherToItsEnd) {
    using State = GUIManagerInGame::GamePlayState;
    const struct {
        M    mission;
        bool wonOnKills;  // the others also need the extraction
    } cases[] = {
        {M::k_PathwayToTunnel_Part1, true},  {M::k_PathwayToTunnel_Part2, true},
        {M::k_PathwayBackwards_Part1, true}, {M::k_PathwayBackwards_Part2, true},
        {M::k_PathwayRescue_Hostage, true},  {M::k_PathwayDocuments, false},
        {M::k_PathwayBlockage, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GameState::NameOf(c.mission));
        Begin(c.mission);
        PlayerPrefs::SetInt("playerDamage", 0);
        LogCapture log;
        ASSERT_TRUE(Engine::Boot("GamePlay6"));
        const int last  = static_cast<int>(Waves(c.mission).size()) - 1;
        auto      ended = [] {
            auto screens = GUIManagerInGame::instance;
            return screens &&
                   (screens->stateGame == State::SUCCESS || screens->stateGame == State::FAILED);
        };
        // Until the end, or 3 s into the last wave of a mission that also needs the extraction.
        float lastFrom = -1;
        for (float next = 1.0f; Time::time() < 40 && !ended();) {
            if (GameController::instance->currentWaveIndex == last && lastFrom < 0)
                lastFrom = Time::time();
            if (!c.wonOnKills && lastFrom >= 0 && Time::time() > lastFrom + 3) break;
            if (Time::time() >= next) {  // K down and up while Left Shift is held
                InputInjector::KeyDown(KeyCode::LeftShift);
                InputInjector::Press(KeyCode::K);
                Engine::RunFrames(3);
                InputInjector::KeyUp(KeyCode::LeftShift);
                next = Time::time() + 1.0f;
            }
            Engine::Step();
        }
        EXPECT_EQ(GameController::instance->currentWaveIndex, last);
        EXPECT_EQ(GUIManagerInGame::instance->stateGame,
                  c.wonOnKills ? State::SUCCESS : State::GAME);
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << Lines(log);
    }
}

// Every spawn point of the scene's waves, every start and every level object a mission walks to
// lies on the walkable mesh at its terrace's height, and a path leads from the foot to each, over
// the ramps and through the cut to the tunnel mouth.
TEST_F(PathwaySceneTest, TheTerracesAreOneClimbHoldingEverySpawnPoint) {
    Begin(M::k_PathwayToTunnel_Part1);
    ASSERT_TRUE(Engine::Boot("GamePlay6"));
    Engine::Step();
    ASSERT_TRUE(NavMesh::HasMesh());
    const M missions[] = {M::k_PathwayToTunnel_Part1,  M::k_PathwayToTunnel_Part2,
                          M::k_PathwayBackwards_Part1, M::k_PathwayBackwards_Part2,
                          M::k_PathwayRescue_Hostage,  M::k_PathwayDocuments,
                          M::k_PathwayBlockage};
    // Named points on the ground: (what, position).
    std::vector<std::pair<std::string, Vector3>> points;
    for (M mission : missions)
        for (const PlistValue& wave : Waves(mission))
            for (const PlistValue& entry : wave.array())
                for (const Vector3& spot : Spots(entry))
                    points.emplace_back(GameState::NameOf(mission) + " spawn", spot);
    const size_t spawns = points.size();
    EXPECT_GT(spawns, 80u);
    for (const char* name :
         {"playerStartPos", "playerStartPos3", "playerStartPB1", "playerStartPB2", "Hostage 0-0",
          "HostageGoal", "Package 0", "Extraction", "LandMine 0", "LandMine 4"}) {
        auto obj = GameObject::Find(name);
        if (!obj)  // hidden outside their missions
            for (auto& o : FindObjectsOfType<Transform>(true))
                if (o->name() == name) obj = o->gameObject();
        ASSERT_TRUE(obj) << name;
        Vector3 at = obj->transform()->position();
        if (std::string(name).starts_with("playerStart")) at.y -= 1.1f;  // the body's centre
        points.emplace_back(name, at);
    }
    NavMeshHit foot;
    ASSERT_TRUE(NavMesh::SamplePosition({-34, 0, 1}, foot, 1.0f, NavMesh::AllAreas));
    for (const auto& [what, at] : points) {
        SCOPED_TRACE(what + " at " + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
                     std::to_string(at.z));
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(at, hit, 1.0f, NavMesh::AllAreas));
        EXPECT_NEAR(hit.position.y, at.y, 0.6);
        NavMeshPath path;
        NavMesh::CalculatePath(foot.position, hit.position, NavMesh::AllAreas, path);
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    }
}

}  // namespace
