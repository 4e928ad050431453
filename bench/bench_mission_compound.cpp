// The load of the compound scenes, "GamePlay2" (by day, in mission 11) and "GamePlay3" (by night,
// in mission 10), to their first frame, the navigation bake included (every iteration starts
// from a reset engine, so nothing is cached). Goal: under 250 ms each.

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

void StartMission(int mission) {
    Engine::Reset();
    PlayerPrefs::UseMemory();
    PlayerPrefs::SetInt("currentLevel", mission);
    auto& game          = GameState::GetInstance();
    game.currentMission = static_cast<GameState::AllMissions>(mission);
    game.isInTutorial   = false;
}

void BM_CompoundSceneLoadToFirstFrame(benchmark::State& state) {
    const int         mission = static_cast<int>(state.range(0));
    const std::string scene   = GameState::GetInstance().SceneName(mission);
    Resources::SetRoot(GAME_RESOURCES_DIR);
    Log::SetEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        StartMission(mission);
        engine::detail::ClearDocumentCache();
        state.ResumeTiming();
        if (!Engine::Boot(scene)) {
            state.SkipWithError((scene + " did not load").c_str());
            break;
        }
        Engine::Step();
    }
    const NavMeshStats nav         = NavMesh::Stats();
    state.counters["nav_tiles"]    = nav.tiles;
    state.counters["nav_polygons"] = nav.polygons;
    state.SetLabel(fmt::format("{}; goal: Time < {} ms", scene, kLoadGoalMs));
    Engine::Reset();
    Log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_CompoundSceneLoadToFirstFrame)
    ->Arg(11)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
