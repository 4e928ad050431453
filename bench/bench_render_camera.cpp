// Per-frame costs of the render state: Camera::main, which game code asks for many times a frame,
// and the media phase advancing playing particle systems.

#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace {

void Clean() {
    Log::SetStandardSink(false);
    PlayerPrefs::UseMemory();
    Engine::Reset();
}

// A mission-sized scene: many objects, a main camera, a weapon camera and two start cameras.
void BM_CameraMain(benchmark::State& state) {
    Clean();
    for (int i = 0; i < 2000; ++i) GameObject::Create("prop");
    for (const char* name : {"StartCam", "StartCam2", "WeaponCamera"})
        GameObject::Create(name)->AddComponent<Camera>();
    Ref<GameObject> main = GameObject::Create("Main Camera");
    main->tag            = "MainCamera";
    main->AddComponent<Camera>();
    for (auto _ : state) benchmark::DoNotOptimize(Camera::main());
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("goal: under 100 ns per call");
    Engine::Reset();
}

// One frame's media phase with n playing particle systems.
void BM_ParticleMediaPhase(benchmark::State& state) {
    Clean();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("smoke")->AddComponent<ParticleSystem>();
    Engine::Step();
    for (auto _ : state) EngineHooks::media().Raise();
    state.counters["ns_per_system"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("goal: under 100 ns per particle system");
    Engine::Reset();
}

}  // namespace

BENCHMARK(BM_CameraMain);
BENCHMARK(BM_ParticleMediaPhase)->Arg(1000);
BENCHMARK_MAIN();
