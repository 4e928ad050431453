// The end-of-mission fold-in of the statistics manager: the mission's figures added to the
// mode's totals, the sixteen statistics keys stored and committed to the file store, and the
// leaderboard posts. Goal: under 1 ms per mission end.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/platform/GameServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/GooglePlayServicesManager.h"

namespace {

void BM_MissionEndFoldInWithSave(benchmark::State& state) {
    Log::SetStandardSink(false);
    const auto file = std::filesystem::temp_directory_path() /
                      ("bench-progression-" + std::to_string(::getpid()) + ".sqlite");
    std::filesystem::remove(file);
    PlayerPrefs::OpenFile(file);
    Engine::Reset();
    Resources::SetRoot(GAME_RESOURCES_DIR);
    GameState::GetInstance();

    GameObject::Create("Services")->AddComponent<GooglePlayServicesManager>();
    GameServices::Activate();
    GameServices::Authenticate(nullptr);
    Ref<GameStatisticsManager> m =
        GameObject::Create("Managers")->AddComponent<GameStatisticsManager>();
    Engine::Step();
    // A seasoned player: every game-services achievement is already recorded as posted.
    m->killsCurrentLevel     = 250;
    m->headKillsCurrentLevel = 250;
    m->UpdateCurrentLevelStatsToTotalStats();
    Engine::Step();

    for (auto _ : state) {
        m->killsCurrentLevel               = 12;
        m->headKillsCurrentLevel           = 4;
        m->shotsFiredCurrentLevel          = 80;
        m->shotsHitEnemyCurrentLevel       = 31;
        m->longestShotDistanceCurrentLevel = 47.5f;
        m->totalTimePlayedCurrentLevel     = 183.2f;
        m->UpdateCurrentLevelStatsToTotalStats();
    }
    state.SetLabel("goal: under 1000 us per mission end");
    // Wall-clock seconds per mission end, the disk commit included (shown as "...us").
    state.counters["per_fold_in"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    Engine::Reset();
    PlayerPrefs::UseMemory();
    std::filesystem::remove(file);
    Resources::SetRoot({});
}
BENCHMARK(BM_MissionEndFoldInWithSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
