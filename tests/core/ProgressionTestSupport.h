#pragma once
// The progression tests: a clean engine with in-memory preferences and the shipped resources,
// statistics managers made in code, and a temporary resource folder for the tests that need
// their own scenes or tables.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/core/EngineFixture.h"

class ProgressionTest : public ShippedResourcesTest {
  protected:
    void SetUp() override {
        ShippedResourcesTest::SetUp();
        Engine::SetFrameTime(0.02f);  // one physics step a frame
    }
    void TearDown() override {
        ShippedResourcesTest::TearDown();
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }

    static GameState& gs() { return GameState::GetInstance(); }

    // A statistics manager on a new object: woken (seeded) at once, started on the next frame.
    static Ref<GameStatisticsManager> MakeManager(const char* name = "Managers") {
        Ref<GameObject> go = GameObject::Create(name);
        return go->AddComponent<GameStatisticsManager>();
    }

    // Switches to a temporary resource folder; files are written with their extension.
    void UseOwnResources() {
        root_ = std::filesystem::temp_directory_path() /
                ("progression-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* folder : {"Plists", "Scenes", "Prefabs", "Audio"})
            std::filesystem::create_directories(root_ / folder);
        Resources::SetRoot(root_);
    }
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(root_ / file, std::ios::binary) << text;
        Resources::ClearCache();
    }
    // Copies a shipped resource file into the temporary folder.
    void CopyShipped(const std::string& file) {
        std::ifstream     in(std::filesystem::path(GAME_RESOURCES_DIR) / file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Write(file, text.str());
    }

    std::filesystem::path root_;
};
