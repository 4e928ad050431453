// The cost of a wave change: the mission controller spawns a wave of six soldiers from the
// shipped templates, each configured from its shipped preset (and grenade preset) parsed from
// text at the spawn, as the game does. The copies are removed between iterations, untimed.
// Goal: under 2 ms, so no frame of a wave change is noticed.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/data/PlistValue.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "mission/GameController.h"

namespace {

constexpr float kGoalMs = 2;

// Removes the copies of the templates; their number.
size_t RemoveCopies() {
    size_t removed = 0;
    for (const Ref<GameObject>& root : SceneManager::GetActiveScene().GetRootGameObjects())
        if (root && root->name.find("(Clone)") != std::string::npos) {
            ++removed;
            Destroy(root);
        }
    Engine::Step();
    return removed;
}

PlistValue Entry(const char* preset, int k, bool grenades = false) {
    PlistValue entry = PlistValue::MakeDict(
        {{"difficulty", PlistValue::MakeString(preset)},
         {"position", PlistValue::MakeString(fmt::format("{},0,{}", 3 * k, 20 + k))},
         {"rotation", PlistValue::MakeString("0,180,0")}});
    if (grenades) entry.Set("canThrowGrenade", PlistValue::MakeString("true"));
    return entry;
}

void BM_SpawnWaveOfSix(benchmark::State& state) {
    Log::SetEnabled(false);
    Resources::SetRoot(GAME_RESOURCES_DIR);
    PlayerPrefs::UseMemory();
    Engine::Reset();
    GameState::GetInstance().currentMission = GameState::AllMissions::k_PathwayToTunnel_Part1;
    auto holder                             = GameObject::Create("GameController");
    holder->SetActive(false);
    auto controller = holder->AddComponent<GameController>();
    for (int i = 0; i <= 10; ++i)
        controller->terrorists.push_back(Prefabs::Load("Terrorist" + std::to_string(i)));
    holder->SetActive(true);
    Engine::Step();  // set-up: the presets are read, the mission's first wave is out
    RemoveCopies();

    const PlistValue wave    = PlistValue::MakeArray({Entry("Normal", 0), Entry("Normal2", 1),
                                                      Entry("Hard", 2), Entry("Static2", 3, true),
                                                      Entry("Stealth1", 4), Entry("Suicide1", 5)});
    size_t           spawned = 0;
    for (auto _ : state) {
        GameController::enemiesShouldDie = controller->enemiesGenerated + 6;
        benchmark::DoNotOptimize(controller->spawnEnemies(wave));
        state.PauseTiming();
        spawned += RemoveCopies();
        state.ResumeTiming();
    }
    state.counters["enemies"] =
        benchmark::Counter(static_cast<double>(spawned), benchmark::Counter::kAvgIterations);
    state.SetLabel(fmt::format("goal: Time < {} ms", kGoalMs));
    Engine::Reset();
    Resources::SetRoot({});
    Log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_SpawnWaveOfSix)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
