// The cost of fighting from cover:
// - One frame of 20 cover fighters attacking the player in a level with 60 cover crates, each of
//   them asking the registry for a cover as its attack step does (every fighter is sent back to
//   attack with its cover freed before the frame), then taking the cover found: the scan, the
//   point and the path to it. Goal: the frame under 1 ms. The baseline is the same frame with no
//   fighters.
// - One cover request: the registry's scan of its 60 covers for a fighter 22 m from the player.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/MissionFrame.h"
#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "enemies/BulletTrailManager.h"
#include "enemies/CoverParent.h"
#include "enemies/CoverPointsManager.h"
#include "enemies/EnemyAINew.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/io/Resources.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "mission/GameController.h"

namespace {

constexpr float kFrameGoalUs = 1000;
constexpr int   kFighters    = 20;
constexpr float kFighterRing = 22;  // m from the player
constexpr float kDegrees     = 57.29578f;

// A mission scene with the statistics, a begun controller, a 120 m floor, the tracer pool, the
// player rig at the origin (who takes no damage) and 60 crates about 4 m apart on three rings
// 10, 13 and 16 m round the player, facing it, baked into the navigation mesh; the registry lists
// them.
Ref<CoverPointsManager> BuildScene() {
    ResetForMission();
    PlayerPrefs::SetInt("playerDamage", 0);
    GameObject::Create("Managers")->AddComponent<GameStatisticsManager>();
    GameObject::Create("GameController")->AddComponent<GameController>()->missionBegun = true;
    Floor(120, true);
    const Ref<GameObject> crate      = Prefabs::Load("CoverPoint");
    const int             rings[][2] = {{10, 15}, {13, 20}, {16, 25}};  // m, crates: 60, 4 m apart
    for (const auto& [radius, count] : rings) {
        for (int i = 0; i < count; ++i) {
            const float a = 6.2831853f * (static_cast<float>(i) + 0.5f * (radius % 2)) / count;
            const float r = static_cast<float>(radius);
            Instantiate(crate, Vector3(r * std::sin(a), 0, r * std::cos(a)),
                        Quat::Euler(0, a * kDegrees + 180, 0));
        }
    }
    NavMesh::BuildFromScene();
    TracerPoolAndDeadBodies();
    Instantiate(Prefabs::Load("PlayerRig"));
    GameObject::Find("Player")->transform()->SetPosition(Vector3(0, 1.1f, 0));
    auto registry =
        Instantiate(Prefabs::Load("CoverPointsManager"))->GetComponent<CoverPointsManager>();
    Engine::Step();
    return registry;
}

// `count` cover fighters (templates 8 to 10) on a ring round the player, facing it.
std::vector<Ref<EnemyAINew>> Fighters(int count) {
    std::vector<Ref<EnemyAINew>> out;
    for (int i = 0; i < count; ++i) {
        const float   a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const Vector3 at(kFighterRing * std::sin(a), 0, kFighterRing * std::cos(a));
        auto soldier = Instantiate(Prefabs::Load("Terrorist" + std::to_string(8 + i % 3)), at,
                                   Quat::Euler(0, a * kDegrees + 180, 0));
        out.push_back(soldier->GetComponent<EnemyAINew>());
    }
    return out;
}

// state.range(0): fighters.
void BM_CoverFightersAskingForCoverFrame(benchmark::State& state) {
    auto       registry = BuildScene();
    const auto fighters = Fighters(static_cast<int>(state.range(0)));
    for (int i = 0; i < 60; ++i) Engine::Step();  // they see the player
    int taking = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& brain : fighters) {
            if (brain->coverPoint) brain->coverPoint->ReleaseCoverPoint();
            brain->coverPoint = nullptr;
            brain->GoToAttack();
        }
        state.ResumeTiming();
        Engine::Step();
        state.PauseTiming();
        for (const auto& brain : fighters)
            taking += brain->enemyState == EnemyAINew::EnemyState::CoverMove;
        ++frames;
        state.ResumeTiming();
    }
    state.counters["fighters"]     = static_cast<double>(fighters.size());
    state.counters["covers"]       = static_cast<double>(registry->coverPoints.size());
    state.counters["taking cover"] = frames ? static_cast<double>(taking) / frames : 0;
    state.SetLabel(fighters.empty() ? "baseline: the rig and the covers alone"
                                    : fmt::format("goal: Time < {} us", kFrameGoalUs));
    Engine::Reset();
    Log::SetEnabled(true);
}

void BM_OneCoverRequest(benchmark::State& state) {
    auto          registry = BuildScene();
    const Vector3 fighter(0, 0, kFighterRing);
    const Vector3 player(0, 1.1f, 0);
    int           found = 0;
    for (auto _ : state) {
        auto cover = registry->CoverValidAndAvailable(fighter, player, 15);
        found += static_cast<bool>(cover);
        benchmark::DoNotOptimize(cover);
    }
    state.counters["covers"] = static_cast<double>(registry->coverPoints.size());
    state.counters["found"]  = static_cast<double>(found) / static_cast<double>(state.iterations());
    Engine::Reset();
    Log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_CoverFightersAskingForCoverFrame)
    ->Arg(0)
    ->Arg(kFighters)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneCoverRequest)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
