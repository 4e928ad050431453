#pragma once
// A mission scene built in code around the shipped in-mission canvas prefab: the statistics
// manager, the mission controller, the player, the objectives and the canvas with its screen
// controller. Resources are the shipped ones, beside empty scene documents of the test's own so
// that the screens' scene loads are accepted (and can be read back before the frame ends).

#include <gtest/gtest.h>

#include <string>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "hud/GUIManagerInGame.h"
#include "mission/GameController.h"
#include "mission/ObjectivesManager.h"
#include "player/FPSController.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "tests/engine/core/EngineFixture.h"

using Mission = GameState::AllMissions;
using Screen  = GUIManagerInGame::GamePlayState;

class MissionScreenTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* scene :
             {"Menu 1", "MissionIntro", "GameComplete", "GamePlay1", "GamePlay2", "GamePlay3",
              "GamePlay4", "GamePlay5", "GamePlay6", "GamePlay7", "GamePlay8"})
            files_.Write(std::string("Scenes/") + scene, R"({"objects": []})");
    }

    // Builds the mission scene for a mission needing `kills`, begun, and runs its first frame.
    void StartMission(Mission mission, int kills = 5, bool begun = true) {
        auto& game          = GameState::GetInstance();
        game.currentMission = mission;
        PlayerPrefs::SetInt("currentLevel", static_cast<int>(mission));
        PlayerPrefs::SetInt("soundfx", 1);
        stats = GameObject::Create("Managers")->AddComponent<GameStatisticsManager>();

        auto controllerObj               = GameObject::Create("GameController");
        controller                       = controllerObj->AddComponent<GameController>();
        controller->missionBegun         = begun;
        GameController::enemiesShouldDie = kills;

        auto playerObj = GameObject::Create("Player");
        playerObj->tag = "Player";
        player         = playerObj->AddComponent<FPSPlayer>();
        playerObj->AddComponent<InputControl>();
        look                = playerObj->AddComponent<FPSController>();
        controller->player1 = playerObj;

        canvas  = Instantiate(Prefabs::Load("InMissionCanvas"));
        screens = GUIManagerInGame::instance;
        ASSERT_TRUE(screens) << "the canvas prefab carries the screen controller";

        objectives = GameObject::Create("Objectives")->AddComponent<ObjectivesManager>();
        objectives->missionObjectives.resize(3);
        for (int i = 0; i < 3; ++i)
            objectives->missionObjectives[i].objective = "Objective " + std::to_string(i);
        // The controller and the objectives only hold state here: their own start (placement,
        // waves, begin, trimming) is the mission tests' concern.
        controller->SetEnabled(false);
        objectives->SetEnabled(false);
        Engine::Step();
    }

    // Frames of 1/60 s for that many seconds of the frame clock (game time stops while frozen).
    static void RunFor(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) Engine::Step();
    }

    // A fresh engine and store between the cases of a table.
    static void Restart() {
        Engine::Reset();
        PlayerPrefs::UseMemory();
    }

    TempResources              files_{GAME_RESOURCES_DIR, {"Scenes"}};
    Ref<GameStatisticsManager> stats;
    Ref<GameController>        controller;
    Ref<FPSPlayer>             player;
    Ref<FPSController>         look;
    Ref<GameObject>            canvas;
    Ref<GUIManagerInGame>      screens;
    Ref<ObjectivesManager>     objectives;
};
