// Every scene the game loads by name is shipped under resources/Scenes: the start and menu
// scenes, the intro and end scenes, the training range and each mission's scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// The names the code loads: literals at its scene loads (the program's first scene, the splash,
// menu, intros, training and end scenes) and the mission table's scenes, which the menu, the
// mission intro, the loading screen and the end screens' retry load.
const std::vector<std::string> kLoadedScenes = {
    "SplashScene",  "Menu 1",    "GameIntro", "MissionIntro", "Tutorial",
    "GameComplete", "GamePlay1", "GamePlay2", "GamePlay3",    "GamePlay4",
    "GamePlay5",    "GamePlay6", "GamePlay7", "GamePlay8"};

bool Shipped(const std::string& scene) {
    return fs::is_regular_file(fs::path(GAME_RESOURCES_DIR) / "Scenes" / (scene + ".json"));
}

class SceneNamesTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneNamesTest, IsShipped) {
    const std::string& scene = GetParam();
    EXPECT_TRUE(Shipped(scene)) << "resources/Scenes/" << scene << ".json";
}

INSTANTIATE_TEST_SUITE_P(Loaded, SceneNamesTest, ::testing::ValuesIn(kLoadedScenes),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

class MissionSceneNamesTest : public EngineTest {};

// The mission table names no scene beyond the list above, so each of its scenes is checked.
TEST_F(MissionSceneNamesTest, EveryMissionsSceneIsOneOfTheLoadedScenes) {
    const auto& game = GameState::GetInstance();
    for (int mission = 1; mission <= 40; ++mission) {
        const std::string scene = game.SceneName(mission);
        EXPECT_NE(std::find(kLoadedScenes.begin(), kLoadedScenes.end(), scene), kLoadedScenes.end())
            << "mission " << mission << " plays in '" << scene << "'";
    }
}

}  // namespace
