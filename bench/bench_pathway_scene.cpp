// The load of the pathway to the tunnel, "GamePlay6", to its first frame, the navigation bake of
// its five terraces included (every iteration starts from a reset engine, so nothing is cached),
// in a mission that starts at its foot (3) and in one that starts at its top with its hostage
// (22). Goal: under 250 ms.

#include <fmt/format.h>

#include "bench/SceneLoad.h"
#include "core/GameState.h"

namespace {

void BM_GamePlay6LoadToFirstFrame(benchmark::State& state) {
    const auto mission = static_cast<GameState::AllMissions>(state.range(0));
    SceneLoadToFirstFrame(state, "GamePlay6", mission, fmt::format("mission {}; ", state.range(0)));
}

}  // namespace

BENCHMARK(BM_GamePlay6LoadToFirstFrame)
    ->Arg(3)
    ->Arg(22)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
