// The two sea-port scenes, once per mission played in them: the scene loads, the mission begins
// without a warning or an error line, the player stands at the mission's start point, the first
// wave is out, and the objects the mission looks up are in the scene and switched on.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "enemies/CoverParent.h"
#include "enemies/CoverPointsManager.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "hud/GUI_Controller.h"
#include "mission/BreakableObject.h"
#include "mission/GameController.h"
#include "mission/WeaponRepository.h"
#include "mission/WeaponRepositoryManager.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "tests/e2e/SceneChecks.h"

namespace {

using M = GameState::AllMissions;

struct SceneCase {
    M                        mission;
    const char*              scene;
    const char*              start;    // the start object the player stands on
    std::vector<const char*> objects;  // active objects the mission finds by name
    std::vector<const char*> tags;     // tags the mission finds an active object by
    // What the scene still waits for: objects that are not there yet (the mission runs without
    // them and only they go unchecked), or a start camera or ride without which it never begins.
    const char* pendingObjects = nullptr;
    bool        pendingBegin   = false;
    // Every spawn point of the mission's waves has a way on foot to the player's start; not so
    // where the player holds a watchtower.
    bool reachable = true;
};

// The start objects live below "PlayerStarts"; the list field's points are numbered from 0.
const SceneCase kCases[] = {
    {M::k_SeaPortFirst,
     "GamePlay7",
     "playerStartPos",
     {"StartCam", "WeaponShipments", "WeaponShipment1"},
     {}},
    {M::k_SeaPortSecond, "GamePlay7", "playerStartPosDark", {}, {}},
    {M::k_SeaPortCollection, "GamePlay7", "playerStartPos3", {}, {}},
    {M::k_SeaPortSniper,
     "GamePlay7",
     "playerStartPos4",
     {"StartCam2"},
     {"Target1"},
     nullptr,
     false,
     false},
    {M::k_SeaPortEnemySnipers, "GamePlay7", "playerStartPos5Plus0", {"StartCam3"}, {}},
    {M::k_SeaPortSniper2, "GamePlay7", "playerStartPos5Plus1", {}, {}, nullptr, false, false},
    {M::k_SeaPortEnemyBazookas, "GamePlay7", "playerStartPos5Plus2", {"StartCam4"}, {}},
    {M::k_SeaPort_Endless, "GamePlay7", "playerStartPos3", {}, {}},
    {M::k_SeaPortNight_CarGunners, "GamePlay8", "playerStartPos4", {"CarSpawnerManager"}, {}},
    {M::k_SeaPortNight_CarProtect,
     "GamePlay8",
     "playerStartPos",
     {"FriendlyVehicle"},
     {"Car", "Target1"}},
    {M::k_SeaPortNight_Flares, "GamePlay8", "playerStartPosDark", {"FlareSpawner1"}, {}},
    {M::k_SeaPortNight_Thunder, "GamePlay8", "playerStartPos3", {"Lightning", "Rain"}, {}},
    {M::k_SeaPortNight_Escape, "GamePlay8", "playerStartPos5Plus0", {"VehicleEscape"}, {"Car"}},
    {M::k_SeaPortNight_Endless, "GamePlay8", "playerStartPos", {}, {}},
};

// The night scene's mission groups: each is on in its own mission only.
const struct {
    M           mission;
    const char* group;
} kNightGroups[] = {
    {M::k_SeaPortNight_CarGunners, "CarGunnersObjects"},
    {M::k_SeaPortNight_CarProtect, "CarProtectObjects"},
    {M::k_SeaPortNight_Flares, "FlaresObjects"},
    {M::k_SeaPortNight_Thunder, "ThunderObjects"},
    {M::k_SeaPortNight_Escape, "EscapeObjects"},
};

void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << GameState::NameOf(c.mission) << " in " << c.scene;
}

constexpr float kSectorReach = 25;  // m from a sector's corner (spawn radii are 10 to 16 m)

std::string Lines(const LogCapture& log) {
    std::string text;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Warning || line.level == LogLevel::Error)
            text += "  " + line.text + "\n";
    return text;
}

class SeaPortScenesTest : public ShippedResourcesTest,
                          public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SeaPortScenesTest, TheMissionBeginsWithEverythingItLooksUp) {
    const SceneCase& c = GetParam();
    if (c.pendingBegin) GTEST_SKIP() << "waits for " << c.pendingObjects;
    StartMission(c.mission);
    ASSERT_EQ(GameState::GetInstance().SceneName(static_cast<int>(c.mission)), c.scene);
    LogCapture log;
    ASSERT_TRUE(Engine::Boot(c.scene));
    // Placed before the first frame; in mission 34 the alarm brings the docks' fire soon after.
    Engine::RunFor(0.5f);
    Ref<GameObject> start  = GameObject::Find(std::string("PlayerStarts/") + c.start);
    Ref<GameObject> player = GameObject::FindWithTag("Player");
    ASSERT_TRUE(start && player);
    const Vector3 at = start->transform()->position(), stands = player->transform()->position();
    EXPECT_NEAR(stands.x, at.x, 0.5f);
    EXPECT_NEAR(stands.z, at.z, 0.5f);
    EXPECT_NEAR(stands.y, at.y, 1.5f) << "the player fell from or through the start point";

    Engine::RunFor(2);
    // A mission with a start camera begins when its intro ends (4 s, then 1 s of fade).
    if (GameController::instance && GameController::instance->startCam) Engine::RunFor(4);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << Lines(log);

    auto controller = GameController::instance;
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->missionBegun);
    EXPECT_TRUE(controller->startEnemySpawn);
    EXPECT_FALSE(GameObject::FindGameObjectsWithTag("Flesh").empty()) << "no enemy is out";
    EXPECT_TRUE(FindObjectOfType<GUI_Controllerr>());
    ASSERT_TRUE(CoverPointsManager::instance);
    const auto& covers = CoverPointsManager::instance->coverPoints;
    EXPECT_FALSE(covers.empty());
    for (size_t i = 0; i < controller->EnableWithWaveNumber.size(); ++i)
        EXPECT_TRUE(controller->EnableWithWaveNumber[i]) << "EnableWithWaveNumber " << i;

    // Endless sectors: each corner has cover within reach of its spawn points.
    EXPECT_EQ(controller->isEndless, !controller->endlessData.empty());
    for (const auto& sector : controller->endlessData) {
        int near = 0;
        for (const auto& cover : covers)
            if (cover &&
                glm::distance(cover->transform()->position(), sector.cornerPosition) < kSectorReach)
                ++near;
        EXPECT_GE(near, 3) << "cover by the sector at " << sector.cornerPosition.x << ", "
                           << sector.cornerPosition.z;
    }

    if (c.reachable) {
        const Vector3 home = controller->player->transform()->position();
        PlistValue waves = controller->isEndless ? PlistValue::MakeArray() : controller->enemyWaves;
        for (const auto& sector : controller->endlessData)
            for (const PlistValue& wave : sector.randomWaves.array()) waves.array().push_back(wave);
        const std::vector<Vector3> points = SpawnPoints(waves, "Sniper");
        EXPECT_FALSE(points.empty());
        for (const Vector3& p : points)
            EXPECT_TRUE(Walkable(p, home)) << "no way from " << p.x << ", " << p.y << ", " << p.z;
    }

    if (c.pendingObjects) {
        std::cout << "[ NOTE     ] " << GameState::NameOf(c.mission) << " waits for "
                  << c.pendingObjects << "\n";
        return;
    }
    for (const char* name : c.objects) EXPECT_TRUE(GameObject::Find(name)) << name;
    if (std::string(c.scene) == "GamePlay8") {
        for (const auto& night : kNightGroups) {
            EXPECT_EQ(static_cast<bool>(GameObject::Find(night.group)), night.mission == c.mission)
                << night.group;
        }
    }
    for (const char* tag : c.tags) EXPECT_TRUE(GameObject::FindWithTag(tag)) << tag;
}

INSTANTIATE_TEST_SUITE_P(Missions, SeaPortScenesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             return std::string(GameState::NameOf(info.param.mission)).substr(2);
                         });

// The missions held from a watchtower: the rifle the mission gives reaches every soldier its waves
// bring, and the tower sees him. Snipers and soldiers who come for the player are in reach where
// they appear; soldiers who come for a target are somewhere on their walk to it before they are
// near enough to fire at it whatever shooting range they drew.
struct TowerCase {
    M           mission;
    const char* target;     // the tag of what the soldiers come for; none: the player
    float       shootFrom;  // m from the target, the near end of the soldiers' shooting range
};
const TowerCase kTowerCases[] = {
    {M::k_SeaPortSniper, "Target1", 35},
    {M::k_SeaPortSniper2, nullptr, 0},
};

constexpr float       kChest       = 1.3f;              // m above a soldier's feet
constexpr int         kLevelLayers = 1 << 0 | 1 << 19;  // the level's walls, decks and cover
constexpr const char* kEveryPost   = "-";               // no preset's name: snipers count too

// The points, 0.5 m apart, a soldier walking from `from` to `at` passes until he is `near` m from
// it; `from` alone when no target is given.
std::vector<Vector3> WalkPoints(const Vector3& from, const Vector3* at, float near) {
    if (!at) return {from};
    NavMeshPath path;
    NavMesh::CalculatePath(from, *at, NavMesh::AllAreas, path);
    std::vector<Vector3> points;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        const int     steps = std::max(1, static_cast<int>(glm::distance(a, b) / 0.5f));
        for (int k = 0; k <= steps; ++k) {
            const Vector3 p = a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps));
            if (glm::distance(p, *at) < near) return points;
            points.push_back(p);
        }
    }
    return points;
}

TEST_F(ShippedResourcesTest, EverySoldierOfATowerMissionComesWithinTheRiflesReach) {
    for (const TowerCase& c : kTowerCases) {
        SCOPED_TRACE(GameState::NameOf(c.mission));
        ASSERT_TRUE(BootMission(c.mission, "GamePlay7"));
        Engine::RunFor(1);
        auto controller = GameController::instance;
        auto weapons    = FindObjectOfType<PlayerWeapons>();
        ASSERT_TRUE(controller && weapons && weapons->mainCamTransform);
        auto rifle = weapons->Slot(weapons->currentWeapon);
        ASSERT_TRUE(rifle);
        const Vector3 eye   = weapons->mainCamTransform->position();
        const float   reach = rifle->range;
        Vector3       target{};
        if (c.target) {
            Ref<GameObject> o = GameObject::FindWithTag(c.target);
            ASSERT_TRUE(o) << c.target;
            target = o->transform()->position();
        }
        const std::vector<Vector3> spawns = SpawnPoints(controller->enemyWaves, kEveryPost);
        EXPECT_FALSE(spawns.empty());
        for (const Vector3& spawn : spawns) {
            std::string why = "no way to the target";
            bool        hit = false;
            for (const Vector3& feet :
                 WalkPoints(spawn, c.target ? &target : nullptr, c.shootFrom)) {
                const Vector3      chest = feet + Vector3(0, kChest, 0);
                const float        far   = glm::distance(eye, chest);
                RaycastHit         cover;
                std::ostringstream at;
                at << "at " << feet.x << ", " << feet.y << ", " << feet.z << ": " << far << " m";
                if (far > reach) {
                    why = at.str() + ", out of reach";
                } else if (Physics::Raycast(eye, glm::normalize(chest - eye), cover, far,
                                            kLevelLayers, QueryTriggerInteraction::Ignore)) {
                    why = at.str() + ", behind " + (cover.collider ? cover.collider->name() : "");
                } else {
                    hit = true;
                    break;
                }
            }
            EXPECT_TRUE(hit) << "the soldier from " << spawn.x << ", " << spawn.y << ", " << spawn.z
                             << " is never in reach and sight: " << why;
        }
    }
}

// Mission 28: the prop hiders take away the cover from which the crate at the warehouse door
// cannot be seen (behind walls, on the far side of platforms), and keep the rest for the fight.
TEST_F(ShippedResourcesTest, TheSnipingMissionKeepsTheCoverThatSeesTheCrate) {
    auto covers = [](M mission) {
        EXPECT_TRUE(BootMission(mission, "GamePlay7"));
        Engine::RunFor(0.5f);
        return CoverPointsManager::instance ? CoverPointsManager::instance->coverPoints.size()
                                            : size_t{0};
    };
    const size_t all = covers(M::k_SeaPortCollection), kept = covers(M::k_SeaPortSniper);
    EXPECT_LT(kept, all) << "no cover was taken away";
    EXPECT_GE(kept, all / 2) << "the crate's attackers have too little cover left";
}

// Mission 25: the shipments of the first two waves each stand where the blast of the barrel beside
// them reaches them (at the docks, in the container yard); the third, in the warehouse, is a
// grenade's. Each blast counts one shipment down.
TEST_F(ShippedResourcesTest, TheFirstShipmentsGoUpWithTheBarrelsBesideThem) {
    ASSERT_TRUE(BootMission(M::k_SeaPortFirst, "GamePlay7"));
    Engine::RunFor(6);
    auto shipments = WeaponRepositoryManager::Instance();
    ASSERT_TRUE(shipments);
    ASSERT_EQ(shipments->weaponObjects.size(), 3u);
    auto& game = GameState::GetInstance();
    EXPECT_FALSE(game.shouldFinishLevel);

    struct Blast {
        const char* charge;
        int         shown;  // the shipment the charge is beside
    };
    int left = 3;
    for (const Blast& b : {Blast{"DocksBarrel1", 0}, Blast{"YardBarrel", 1}}) {
        SCOPED_TRACE(b.charge);
        auto shipment = shipments->weaponObjects[static_cast<size_t>(b.shown)];
        ASSERT_TRUE(shipment);
        shipment->gameObject()->SetActive(true);  // what the wave advance does
        Ref<GameObject> charge = GameObject::Find(b.charge);
        ASSERT_TRUE(charge);
        auto barrel = charge->GetComponent<BreakableObject>();
        ASSERT_TRUE(barrel);
        barrel->ApplyDamage(1000);  // what a grenade's blast does to it
        Engine::RunFor(1);
        EXPECT_EQ(shipments->weaponObjectsCount, --left);
        EXPECT_FALSE(shipments->weaponObjects[static_cast<size_t>(b.shown)]);
    }
}

}  // namespace
