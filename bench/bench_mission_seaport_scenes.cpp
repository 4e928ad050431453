// The load of the sea-port scenes to their first frame, the navigation bake included, for one
// story and the endless mission of each ("GamePlay7" in missions 26 and 39, "GamePlay8" in 35 and
// 40). Every iteration starts from a reset engine, so nothing is cached. Goal: under 250 ms.

#include "bench/SceneLoad.h"
#include "core/GameState.h"

namespace {

void BM_SeaPortLoadToFirstFrame(benchmark::State& state) {
    const int  mission = static_cast<int>(state.range(0));
    const auto scene   = GameState::GetInstance().SceneName(mission);
    SceneLoadToFirstFrame(state, scene, static_cast<GameState::AllMissions>(mission), scene + ", ");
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
