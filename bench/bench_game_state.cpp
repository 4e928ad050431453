// GameState creation with the shipped tables: configuration, localization, loadout and the data
// singletons, files read afresh each time. Goal: under 10 ms.

#include <benchmark/benchmark.h>

#include <chrono>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

void BM_GameStateCreation(benchmark::State& state) {
    Log::SetEnabled(false);
    PlayerPrefs::UseMemory();
    Resources::SetRoot(GAME_RESOURCES_DIR);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Reset();  // drops GameState and its singletons
        Resources::ClearCache();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(&GameState::GetInstance());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
    }
    const double ms           = total / static_cast<double>(state.iterations());
    state.counters["ms"]      = ms;
    state.counters["goal_ms"] = 10;
    state.SetLabel(ms < 10 ? "under the 10 ms goal" : "OVER the 10 ms goal");
    Log::SetEnabled(true);
}
BENCHMARK(BM_GameStateCreation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
