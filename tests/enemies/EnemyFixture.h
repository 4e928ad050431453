#pragma once
// A mission scene built in code for the soldiers: the statistics manager, a begun mission
// controller, a 120 x 120 m floor baked into the navigation mesh (top at y = 0), the in-mission
// canvas and the shipped player rig, all optional. Soldiers are copies of the shipped templates,
// configured before their first frame as the spawner does. The clock runs at 1/60 s frames.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "enemies/AutoWayPoint.h"
#include "enemies/CharacterDamage.h"
#include "enemies/EnemyAI.h"
#include "enemies/NPCAttack.h"
#include "engine/anim/Animator.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "hud/GUIManagerInGame.h"
#include "mission/GameController.h"
#include "mission/ObjectivesManager.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "tests/engine/core/EngineFixture.h"

using Mission = GameState::AllMissions;
using State   = EnemyAI::EnemyState;

// Answers the soldier's "Fire" message in place of the rifle, counting the bursts.
class FireProbe : public Behaviour {
    COMPONENT(FireProbe, Behaviour)
  public:
    int  bursts = 0;
    void Fire() { ++bursts; }
};

class EnemyTest : public EngineTest {
  protected:
    static constexpr int kSightBlocker = 10;  // layer of walls that hide a target

    struct Options {
        Mission mission = Mission::k_JungleDay_Easy;
        bool    canvas  = true;
        bool    rig     = true;
    };

    void Build() { Build(Options{}); }
    void Build(const Options& o) {
        GameState::GetInstance().currentMission = o.mission;
        GameState::GetInstance().currentWeapon  = GameState::AllGuns::AK47;
        PlayerPrefs::SetInt("soundfx", 1);
        stats      = GameObject::Create("Managers")->AddComponent<GameStatisticsManager>();
        controller = GameObject::Create("GameController")->AddComponent<GameController>();
        controller->missionBegun = true;
        Block("Floor", {0, -0.5f, 0}, {120, 1, 120}, 0);
        if (o.canvas) {
            Instantiate(Prefabs::Load("InMissionCanvas"));
            screens = GUIManagerInGame::instance;
        }
        if (o.rig) {
            ASSERT_TRUE(Instantiate(Prefabs::Load("PlayerRig"))) << "the rig prefab loads";
            playerObj = GameObject::Find("Player");
            ASSERT_TRUE(playerObj);
            player = playerObj->GetComponent<FPSPlayer>();
        }
        Engine::Step();
    }

    // A static box: walkable when level, a wall otherwise; on kSightBlocker it hides targets.
    static Ref<GameObject> Block(const std::string& name, Vector3 center, Vector3 size,
                                 int layer = kSightBlocker) {
        Ref<GameObject> box = GameObject::Create(name);
        box->layer          = layer;
        box->isStatic       = true;
        box->transform()->SetPosition(center);
        box->AddComponent<BoxCollider>()->size = size;
        return box;
    }
    static void Bake() { ASSERT_TRUE(NavMesh::BuildFromScene()) << "the floor bakes"; }
    // The mission's three objectives and the canvas's banner; the manager's own start (trimming,
    // first banners) is left out.
    static Ref<ObjectivesManager> Objectives() {
        auto obj = GameObject::Create("Objectives");
        obj->SetActive(false);
        auto manager = obj->AddComponent<ObjectivesManager>();
        manager->missionObjectives.resize(3);
        for (int i = 0; i < 3; ++i) manager->missionObjectives[i].objective = "Objective";
        manager->SetEnabled(false);
        obj->SetActive(true);
        return manager;
    }
    static std::string Banner(const Ref<ObjectivesManager>& objectives) {
        auto text = objectives->notificiationAlert
                        ? objectives->notificiationAlert->GetComponentInChildren<Text>(true)
                        : Ref<Text>();
        return text ? text->text : std::string("(no banner)");
    }

    // A copy of template `index` at `at` facing `yaw` degrees (0 looks along +z); `preset` runs
    // before its first frame, as the spawner's. No patrol unless the preset asks for one.
    static Ref<EnemyAI> Spawn(int index, Vector3 at, float yaw = 0,
                              const std::function<void(EnemyAI&)>& preset = {}) {
        Ref<GameObject> soldier = Instantiate(Prefabs::Load("Terrorist" + std::to_string(index)),
                                              at, Quat::Euler(0, yaw, 0));
        EXPECT_TRUE(soldier) << "template " << index;
        Ref<EnemyAI> brain = soldier->GetComponent<EnemyAI>();
        brain->doPatrol    = false;
        if (preset) preset(*brain);
        return brain;
    }
    // A copy of template `index` at the origin facing +z, with its sequences stopped after its
    // first frames, so a test can call its steps alone.
    static Ref<EnemyAI> Quiet(int index = 0, const std::function<void(EnemyAI&)>& preset = {}) {
        Ref<EnemyAI> brain = Spawn(index, {0, 0, 0}, 0, preset);
        Frames(2);
        brain->StopAllCoroutines();
        brain->enemyState = State::Idle;
        return brain;
    }
    // Runs until `done` or `seconds` of game time; false when it timed out.
    static bool RunUntil(const std::function<bool()>& done, float seconds) {
        const float until = Time::time() + seconds;
        while (!done()) {
            if (Time::time() > until) return false;
            Engine::Step();
        }
        return true;
    }
    // A plain target object (no health of its own) with a tag the project defines.
    static Ref<GameObject> Marker(const std::string& tag, Vector3 at) {
        Ref<GameObject> marker = GameObject::Create(tag + "Marker");
        marker->SetTag(tag);
        marker->transform()->SetPosition(at);
        return marker;
    }
    // The player's body stands on the floor with its centre at `at` (y = 1.1 for the floor).
    void PlacePlayer(Vector3 at) const {
        playerObj->transform()->SetPosition(at);
        Physics::SyncTransforms();
    }
    // A gun in the player's hand, shooting or not.
    Ref<WeaponBehavior> GunInHand(bool shooting, bool silent = false) const {
        auto holder = playerObj->GetComponentInChildren<PlayerWeapons>(true);
        auto gun    = GameObject::Create("Gun");
        gun->transform()->SetParent(holder->transform(), false);
        auto weapon                            = gun->AddComponent<WeaponBehavior>();
        weapon->shooting                       = shooting;
        weapon->silentShots                    = silent;
        holder->CurrentWeaponBehaviorComponent = weapon;
        return weapon;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step();
    }
    // Frames until the game clock has advanced by `seconds`.
    static void RunGameTime(float seconds) {
        const float until = Time::time() + seconds;
        while (Time::time() < until - 1e-4f) Engine::Step();
    }
    static int Pose(const Ref<EnemyAI>& brain) {
        return brain->GetComponent<Animator>()->GetInteger("state");
    }
    static Vector3 Pos(const Ref<EnemyAI>& brain) { return brain->transform()->position(); }
    static float   Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    static void Restart() {
        Engine::Reset();
        PlayerPrefs::UseMemory();
        GUIManagerInGame::missionfailed = false;
    }

    TempResources              files_{GAME_RESOURCES_DIR, {"Scenes"}};
    Ref<GameStatisticsManager> stats;
    Ref<GameController>        controller;
    Ref<GUIManagerInGame>      screens;
    Ref<GameObject>            playerObj;
    Ref<FPSPlayer>             player;
};
