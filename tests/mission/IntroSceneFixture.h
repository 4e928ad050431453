#pragma once
// The shipped intro scenes ("MissionIntro", "GameIntro", "GameComplete") in a scene folder of the
// test's own, beside empty documents for the scenes they lead to, so that a load they request is
// accepted and can be read back.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/core/EngineFixture.h"

class IntroSceneTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* scene : {"MissionIntro", "GameIntro", "GameComplete"}) {
            std::ifstream     in(std::string(GAME_RESOURCES_DIR) + "/Scenes/" + scene + ".json");
            std::stringstream text;
            text << in.rdbuf();
            ASSERT_FALSE(text.str().empty()) << scene << " is shipped";
            files_.Write(std::string("Scenes/") + scene, text.str());
        }
        for (const char* scene : {"Menu 1", "SplashScene", "GamePlay1", "GamePlay2", "GamePlay3",
                                  "GamePlay4", "GamePlay5", "GamePlay6", "GamePlay7", "GamePlay8"})
            files_.Write(std::string("Scenes/") + scene, R"({"objects": []})");
    }

    // Loads a scene and runs its first frame (its components start).
    static void Open(const std::string& scene) {
        SceneManager::LoadScene(scene);
        Engine::Step();
        ASSERT_EQ(SceneManager::GetActiveScene().name(), scene);
        Engine::Step();
    }

    static std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }

    // Frames of 1/60 s for that many seconds.
    static void RunFor(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) Engine::Step();
    }

    static void Restart() {
        Engine::Reset();
        PlayerPrefs::UseMemory();
    }

    template <class T>
    static Ref<T> Find(const char* object) {
        auto obj = GameObject::Find(object);
        return obj ? obj->GetComponent<T>() : Ref<T>();
    }

    TempResources files_{GAME_RESOURCES_DIR, {"Scenes"}};
};
