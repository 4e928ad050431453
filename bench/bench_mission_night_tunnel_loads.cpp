// The load of the jungle by night ("GamePlay4", mission 17) and the tunnel ("GamePlay5", mission
// 20) to their first frame, the navigation bake included; every iteration starts from a reset
// engine, so nothing is cached. Goal: under 250 ms.

#include "bench/SceneLoad.h"
#include "core/GameState.h"

namespace {

struct SceneCase {
    const char*            scene;
    GameState::AllMissions mission;
};
constexpr SceneCase kScenes[] = {
    {"GamePlay4", GameState::AllMissions::k_JungleNightStealth_Legendary},
    {"GamePlay5", GameState::AllMissions::k_TunnelCollection},
};

void BM_NightAndTunnelLoadToFirstFrame(benchmark::State& state) {
    const SceneCase& c = kScenes[state.range(0)];
    SceneLoadToFirstFrame(state, c.scene, c.mission, std::string(c.scene) + "; ");
}

}  // namespace

BENCHMARK(BM_NightAndTunnelLoadToFirstFrame)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
