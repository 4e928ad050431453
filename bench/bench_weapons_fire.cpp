// Cost of one frame of automatic fire: the weapon in hand casts its aim ray at a wall 20 m ahead
// and fires a shot (kick, flash, spray and the shot ray) every frame, with the frame's one fixed
// step (the HUD numbers, the gating). The first case holds the weapon alone under a camera; the
// second fires the shipped rig's primary gun under the in-mission canvas, the whole frame.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "bench/MissionFrame.h"
#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "mission/GameController.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

namespace {

constexpr float kGoalUs = 20;
constexpr float kFrame  = 0.02f;

void StartScene() {
    ResetForMission();
    Engine::SetFrameTime(kFrame);
    GameState::GetInstance().primaryWeapon = GameState::AllGuns::Mp5;
    GameObject::Create("Managers")->AddComponent<GameStatisticsManager>();
    GameObject::Create("GameController")->AddComponent<GameController>()->missionBegun = true;
    Floor(400, false);
    auto wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(Vector3(0, 1.5f, 21));
    wall->AddComponent<BoxCollider>()->size = Vector3(40, 10, 1);
}

// A player with its input flags, a camera, and the weapon under a bare holder.
Ref<WeaponBehavior> WeaponAlone() {
    auto playerObj = GameObject::Create("Player");
    playerObj->tag = "Player";
    playerObj->AddComponent<InputControl>();
    auto camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    camera->transform()->SetPosition(Vector3(0, 1.5f, 0));
    auto holder = GameObject::Create("Weapons");
    holder->transform()->SetParent(camera->transform(), false);
    auto gun = GameObject::Create("Mp5");
    gun->transform()->SetParent(holder->transform(), false);
    auto weapon            = gun->AddComponent<WeaponBehavior>();
    weapon->playerObj      = playerObj;
    weapon->bulletMask     = 1;
    weapon->accuracy       = 60;
    weapon->range          = 45;
    weapon->bulletsLeft    = 30;
    weapon->bulletsPerClip = 30;
    return weapon;
}

Ref<WeaponBehavior> RigPrimary() {
    Instantiate(Prefabs::Load("InMissionCanvas"));
    Instantiate(Prefabs::Load("PlayerRig"));
    for (int i = 0; i < 150; ++i) Engine::Step();  // landed, the start switch done
    auto holder = GameObject::Find("Player")->GetComponentInChildren<PlayerWeapons>(true);
    return holder->CurrentWeaponBehaviorComponent;
}

void Fire(benchmark::State& state, Ref<WeaponBehavior> (*build)()) {
    StartScene();
    auto weapon = build();
    for (int i = 0; i < 60; ++i) Engine::Step();  // ready to fire
    auto input           = GameObject::Find("Player")->GetComponent<InputControl>();
    weapon->fireRate     = 0;      // a shot every frame
    weapon->useViewClimb = false;  // else the view would climb into the sky
    input->FireDown();
    Engine::Step();

    const int shotsBefore = GameStatisticsManager::instance->shotsFiredCurrentLevel;
    int       frames      = 0;
    // The kick of a shot every frame would too; each frame starts level again.
    auto view = Camera::main()->transform();
    for (auto _ : state) {
        weapon->bulletsLeft = weapon->bulletsPerClip;
        view->SetLocalRotation(Quat::identity());
        Engine::Step();
        ++frames;
    }
    const int shots = GameStatisticsManager::instance->shotsFiredCurrentLevel - shotsBefore;
    state.counters["shots/frame"] = frames > 0 ? static_cast<double>(shots) / frames : 0;
    state.counters["aim hit"]     = weapon->hitObject ? 1 : 0;
    state.SetLabel(fmt::format("goal: Time < {} us per frame of fire", kGoalUs));
    input->FireUp();
    Engine::Reset();
    Log::SetEnabled(true);
}

void BM_AutomaticFireFrame(benchmark::State& state) {
    Fire(state, WeaponAlone);
}
void BM_AutomaticFireFrameOfTheRigUnderTheMissionCanvas(benchmark::State& state) {
    Fire(state, RigPrimary);
}

BENCHMARK(BM_AutomaticFireFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutomaticFireFrameOfTheRigUnderTheMissionCanvas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
