// The road of mission 1 on the shipped data, headless:
// - Mission 1 in "GamePlay1" from its load to its end screen, frames of 1/60 s as fast as one core
//   runs them. Each wave is fought for 20 s of game time, then its soldiers fall to the developer
//   key (Left Shift with K), as many times as the mission has waves. Figures: game seconds per
//   real second (goal: at least 100) and the process's peak memory by then (goal: under 200 MB).
// - The load of "GamePlay1" (mission 1), "GamePlay7" (mission 25), "GamePlay2" (mission 12) and
//   "GamePlay3" (mission 19) to the first frame, the navigation bake included (every iteration
//   starts from a reset engine, so nothing is cached). Goal: under 250 ms.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <chrono>

#include "bench/SceneLoad.h"
#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "hud/GUIManagerInGame.h"

namespace {

constexpr double kSpeedGoal  = 100;  // game seconds per real second
constexpr double kMemoryGoal = 200;  // MB
constexpr float  kWaveFight  = 20;   // s of game time before a wave is put down
constexpr float  kMostTime   = 600;  // s of game time: a mission that has not ended by then stops

using State = GUIManagerInGame::GamePlayState;

void StartMissionOne() {
    StartMission(GameState::AllMissions::k_JungleDay_Easy);
}

bool Ended() {
    const auto screens = GUIManagerInGame::instance;
    return screens && (screens->stateGame == State::SUCCESS || screens->stateGame == State::FAILED);
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
}

void BM_MissionOneBeginToEnd(benchmark::State& state) {
    Resources::SetRoot(GAME_RESOURCES_DIR);
    Log::SetEnabled(false);
    double gameSeconds = 0, realSeconds = 0;
    bool   ended = true;
    for (auto _ : state) {
        StartMissionOne();
        const auto from = std::chrono::steady_clock::now();
        if (!Engine::Boot("GamePlay1")) {
            state.SkipWithError("GamePlay1 did not load");
            break;
        }
        float nextKill = kWaveFight;
        while (!Ended() && Time::time() < kMostTime) {
            if (Time::time() >= nextKill) {  // K down and up while Left Shift is held
                InputInjector::KeyDown(KeyCode::LeftShift);
                InputInjector::Press(KeyCode::K);
                Engine::RunFrames(3);
                InputInjector::KeyUp(KeyCode::LeftShift);
                nextKill += kWaveFight;
            }
            Engine::Step();
        }
        realSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        gameSeconds += Time::time();
        ended = ended && Ended();
    }
    const double speed                  = realSeconds > 0 ? gameSeconds / realSeconds : 0;
    state.counters["game_s_per_real_s"] = speed;
    state.counters["game_s"] =
        gameSeconds / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["ended"]   = ended ? 1 : 0;
    state.SetLabel(fmt::format("goal: game_s_per_real_s >= {}, peak_MB < {}{}", kSpeedGoal,
                               kMemoryGoal, ended ? "" : "; the mission did not end"));
    Engine::Reset();
    Log::SetEnabled(true);
}

void BM_GamePlay1LoadToFirstFrame(benchmark::State& state) {
    SceneLoadToFirstFrame(state, "GamePlay1", GameState::AllMissions::k_JungleDay_Easy, "");
}

void BM_GamePlay4LoadToFirstFrame(benchmark::State& state) {
    SceneLoadToFirstFrame(state, "GamePlay4", GameState::AllMissions::k_JungleNight_First, "");
}

void BM_GamePlay7LoadToFirstFrame(benchmark::State& state) {
    SceneLoadToFirstFrame(state, "GamePlay7", GameState::AllMissions::k_SeaPortFirst, "");
}

void BM_GamePlay2LoadToFirstFrame(benchmark::State& state) {
    SceneLoadToFirstFrame(state, "GamePlay2", GameState::AllMissions::k_CompoundDay_Bombers, "");
}

void BM_GamePlay3LoadToFirstFrame(benchmark::State& state) {
    SceneLoadToFirstFrame(state, "GamePlay3", GameState::AllMissions::k_CompoundNight_Documents,
                          "");
}

}  // namespace

BENCHMARK(BM_MissionOneBeginToEnd)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GamePlay1LoadToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GamePlay4LoadToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GamePlay7LoadToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GamePlay2LoadToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GamePlay3LoadToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
