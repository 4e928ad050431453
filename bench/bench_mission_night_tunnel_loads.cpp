// The load of the jungle by night ("GamePlay4", mission 17) and the tunnel ("GamePlay5", mission
// 20) to their first frame, the navigation bake included; every iteration starts from a reset
// engine, so nothing is cached. Goal: under 250 ms.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/io/Resources.h"
#include "engine/nav/Navigation.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

constexpr double kLoadGoalMs = 250;

struct SceneCase {
    const char*            scene;
    GameState::AllMissions mission;
};
constexpr SceneCase kScenes[] = {
    {"GamePlay4", GameState::AllMissions::k_JungleNightStealth_Legendary},
    {"GamePlay5", GameState::AllMissions::k_TunnelCollection},
};

void StartMission(const SceneCase& c) {
    Engine::Reset();
    PlayerPrefs::UseMemory();
    PlayerPrefs::SetInt("currentLevel", static_cast<int>(c.mission));
    auto& game          = GameState::GetInstance();
    game.currentMission = c.mission;
    game.isInTutorial   = false;
}

void BM_NightAndTunnelLoadToFirstFrame(benchmark::State& state) {
    const SceneCase& c = kScenes[state.range(0)];
    Resources::SetRoot(GAME_RESOURCES_DIR);
    Log::SetEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        StartMission(c);
        engine::detail::ClearDocumentCache();
        state.ResumeTiming();
        if (!Engine::Boot(c.scene)) {
            state.SkipWithError(fmt::format("{} did not load", c.scene).c_str());
            break;
        }
        Engine::Step();
    }
    const NavMeshStats nav         = NavMesh::Stats();
    state.counters["nav_tiles"]    = nav.tiles;
    state.counters["nav_polygons"] = nav.polygons;
    state.SetLabel(fmt::format("{}; goal: Time < {} ms", c.scene, kLoadGoalMs));
    Engine::Reset();
    Log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_NightAndTunnelLoadToFirstFrame)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
