// A mission scene loaded from a document: every scene singleton has its instance once the scene
// has woken, and the controller's start finds them whatever their place in the document.

#include "core/GameState.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "hud/GUIManagerInGame.h"
#include "mission/BombManager.h"
#include "mission/GameController.h"
#include "mission/HostageManager.h"
#include "mission/LevelSoundManager.h"
#include "mission/ObjectivesManager.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using Mission = GameState::AllMissions;

// Both tests write a scene document under Scenes/ through files_ and boot it by its bare name, so
// Engine::Boot("GamePlay") loads what was written as "Scenes/GamePlay".
class MissionStartUpTest : public EngineTest {
  protected:
    TempResources files_{GAME_RESOURCES_DIR, {"Scenes"}};
};

// The refs 10 and 11 are the ids of Player and PlayerUpper in kSingletons. With the controller
// first in the document they point forward, to objects listed after it.
const char* kController =
    R"({"name": "GameController", "components": [{"type": "GameController",
        "fields": {"player": {"ref": 10}, "playerupper": {"ref": 11}}}]})";
const char* kSingletons[] = {
    R"({"id": 10, "name": "Player", "tag": "Player", "components": [{"type": "FPSPlayer"}]})",
    R"({"id": 11, "name": "PlayerUpper"})",
    R"({"name": "Objectives", "components": [{"type": "ObjectivesManager"}]})",
    R"({"name": "Bombs", "components": [{"type": "BombManager"}]})",
    R"({"name": "Hostages", "components": [{"type": "HostageManager"}]})",
    R"({"name": "LevelSound", "components": [{"type": "LevelSoundManager"}]})",
    R"({"name": "Screens", "components": [{"type": "GUIManagerInGame"}]})",
};

// Joins the same objects in either order; only the controller's place changes. With the controller
// first, the text is never empty in the loop, so each singleton gets a leading comma. Otherwise
// the first singleton goes in without one and the controller is appended last.
std::string Document(bool controllerFirst) {
    std::string objects = controllerFirst ? kController : "";
    for (const char* o : kSingletons) objects += std::string(objects.empty() ? "" : ", ") + o;
    if (!controllerFirst) objects += std::string(", ") + kController;
    return R"({"objects": [)" + objects + "]}";
}

// One wave of enemies in the shape the configuration holds: an array with one dictionary per
// enemy, keyed by "difficulty".
PlistValue Wave(std::initializer_list<const char*> names) {
    PlistValue list = PlistValue::MakeArray();
    for (const char* n : names)
        list.array().push_back(PlistValue::MakeDict({{"difficulty", PlistValue::MakeString(n)}}));
    return list;
}

// Each case boots the scene, checks the state after waking, then takes one step and checks what
// the starts did. The first two missions are run in both orders with equal expectations, so a
// start that depended on document order would show as a difference.
TEST_F(MissionStartUpTest, TheControllerFindsEverySingletonWhereverItStands) {
    const struct {
        Mission mission;
        bool    controllerFirst;
        int     bombWave, hostageWave;  // opened by the start; -1 none
    } cases[] = {{Mission::k_TunnelBombs, true, 0, -1},
                 {Mission::k_TunnelBombs, false, 0, -1},
                 {Mission::k_JungleDay_Hostages, true, -1, 0},
                 {Mission::k_JungleDay_Hostages, false, -1, 0},
                 {Mission::k_JungleDay_Easy, true, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(GameState::NameOf(c.mission) + (c.controllerFirst ? ", first" : ", last"));
        Engine::Reset();
        PlayerPrefs::UseMemory();
        auto& game          = GameState::GetInstance();
        game.currentMission = c.mission;
        // Replaces the mission's enemies in the live configuration, so the counts below follow
        // from these two waves and not from the shipped level. This has to happen before the boot
        // and the step, because the step is what counts them.
        game.allGamesConfiguration.Find(GameState::NameOf(c.mission))
            ->Set("Terrorists", PlistValue::MakeArray({Wave({"Gunner1", "Sniper1", "Normal1"}),
                                                       Wave({"Suicide1", "Bazooka1"})}));
        files_.Write("Scenes/GamePlay", Document(c.controllerFirst));
        // The checks below dereference the instances, so a failed boot has to stop here. An ASSERT
        // leaves the whole test, so the remaining cases are not run either.
        ASSERT_TRUE(Engine::Boot("GamePlay"));

        // Woken: every instance is there before anything starts.
        ASSERT_TRUE(GameController::instance);
        ASSERT_TRUE(ObjectivesManager::instance);
        ASSERT_TRUE(BombManager::instance);
        ASSERT_TRUE(HostageManager::instance);
        ASSERT_TRUE(LevelSoundManager::instance);
        ASSERT_TRUE(GUIManagerInGame::instance);
        // No spawn and no open wave yet, which shows that the values checked after the step come
        // from the starts and not from waking.
        EXPECT_FALSE(GameController::instance->startEnemySpawn);
        EXPECT_EQ(BombManager::instance->currentWave, -1);

        Engine::Step();
        auto objectives = ObjectivesManager::instance;
        // Three enemies in the first wave and two in the second make 5. Normal1 counts only toward
        // this total; the other four each raise one of the counters below.
        EXPECT_EQ(GameController::enemiesShouldDie, 5);
        EXPECT_EQ(objectives->gunners, 1);
        EXPECT_EQ(objectives->snipers, 1);
        EXPECT_EQ(objectives->suicdeBombers, 1);
        EXPECT_EQ(objectives->bazookas, 1);
        // Each manager opens wave 0 in its own mission and stays at -1 in the other's; in
        // k_JungleDay_Easy both stay at -1.
        EXPECT_EQ(BombManager::instance->currentWave, c.bombWave);
        EXPECT_EQ(HostageManager::instance->currentWave, c.hostageWave);
        EXPECT_TRUE(GameController::instance->startEnemySpawn);
        // The screens' first frame saw the kills needed: no success has started.
        EXPECT_TRUE(GUIManagerInGame::instance->calledOnce);
    }
}

// The scene sets the three objectives with their labels and tick boxes.
TEST_F(MissionStartUpTest, TheObjectivesComeFromTheScene) {
    GameState::GetInstance().currentMission = Mission::k_JungleDay_Easy;
    // The three entries differ on purpose: the first has a label and a tick box, the second has
    // neither, and the third has a label and is already complete. The refs name ids that come
    // later in the document.
    files_.Write("Scenes/GamePlay", R"({"objects": [
        {"name": "Objectives", "components": [{"type": "ObjectivesManager", "fields": {
            "missionObjectives": [
                {"objective": "First", "inMapObjective": {"ref": 1}, "inMapComplete": {"ref": 2}},
                {"objective": "Second"},
                {"objective": "Third", "inMapObjective": {"ref": 3}, "isComplete": true}]}}]},
        {"id": 1, "name": "Label0", "components": [{"type": "Text"}]},
        {"id": 2, "name": "Tick0", "components": [{"type": "Toggle"}]},
        {"id": 3, "name": "Label2", "components": [{"type": "Text"}]}]})");
    // Capturing starts before the boot, so errors logged while the scene loads are counted,
    // including any raised by the entry without refs.
    LogCapture log;
    ASSERT_TRUE(Engine::Boot("GamePlay"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    Engine::Step();
    auto objectives = ObjectivesManager::instance;
    ASSERT_EQ(objectives->missionObjectives.size(), 2u);  // mission 1 keeps the first and third
    const auto& game = GameState::GetInstance();
    // The first label shows the mission's localized text and not the scene's "First", while the
    // third keeps the scene's own text.
    EXPECT_EQ(GameObject::Find("Label0")->GetComponent<Text>()->text,
              game.GetLocalizedString("Eliminate all threats and clear the area."));
    EXPECT_EQ(GameObject::Find("Label2")->GetComponent<Text>()->text, "Third");
    EXPECT_FALSE(GameObject::Find("Tick0")->GetComponent<Toggle>()->isOn());
    // With the second entry dropped, the scene's third objective has moved from index 2 to index 1
    // and has kept its completed state.
    EXPECT_TRUE(objectives->missionObjectives[1].isComplete);
}

}  // namespace
