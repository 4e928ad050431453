// The cost of fighting:
// - One frame of 30 soldiers attacking the player on a baked floor: their chase and aim passes,
//   bursts of their rifles with rays, hits and sounds, muzzle flashes and tracers from the pool.
//   The baseline is the same frame without soldiers. Goal: the frame under 1 ms.
// - One shotgun shot of 8 pellets among 30 soldiers: 8 rays into a wall, each miss resolved and
//   scanning every soldier for the alert. Goal: under 50 us. A second case adds the weapon's
//   impact effects, bullet marks and the ejected shell. A frame runs between shots, outside the
//   timing.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <string>

#include "bench/MissionFrame.h"
#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "enemies/BulletTrailManager.h"
#include "enemies/EnemyAI.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/io/Resources.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "mission/GameController.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

namespace {

constexpr float kFrameGoalUs = 1000;
constexpr float kShotGoalUs  = 50;
constexpr int   kSoldiers    = 30;

// A mission scene with the statistics, a begun controller, a baked 120 m floor, the tracer pool
// and the player rig at the origin, who takes no damage.
void BuildScene() {
    ResetForMission();
    PlayerPrefs::SetInt("playerDamage", 0);
    GameState::GetInstance().primaryWeapon = GameState::AllGuns::Shotgun;
    GameObject::Create("Managers")->AddComponent<GameStatisticsManager>();
    GameObject::Create("GameController")->AddComponent<GameController>()->missionBegun = true;
    Floor(120, true);
    NavMesh::BuildFromScene();
    TracerPoolAndDeadBodies();
    Instantiate(Prefabs::Load("PlayerRig"));
    GameObject::Find("Player")->transform()->SetPosition(Vector3(0, 1.1f, 0));
}

// `count` soldiers on a ring of `radius` m round `centre`, facing it.
void Ring(int count, Vector3 centre, float radius) {
    for (int i = 0; i < count; ++i) {
        const float   a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const Vector3 at(centre.x + radius * std::sin(a), 0, centre.z + radius * std::cos(a));
        auto          soldier = Instantiate(Prefabs::Load("Terrorist" + std::to_string(i % 3)), at,
                                            Quat::Euler(0, a * 57.29578f + 180, 0));
        soldier->GetComponent<EnemyAI>()->doPatrol = false;
    }
}

// state.range(0): soldiers round the player, 12 m off.
void BM_SoldiersAttackingFrame(benchmark::State& state) {
    BuildScene();
    const int soldiers = static_cast<int>(state.range(0));
    Ring(soldiers, Vector3(0, 0, 0), 12);
    for (int i = 0; i < 180; ++i) Engine::Step();  // they see, close in and shoot
    for (auto _ : state) Engine::Step();
    int attacking = 0;
    for (const auto& brain : FindObjectsOfType<EnemyAI>())
        attacking += brain->enemyState == EnemyAI::EnemyState::Attack;
    state.counters["soldiers"]  = soldiers;
    state.counters["attacking"] = attacking;
    state.SetLabel(soldiers ? fmt::format("goal: Time < {} us", kFrameGoalUs)
                            : "baseline: the rig alone");
    Engine::Reset();
    Log::SetEnabled(true);
}

// state.range(0): 1 keeps the weapon's impact effects and bullet marks.
void BM_ShotgunShotAmongSoldiers(benchmark::State& state) {
    const bool effects = state.range(0) != 0;
    BuildScene();
    for (int i = 0; i < 10; ++i) Engine::Step();
    auto holder = GameObject::Find("Player")->GetComponentInChildren<PlayerWeapons>(true);
    auto gun    = holder->Slot(static_cast<int>(GameState::AllGuns::Shotgun));
    for (int i = 0; i < 150 && holder->CurrentWeaponBehaviorComponent != gun; ++i) {
        if (i == 0) holder->SelectWeaponPrimary();
        Engine::Step();
    }
    // A wall 8 m ahead of the camera (the shotgun reaches 10 m), and the soldiers 40 m behind the
    // player, out of the alert's reach and out of sight.
    const Vector3 eye     = gun->mainCamTransform->position();
    const Vector3 forward = gun->mainCamTransform->forward();
    auto          wall    = GameObject::Create("Wall");
    wall->transform()->SetPosition(eye + forward * 8.0f);
    wall->AddComponent<BoxCollider>()->size = Vector3(30, 30, 1);
    Ring(kSoldiers, Vector3(0, 0, 0) - forward * 40.0f, 6);
    for (auto& brain : FindObjectsOfType<EnemyAI>()) brain->attackRange = 1;
    for (int i = 0; i < 30; ++i) Engine::Step();
    Physics::SyncTransforms();
    gun->accuracy = 50;  // the pellets spread over the wall
    if (!effects) {      // the resolution alone: no impact effects, marks or shells
        gun->WeaponEffectsComponent = nullptr;
        gun->shellPrefabRB          = nullptr;
    }
    RaycastHit probe;
    const bool wallInSight = Physics::Raycast(eye, forward, probe, gun->range, gun->bulletMask);
    auto       stats       = GameStatisticsManager::instance;
    const int  firedBefore = stats->shotsFiredCurrentLevel;
    for (auto _ : state) {
        gun->bulletsLeft = gun->bulletsPerClip;
        gun->StartCoroutine(gun->FireOneShot());
        state.PauseTiming();
        Engine::Step();
        state.ResumeTiming();
    }
    state.counters["shots"] = static_cast<double>(stats->shotsFiredCurrentLevel - firedBefore) /
                              static_cast<double>(state.iterations());
    state.counters["wallHit"] =
        wallInSight && probe.collider && probe.collider->gameObject() == wall;
    state.counters["pellets"]  = gun->projectileCount;
    state.counters["soldiers"] = static_cast<double>(FindObjectsOfType<EnemyAI>().size());
    state.SetLabel(effects ? std::string("with impact effects, bullet marks and the shell")
                           : fmt::format("the hit resolution, goal: Time < {} us", kShotGoalUs));
    Engine::Reset();
    Log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_SoldiersAttackingFrame)->Arg(0)->Arg(kSoldiers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotgunShotAmongSoldiers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
