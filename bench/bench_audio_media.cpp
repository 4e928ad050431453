// Per-frame cost of the audio sources in the media phase.

#include <benchmark/benchmark.h>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

// One frame's media phase with n looping sources, each with a one-shot under way.
void BM_AudioMediaPhase(benchmark::State& state) {
    Log::SetStandardSink(false);
    PlayerPrefs::UseMemory();
    Engine::Reset();
    const int      n    = static_cast<int>(state.range(0));
    Ref<AudioClip> loop = AudioClip::Create("Sounds/Loop", 2);
    Ref<AudioClip> shot = AudioClip::Create("Sounds/Shot", 1e9f);
    for (int i = 0; i < n; ++i) {
        Ref<AudioSource> s = GameObject::Create("emitter")->AddComponent<AudioSource>();
        s->SetClip(loop);
        s->loop = true;
        s->Play();
        s->PlayOneShot(shot);
    }
    Engine::Step();
    for (auto _ : state) EngineHooks::media().Raise();
    state.counters["ns_per_source"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("goal: under 100 ns per source");
    Engine::Reset();
}

}  // namespace

BENCHMARK(BM_AudioMediaPhase)->Arg(100)->Arg(1000);
BENCHMARK_MAIN();
