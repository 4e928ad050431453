// The first opening of the main menu's achievements screen: from the achievements button to the
// end of the frame that builds the list, one row per achievement of the shipped table. The menu
// is loaded afresh (untimed) before each opening, as a visit of the menu scene builds it once.

#include <benchmark/benchmark.h>

#include "bench/MenuFrame.h"
#include "core/AchievementsManager.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/AchievementsUI.h"
#include "menus/GUIManager.h"

namespace {

constexpr double kGoalMs = 5;

void BM_AchievementsFirstOpening(benchmark::State& state) {
    ResetPastTheFirstRun();
    PlayerPrefs::SetInt("ACHIEVEMENT_DB_totalKills", 120);  // some rows complete, some not
    DontDestroyOnLoad(Instantiate(Prefabs::Load("PersistentManagers")));
    size_t rows = 0, table = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Boot("Menu 1");
        Engine::Step();
        Ref<GUIManager> menu = GUIManager::instance;
        state.ResumeTiming();
        menu->ShowAchievements();
        Engine::Step();
        state.PauseTiming();
        rows = menu->achievementsObj->GetComponent<AchievementsUI>()->allUIAchievements.size();
        state.ResumeTiming();
    }
    for (const auto& [type, list] :
         Achievements::AchievementsManager::GetInstance().allAchievements)
        table += list.size();
    state.counters["rows"]  = static_cast<double>(rows);
    state.counters["table"] = static_cast<double>(table);
    state.SetLabel(fmt::format("goal: Time < {} ms", kGoalMs));
    Engine::Reset();
    Resources::SetRoot({});
    Log::SetStandardSink(true);
}

BENCHMARK(BM_AchievementsFirstOpening)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
