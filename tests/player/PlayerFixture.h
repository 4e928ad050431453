#pragma once
// A mission scene built in code around the shipped player rig: the statistics manager, a begun
// mission controller, a wide floor, the in-mission canvas (optional) and the rig. The clock runs
// at 1/60 s frames unless a case sets another.

#include <gtest/gtest.h>

#include <string>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUI_Controller.h"
#include "mission/GameController.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "tests/engine/core/EngineFixture.h"

using Mission = GameState::AllMissions;

class PlayerTest : public EngineTest {
  protected:
    struct Options {
        Mission mission = Mission::k_JungleDay_Easy;
        bool    canvas  = true;
        bool    begun   = true;
    };

    void Build() { Build(Options{}); }
    void Build(const Options& o) {
        GameState::GetInstance().currentMission = o.mission;
        PlayerPrefs::SetInt("soundfx", 1);
        stats      = GameObject::Create("Managers")->AddComponent<GameStatisticsManager>();
        controller = GameObject::Create("GameController")->AddComponent<GameController>();
        controller->missionBegun = o.begun;
        floor                    = GameObject::Create("Floor");
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->size = Vector3(400, 1, 400);
        if (o.canvas) {
            canvas  = Instantiate(Prefabs::Load("InMissionCanvas"));
            screens = GUIManagerInGame::instance;
        }
        rig = Instantiate(Prefabs::Load("PlayerRig"));
        ASSERT_TRUE(rig) << "the rig prefab loads";
        playerObj = GameObject::Find("Player");
        ASSERT_TRUE(playerObj);
        player = playerObj->GetComponent<FPSPlayer>();
        walker = playerObj->GetComponent<FPSRigidBodyWalker>();
        input  = playerObj->GetComponent<InputControl>();
        Engine::Step();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step();
    }
    static void RunFor(float seconds) {
        Frames(static_cast<int>(seconds / Engine::FrameTime() + 0.5f));
    }
    // Frames until the game clock has advanced by `seconds`.
    static void RunGameTime(float seconds) {
        const float until = Time::time() + seconds;
        while (Time::time() < until) Engine::Step();
    }
    // A loaded gun in the holder's first slot, in hand, in place of the rig's weapons (an empty
    // one would start reloading).
    Ref<WeaponBehavior> GiveWeapon() {
        auto holder = playerObj->GetComponentInChildren<PlayerWeapons>(true);
        auto gun    = GameObject::Create("Gun");
        gun->transform()->SetParent(holder->transform(), false);
        auto weapon         = gun->AddComponent<WeaponBehavior>();
        weapon->bulletsLeft = weapon->bulletsPerClip;
        for (const auto& slot : holder->weaponOrder)  // the rig's own weapons step aside
            if (slot) slot->SetActive(false);
        holder->weaponOrder                    = {gun};
        holder->currentWeapon                  = 0;
        holder->CurrentWeaponBehaviorComponent = weapon;
        player->WeaponBehaviorComponent        = weapon;
        return weapon;
    }
    // Lets the rig land and the first-second effects pass.
    void Settle() { RunFor(1.5f); }

    static void Restart() {
        Engine::Reset();
        PlayerPrefs::UseMemory();
        GUIManagerInGame::missionfailed = false;
    }

    TempResources              files_{GAME_RESOURCES_DIR, {"Scenes"}};
    Ref<GameStatisticsManager> stats;
    Ref<GameController>        controller;
    Ref<GameObject>            floor, canvas, rig, playerObj;
    Ref<GUIManagerInGame>      screens;
    Ref<FPSPlayer>             player;
    Ref<FPSRigidBodyWalker>    walker;
    Ref<InputControl>          input;
};
