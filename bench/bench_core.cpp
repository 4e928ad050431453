// Costs of the engine core: per-frame dispatch, routine resumption and scene loading.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

// Times the update dispatch beside plain virtual loops, the resumption of waiting routines, and
// the loading and teardown of scenes written to a temporary folder. The timed loops call the world
// or the scheduler directly instead of stepping the engine, which leaves the other phases of a
// frame out of the figures. Benchmarks that use the engine reset it before and after, and those
// with scenes also drop the resource root before deleting their folder.
constexpr int kCount = 10000;

class Ticker : public Behaviour {
    COMPONENT(Ticker, Behaviour)
  public:
    int  ticks = 0;
    void Update() override { ++ticks; }
};
// The scene from WriteBigScene names this type and its field in JSON, so the strings here must
// match that text.
REGISTER_COMPONENT(Ticker) {
    type.Field("ticks", &Ticker::ticks);
}

class Waiter : public Behaviour {
    COMPONENT(Waiter, Behaviour)
  public:
    int     resumes = 0;
    // Never finishes, so the same set of routines serves any number of iterations, each resumption
    // costing one increment and a new wait.
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
};

// The baseline: the same work through a plain virtual call on a vector of pointers.
struct Plain {
    virtual ~Plain()      = default;
    virtual void Update() = 0;
};
struct PlainTicker final : Plain {
    int  ticks = 0;
    void Update() override { ++ticks; }
};

// Comes first in each benchmark that uses the engine, before objects are created or the world is
// fetched.
void Clean() {
    Log::SetStandardSink(false);
    PlayerPrefs::UseMemory();
    Engine::Reset();
}

void BM_UpdateDispatch(benchmark::State& state) {
    Clean();
    std::vector<Ref<Ticker>> tickers;
    for (int i = 0; i < kCount; ++i)
        tickers.push_back(GameObject::Create("t")->AddComponent<Ticker>());
    Engine::Step();  // starts them
    auto& world = engine::detail::World::Get();
    for (auto _ : state) world.Dispatch(engine::detail::kUpdate);
    state.SetItemsProcessed(state.iterations() * kCount);
    // An inverted rate is the time per call in seconds: 100 iterations of 10,000 calls in 2 ms
    // give 2e-9, that is 2 ns.
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Reset();
}

// The same components called by a plain loop of virtual calls: what the dispatch adds.
void BM_PlainVirtualLoopSameObjects(benchmark::State& state) {
    Clean();
    std::vector<Behaviour*>  items;
    std::vector<Ref<Ticker>> tickers;
    for (int i = 0; i < kCount; ++i) {
        tickers.push_back(GameObject::Create("t")->AddComponent<Ticker>());
        // Raw pointers are taken once here, so the timed loop does not go through Ref.
        items.push_back(tickers.back().get());
    }
    for (auto _ : state) {
        for (Behaviour* b : items) b->Update();
        // Makes the compiler write the tick counts out in each round; otherwise it could merge the
        // increments of several rounds.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Reset();
}

// Small objects allocated back to back, for scale.
void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> items;
    // Nothing here touches the engine, so no reset is needed.
    for (int i = 0; i < kCount; ++i) items.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state) {
        for (auto& p : items) p->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RoutineResume(benchmark::State& state) {
    Clean();
    for (int i = 0; i < kCount; ++i) {
        Ref<Waiter> w = GameObject::Create("w")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop());
    }
    auto& scheduler = engine::detail::World::Get().scheduler;
    // Advanced by hand in the loop, since no engine step runs there to do it.
    auto& clock     = TimeAccess::State();
    for (auto _ : state) {
        ++clock.frameCount;  // a wait resumes in a later frame than the one that began it
        scheduler.ResumeTimeAndFrame();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Reset();
}

// Writes 2000 objects with one Ticker each, at x = 0 to 1999. The stream closes as the function
// returns, so the file is complete before a caller loads it. The caller removes the folder.
std::filesystem::path WriteBigScene() {
    auto root =
        std::filesystem::temp_directory_path() / ("bench-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Scenes");
    std::ofstream out(root / "Scenes" / "Big.json");
    out << "{\"objects\": [";
    for (int i = 0; i < 2000; ++i) {
        out << (i ? "," : "") << "{\"id\": " << i << ", \"name\": \"obj" << i
            << "\", \"tag\": \"Untagged\", \"transform\": {\"position\": [" << i
            << ", 0, 0], \"rotation\": [0, 90, 0]},"
            << " \"components\": [{\"type\": \"Ticker\", \"fields\": {\"ticks\": " << i << "}}]}";
    }
    out << "]}";
    return root;
}

// state.range(0): 1 parses the document on every load (a first load), 0 reuses the parsed
// document as a reload of the same scene does.
void BM_LoadScene2000(benchmark::State& state) {
    Clean();
    auto root = WriteBigScene();
    Resources::SetRoot(root);
    const bool cold = state.range(0) != 0;
    for (auto _ : state) {
        // Clearing the cache is kept out of the time. Without it, only an iteration that finds no
        // parsed document has to parse.
        if (cold) {
            state.PauseTiming();
            engine::detail::ClearDocumentCache();
            state.ResumeTiming();
        }
        // This only requests the scene; the next call makes the change at once, without a frame.
        // From the second iteration on, the time also includes removing the objects of the
        // previous load.
        SceneManager::LoadScene("Big");
        engine::detail::World::Get().ApplyPendingScene();
    }
    state.SetLabel(cold ? "first load, goal < 20 ms" : "reload, goal < 20 ms");
    Engine::Reset();
    Resources::SetRoot({});
    std::filesystem::remove_all(root);
}

// A scene of n objects apart from each other, each with engine components that services keep
// lists of.
std::filesystem::path WriteCrowdScene(int n) {
    const char* components[] = {"AudioSource", "Camera", "ParticleSystem", "BoxCollider",
                                "Rigidbody",   "Canvas", "MiniMapMarker",  "NavMeshAgent"};
    // The object count is part of the name, so runs of different sizes do not share a folder.
    auto        root         = std::filesystem::temp_directory_path() /
                ("bench-crowd-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    std::filesystem::create_directories(root / "Scenes");
    std::ofstream out(root / "Scenes" / "Crowd.json");
    out << "{\"objects\": [";
    for (int i = 0; i < n; ++i) {
        // Objects stand 4 units apart along x, so the last of 8000 is at 31996.
        out << (i ? "," : "") << "{\"name\": \"o" << i << "\", \"transform\": {\"position\": ["
            << 4 * i << ", 0, 0]}, \"components\": [";
        // Comparing pointers is enough to find the first entry, as c is a copy of an element of
        // this same array.
        for (const char* c : components)
            out << (c == components[0] ? "" : ",") << "{\"type\": \"" << c << "\"}";
        out << "]}";
    }
    out << "]}";
    out.close();
    // The scene that replaces the crowd; having no objects, it adds little to the teardown time.
    std::ofstream(root / "Scenes" / "Empty.json") << "{\"objects\": []}";
    return root;
}

// Tearing down a scene of state.range(0) objects with audio sources, cameras, particles, bodies,
// canvases, map markers and agents: linear in the objects (the time per object stays flat).
void BM_TeardownCrowd(benchmark::State& state) {
    Clean();
    const int n    = static_cast<int>(state.range(0));
    auto      root = WriteCrowdScene(n);
    Resources::SetRoot(root);
    auto& world = engine::detail::World::Get();
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::LoadScene("Crowd");
        world.ApplyPendingScene();
        Engine::Step();  // everything starts and registers
        // Only requested here, so the crowd stays alive until the timed call below swaps the
        // scenes.
        SceneManager::LoadScene("Empty");
        state.ResumeTiming();
        world.ApplyPendingScene();
    }
    // Time divided by objects removed: 2000 in 4 ms and 8000 in 16 ms both give 2 us, as linear
    // work should.
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Reset();
    Resources::SetRoot({});
    std::filesystem::remove_all(root);
}

}  // namespace

BENCHMARK(BM_UpdateDispatch);
BENCHMARK(BM_PlainVirtualLoopSameObjects);
BENCHMARK(BM_PlainVirtualLoop);
BENCHMARK(BM_RoutineResume);
BENCHMARK(BM_LoadScene2000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// The second size is four times the first: linear teardown takes four times as long, while
// quadratic teardown would take about sixteen times as long and raise per_object fourfold.
BENCHMARK(BM_TeardownCrowd)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
