// The load of the compound scenes, "GamePlay2" (by day, in mission 11) and "GamePlay3" (by night,
// in mission 10), to their first frame, the navigation bake included (every iteration starts
// from a reset engine, so nothing is cached). Goal: under 250 ms each.

#include "bench/SceneLoad.h"
#include "core/GameState.h"

namespace {

void BM_CompoundSceneLoadToFirstFrame(benchmark::State& state) {
    const int         mission = static_cast<int>(state.range(0));
    const std::string scene   = GameState::GetInstance().SceneName(mission);
    SceneLoadToFirstFrame(state, scene, static_cast<GameState::AllMissions>(mission), scene + "; ");
}

}  // namespace

BENCHMARK(BM_CompoundSceneLoadToFirstFrame)
    ->Arg(11)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
