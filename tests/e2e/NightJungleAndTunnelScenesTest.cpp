// The jungle by night ("GamePlay4") and the tunnel ("GamePlay5") give each of their missions what
// it looks up: the scene boots in the mission, its begin runs, no warning or error is logged, and
// the objects the mission's steps reach later are in place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/nav/Navigation.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "hud/GUI_Controller.h"
#include "mission/BeforeAfterSystem.h"
#include "mission/BombManager.h"
#include "mission/Checkpoint.h"
#include "mission/GameController.h"
#include "mission/HostageManager.h"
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
         {"StartCam2"}},
        {"GamePlay4",
         M::k_JungleNight_Sniper,
         {},
         {6},
         false,
         false,
         Waves::None,
         {"StartCam", "Target1"},
         false},
        {"GamePlay4",
         M::k_JungleNight_Getaway,
         {"LandMine 0", "LandMine 4"},
         {2},
         false,
         false,
         Waves::None,
         {"JeepPrefabGetAway"}},
        {"GamePlay4", M::k_JungleNightStealth_Legendary, {"WayPoint10_1"}, {}},
        {"GamePlay4", M::k_JungleNight_Endless, {"CampCover30", "BridgeCover330"}, {}},
        {"GamePlay5",
         M::k_TunnelBombs,
         {"Bomb 0-0", "Bomb 0-1"},
         {},
         false,
         false,
         Waves::Bombs,
         {"StartCam"}},
        {"GamePlay5", M::k_TunnelDark, {}, {}, true},
        {"GamePlay5",
         M::k_TunnelHostages_Legendary,
         {"Hostage 0-0"},
         {},
         true,
         false,
         Waves::Hostages},
        {"GamePlay5", M::k_TunnelCollection, {"Package 0", "Package 4"}, {}, true},
        {"GamePlay5", M::k_TunnelDestruction, {"Target 0", "Target 4"}, {}, true, true},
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
        Engine::Reset();
        PlayerPrefs::UseMemory();
        PlayerPrefs::SetInt("currentLevel", mission);
        auto& game          = GameState::GetInstance();
        game.currentMission = c.mission;
        game.isInTutorial   = false;
        ASSERT_EQ(game.SceneName(mission), c.scene);
        LogCapture log;
        ASSERT_TRUE(Engine::Boot(c.scene));
        // The rig is assembled at 1 s, the render settings come at 0.25 s; the dark tunnel's
        // power is cut at 6 s.
        Engine::RunFor(c.mission == M::k_TunnelDark ? 7.f : 3.f);

        for (const auto& line : log.Lines())
            if (line.level >= LogLevel::Warning && !Pending(c, line.text))
                ADD_FAILURE() << line.text;
        auto controller = GameController::instance;
        ASSERT_TRUE(controller);
        EXPECT_TRUE(controller->missionBegun || !c.pending.empty());
        EXPECT_TRUE(FindObjectOfType<GUI_Controllerr>());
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
            const Vector3 start = controller->player->transform()->position();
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

}  // namespace
