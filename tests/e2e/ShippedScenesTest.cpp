// The shipped game data as a whole: every prefab loads, and every scene loads and runs its first
// seconds, without an error line. A mission scene runs once for each mission played in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/e2e/SceneChecks.h"

namespace {

namespace fs = std::filesystem;

// Resource names (folder/name, no extension) of the JSON documents below a shipped folder.
std::vector<std::string> Shipped(const std::string& folder) {
    std::vector<std::string> names;
    const fs::path           root = fs::path(GAME_RESOURCES_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root / folder))
        if (entry.path().extension() == ".json")
            names.push_back(fs::relative(entry.path(), root).replace_extension().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Errors(const LogCapture& log) {
    std::string text;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error) text += "  " + line.text + "\n";
    return text;
}

class ShippedScenesTest : public ShippedResourcesTest {};

TEST_F(ShippedScenesTest, EveryPrefabLoadsWithoutAnErrorLine) {
    const auto prefabs = Shipped("Prefabs");
    ASSERT_FALSE(prefabs.empty());
    for (const std::string& name : prefabs) {
        LogCapture log;
        EXPECT_TRUE(Prefabs::Load(name)) << name;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << name << ":\n" << Errors(log);
    }
}

TEST_F(ShippedScenesTest, EverySceneLoadsAndRunsWithoutAnErrorLine) {
    size_t plays = 0;
    for (const std::string& file : Shipped("Scenes")) {
        const std::string scene = fs::path(file).filename().string();
        // The missions played in the scene; any other scene runs as in mission 1.
        std::vector<int> missions;
        for (int m = 1; m <= 40; ++m)
            if (GameState::GetInstance().SceneName(m) == scene) missions.push_back(m);
        if (missions.empty()) missions.push_back(1);
        for (int mission : missions) {
            SCOPED_TRACE(scene + " in mission " + std::to_string(mission));
            StartMission(mission);
            LogCapture log;
            ASSERT_TRUE(Engine::Boot(scene));
            Engine::RunFor(2.5f);  // the splash moves on at 3 s
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << Errors(log);
            ++plays;
        }
    }
    EXPECT_GE(plays, 9u) << "the boot, menu and intro scenes and GamePlay1's four missions";
}

}  // namespace
