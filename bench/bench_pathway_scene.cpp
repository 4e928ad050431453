// The load of the pathway to the tunnel, "GamePlay6", to its first frame, the navigation bake of
// its five terraces included (every iteration starts from a reset engine, so nothing is cached),
// in a mission that starts at its foot (3) and in one that starts at its top with its hostage
// (22). Goal: under 250 ms.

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

void BM_GamePlay6LoadToFirstFrame(benchmark::State& state) {
    const auto mission = static_cast<GameState::AllMissions>(state.range(0));
    Resources::SetRoot(GAME_RESOURCES_DIR);
    Log::SetEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Reset();
        PlayerPrefs::UseMemory();
        PlayerPrefs::SetInt("currentLevel", static_cast<int>(mission));
        auto& game          = GameState::GetInstance();
        game.currentMission = mission;
        game.isInTutorial   = false;
        engine::detail::ClearDocumentCache();
        state.ResumeTiming();
        if (!Engine::Boot("GamePlay6")) {
            state.SkipWithError("GamePlay6 did not load");
            break;
        }
        Engine::Step();
    }
    const NavMeshStats nav         = NavMesh::Stats();
    state.counters["nav_tiles"]    = nav.tiles;
    state.counters["nav_polygons"] = nav.polygons;
    state.SetLabel(fmt::format("mission {}; goal: Time < {} ms", state.range(0), kLoadGoalMs));
    Engine::Reset();
    Log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_GamePlay6LoadToFirstFrame)
    ->Arg(3)
    ->Arg(22)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
