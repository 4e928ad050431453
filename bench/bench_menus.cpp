// The main menu as the game runs it, from the shipped scene: the load of "Menu 1" up to the end
// of its first frame (every object built and started, the 40 mission rows made from the
// catalogue), once with the parsed document reused as on a return from a mission and once read
// afresh; and one frame of the menu with the mission map open.

#include <benchmark/benchmark.h>

#include "bench/MenuFrame.h"
#include "core/GameStatisticsManager.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/GUIManager.h"
#include "menus/LevelManager.h"
#include "menus/MissionScrollerMultiple.h"

namespace {

constexpr double kLoadGoalMs  = 20;
constexpr double kFrameGoalUs = 500;

// A player past the first run, so the menu opens on its main panel and the map as a player sees
// it; the persistent managers exist, as after the splash.
void Prepare() {
    ResetPastTheFirstRun();
    PlayerPrefs::SetInt("MissionsCompleted", 12);
    DontDestroyOnLoad(Instantiate(Prefabs::Load("PersistentManagers")));
}

int RowCount() {
    int n = 0;
    for (const auto& chapter : LevelManager::instance->missionScrollerMultiple->scrollItems)
        n += static_cast<int>(chapter.size());
    return n;
}

void RunLoad(benchmark::State& state, bool cold) {
    Prepare();
    for (auto _ : state) {
        if (cold) engine::detail::ClearDocumentCache();
        Engine::Boot("Menu 1");
        Engine::Step();
    }
    state.counters["rows"] = RowCount();
    state.SetLabel(fmt::format("goal: Time < {} ms", kLoadGoalMs));
    Engine::Reset();
    Resources::SetRoot({});
    Log::SetStandardSink(true);
}

void BM_MenuLoadToFirstFrame(benchmark::State& state) {
    RunLoad(state, false);
}
void BM_MenuLoadToFirstFrameCold(benchmark::State& state) {
    RunLoad(state, true);
}

void BM_MenuFrameOnTheMissionMap(benchmark::State& state) {
    Prepare();
    Engine::Boot("Menu 1");
    Engine::Step();
    GUIManager::instance->ShowMapGui();
    Engine::RunFrames(5);
    for (auto _ : state) Engine::Step();
    state.counters["rows"] = RowCount();
    state.SetLabel(fmt::format("goal: Time < {} us per frame", kFrameGoalUs));
    Engine::Reset();
    Resources::SetRoot({});
    Log::SetStandardSink(true);
}

BENCHMARK(BM_MenuLoadToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuLoadToFirstFrameCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrameOnTheMissionMap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
