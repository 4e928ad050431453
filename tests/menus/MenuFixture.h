#pragma once
// The shipped main-menu scene, loaded as the game loads it, over the shipped resources with a
// scene folder of the test's own: the shipped boot and menu scenes are copied in, beside empty
// intro scenes, so the menu's scene loads are accepted and can be read back before the frame
// ends. The persistent managers come from their shipped template, kept across the load.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "core/MissionDetails.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/GUIManager.h"
#include "menus/LevelManager.h"
#include "menus/MissionScrollerMultiple.h"
#include "menus/ShopManagerNew.h"
#include "menus/Tutorial.h"
#include "tests/engine/core/EngineFixture.h"

class MenuTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* scene : {"Menu 1", "SplashScene"}) {
            const auto text = ReadShipped(std::string("Scenes/") + scene + ".json");
            ASSERT_FALSE(text.empty()) << scene << " is shipped";
            files_.Write(std::string("Scenes/") + scene, text);
        }
        for (const char* scene : {"MissionIntro", "GameIntro"})
            files_.Write(std::string("Scenes/") + scene, R"({"objects": []})");
    }

    // The persistent managers (statistics first-run seeding included), then the menu scene and
    // its first frame. Preferences set before this are what the menu reads.
    void OpenMenu() {
        if (!GameStatisticsManager::instance) {
            Ref<GameObject> managers = Instantiate(Prefabs::Load("PersistentManagers"));
            DontDestroyOnLoad(managers);
        }
        ASSERT_TRUE(Engine::Boot("Menu 1"));
        gui    = GUIManager::instance;
        levels = LevelManager::instance;
        ASSERT_TRUE(gui && levels) << "the menu scene carries both managers";
        tutorial = gui->GetComponent<Tutorial>();
        shop     = gui->GetComponent<ShopManagerNew>();
        Engine::Step();
        rows = levels->missionScrollerMultiple;
    }

    // A fresh engine and store between the cases of a table.
    static void Restart() {
        Engine::Reset();
        PlayerPrefs::UseMemory();
    }

    // Frames of 1/60 s for that many seconds.
    static void RunFor(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) Engine::Step();
    }

    static void SetStars(int stars) {  // all on mission 1, in the current mode
        PlayerPrefs::SetInt("rewards" + GameState::GetInstance().currentGameMode + "1", stars);
    }

    static bool Shown(const Ref<GameObject>& obj) { return obj && obj->activeSelf(); }

    Ref<MissionScrollItem> Row(int chapter, int row) const {
        return rows->scrollItems.at(static_cast<size_t>(chapter)).at(static_cast<size_t>(row));
    }

    static std::string ReadShipped(const std::string& file) {
        std::ifstream in(std::string(GAME_RESOURCES_DIR) + "/" + file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempResources                files_{GAME_RESOURCES_DIR, {"Scenes"}};
    Ref<GUIManager>              gui;
    Ref<LevelManager>            levels;
    Ref<MissionScrollerMultiple> rows;
    Ref<Tutorial>                tutorial;  // on the menu manager's object
    Ref<ShopManagerNew>          shop;      // likewise
};
