// The cost of the enemy cars:
// - One physics step with 5 enemy cars driving their routes, each with its gunner: their drivers'
//   sensor rays and wheel torques, the wheels' suspension rays and forces, the simulation and the
//   contacts. The step is timed from the end of the input phase to the end of the contacts, and
//   its heap allocations are counted. The baseline is the same step without cars. The player's
//   rig is left out (its own fixed step looks its crosshair up and allocates); the gunners then
//   have no target and ride idle. Goals: the step under 200 us, and no allocation in it.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>

#include "AllocationCounter.h"
#include "bench/MissionFrame.h"
#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "enemies/BulletTrailManager.h"
#include "enemies/CarAI.h"
#include "enemies/CarSpawner.h"
#include "enemies/CarSpawnerManager.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "mission/GameController.h"

namespace {

constexpr double kStepGoalUs = 200;
constexpr int    kCars       = 5;

using Clock = std::chrono::steady_clock;

// A mission scene with the statistics, a begun controller, a 300 m floor and the tracer pool; one
// fixed step per frame.
void BuildScene() {
    ResetForMission(GameState::AllMissions::k_SeaPortNight_CarGunners);
    Engine::SetFrameTime(0.02f);
    GameObject::Create("Managers")->AddComponent<GameStatisticsManager>();
    GameObject::Create("GameController")->AddComponent<GameController>()->missionBegun = true;
    Floor(300, true);
    TracerPoolAndDeadBodies();
}

// `count` spawners of one car each, 45 m apart, each with its square route of 20 m.
void Cars(int count) {
    std::vector<Ref<CarSpawner>> spawners;
    for (int i = 0; i < count; ++i) {
        const Vector3 at(-90.0f + 45.0f * static_cast<float>(i), 0.5f, 40);
        auto          spawner = Instantiate(Prefabs::Load("CarSpawner"), at, Quat::identity())
                           ->GetComponent<CarSpawner>();
        spawner->Cars = 1;
        spawners.push_back(spawner);
    }
    auto manager         = GameObject::Create("Cars")->AddComponent<CarSpawnerManager>();
    manager->carSpawners = spawners;
}

// Times the frame's physics step: from the end of its input phase to the end of its contacts.
struct StepTimer {
    Clock::time_point start;
    double            seconds = 0;
    int               inputId = 0, contactsId = 0;

    StepTimer() {
        inputId    = EngineHooks::input().Add([this] {
            bench::counting = true;
            start           = Clock::now();
        });
        contactsId = EngineHooks::contacts().Add([this] {
            seconds         = std::chrono::duration<double>(Clock::now() - start).count();
            bench::counting = false;
        });
    }
    ~StepTimer() {
        EngineHooks::input().Remove(inputId);
        EngineHooks::contacts().Remove(contactsId);
        bench::counting = false;
    }
};

// state.range(0): cars.
void BM_PhysicsStepWithEnemyCars(benchmark::State& state) {
    BuildScene();
    const int cars = static_cast<int>(state.range(0));
    if (cars > 0) Cars(cars);
    for (int i = 0; i < 250; ++i) Engine::Step();  // settled and under way
    StepTimer timer;
    for (int i = 0; i < 5; ++i) Engine::Step();  // the hooks' first raise
    bench::allocations = 0;
    long frames        = 0;
    for (auto _ : state) {
        Engine::Step();
        state.SetIterationTime(timer.seconds);
        ++frames;
    }
    int   moving = 0;
    float speed  = 0;
    for (const auto& car : FindObjectsOfType<CarAI>()) {
        moving += car->speed > 1;
        speed += std::sqrt(car->speed);
    }
    state.counters["cars"]          = static_cast<double>(FindObjectsOfType<CarAI>().size());
    state.counters["moving"]        = moving;
    state.counters["meanSpeed_m_s"] = moving ? speed / static_cast<float>(moving) : 0;
    state.counters["allocationsPerStep"] =
        frames ? static_cast<double>(bench::allocations) / static_cast<double>(frames) : 0;
    state.SetLabel(cars ? fmt::format("goal: Time < {} us, no allocation", kStepGoalUs)
                        : "baseline: the step without cars");
    Engine::Reset();
    Log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_PhysicsStepWithEnemyCars)
    ->Arg(0)
    ->Arg(kCars)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
