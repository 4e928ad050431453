// The load of the sea-port scenes to their first frame, the navigation bake included, for one
// story and the endless mission of each ("GamePlay7" in missions 26 and 39, "GamePlay8" in 35 and
// 40). Every iteration starts from a reset engine, so nothing is cached. Goal: under 250 ms.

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

void BM_SeaPortLoadToFirstFrame(benchmark::State& state) {
    const int  mission = static_cast<int>(state.range(0));
    const auto scene   = GameState::GetInstance().SceneName(mission);
    Resources::SetRoot(GAME_RESOURCES_DIR);
    Log::SetEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Reset();
        PlayerPrefs::UseMemory();
        PlayerPrefs::SetInt("currentLevel", mission);
        auto& game          = GameState::GetInstance();
        game.currentMission = static_cast<GameState::AllMissions>(mission);
        game.isInTutorial   = false;
        engine::detail::ClearDocumentCache();
        state.ResumeTiming();
        if (!Engine::Boot(scene)) {
            state.SkipWithError(fmt::format("{} did not load", scene).c_str());
            break;
        }
        Engine::Step();
    }
    const NavMeshStats nav         = NavMesh::Stats();
    state.counters["nav_tiles"]    = nav.tiles;
    state.counters["nav_polygons"] = nav.polygons;
    state.SetLabel(fmt::format("{}, goal: Time < {} ms", scene, kLoadGoalMs));
    Engine::Reset();
    Log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_SeaPortLoadToFirstFrame)
    ->ArgName("mission")
    ->Arg(26)
    ->Arg(39)
    ->Arg(35)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
