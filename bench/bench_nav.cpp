// Navigation speed on a 200 m x 200 m level with obstacles: one path query (goal: median under
// 100 us), the bake of the level (goal: under 1 s), and one fixed step of a frame with 50 walking
// agents on character controllers and 200 awake rigid bodies (goal: under 1 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

// The bake takes both values straight into NavMeshBuildSource::Box, while StaticBox uses them as
// position and scale, so the two ways to build the level start from the same numbers.
struct Block {
    Vector3 center, size;
};

// The level: a floor with 160 buildings, crates and walls on a jittered grid, the same every run.
std::vector<Block> LevelBlocks() {
    // The floor is 1 m thick and centred at y = -0.5, so its top lies at y = 0, the height from
    // which the y < 0.3 tests on sampled points count.
    std::vector<Block> blocks{{{0, -0.5f, 0}, {200, 1, 200}}};
    // The generator is shared, so building the level also sets where later draws continue; code
    // that wants its own sequence seeds again afterwards.
    Random::InitState(1234);
    for (int gx = 0; gx < 16; ++gx) {
        for (int gz = 0; gz < 10; ++gz) {
            // Before the jitter, 16 columns 12 m apart run from x = -90 to 90 and 10 rows 19 m
            // apart from z = -90 to 81. The order of the draws is part of the layout: one more or
            // one fewer moves every later block.
            const float x = -90 + gx * 12.0f + Random::Range(-2.0f, 2.0f);
            const float z = -90 + gz * 19.0f + Random::Range(-3.0f, 3.0f);
            const float w = Random::Range(1.0f, 7.0f), d = Random::Range(1.0f, 9.0f);
            const float h = Random::Range(0.3f, 4.0f);
            // A centre at half the height stands the block on the floor: h = 3 gives y = 1.5, so
            // it spans 0 to 3. Tops start at 0.3 m, which is why y < 0.3 tells ground from roof.
            blocks.push_back({{x, h * 0.5f, z}, {w, h, d}});
        }
    }
    return blocks;
}

std::vector<NavMeshBuildSource> LevelSources() {
    std::vector<NavMeshBuildSource> sources;
    for (const Block& b : LevelBlocks())
        sources.push_back(NavMeshBuildSource::Box(b.center, b.size));
    return sources;
}

// The common start of the benchmarks here: the reset drops what an earlier one left, and
// preferences stay in memory, so the figures do not hang on stored ones.
void Quiet() {
    Log::SetStandardSink(false);
    PlayerPrefs::UseMemory();
    Engine::Reset();
}

// Random points on the mesh, far apart in pairs.
std::vector<std::pair<Vector3, Vector3>> PathEnds(int count) {
    std::vector<std::pair<Vector3, Vector3>> ends;
    Random::InitState(99);
    // A pair with a failed sample is thrown away and drawn again, so the loop ends only once
    // enough pairs land. The mesh must be baked before this is called.
    while (static_cast<int>(ends.size()) < count) {
        NavMeshHit    a, b;
        // Starts lie at x <= -40 and ends at x >= 40, so a pair is at least 80 m apart before
        // sampling, and at least 76 m after each end has moved by up to 2 m.
        const Vector3 pa(Random::Range(-98.0f, -40.0f), 0, Random::Range(-98.0f, 98.0f));
        const Vector3 pb(Random::Range(40.0f, 98.0f), 0, Random::Range(-98.0f, 98.0f));
        // On the ground, not on top of a building.
        if (NavMesh::SamplePosition(pa, a, 2, NavMesh::AllAreas) && a.position.y < 0.3f &&
            NavMesh::SamplePosition(pb, b, 2, NavMesh::AllAreas) && b.position.y < 0.3f)
            ends.emplace_back(a.position, b.position);
    }
    return ends;
}

// Takes a copy, so the sort leaves the caller's samples in order. An even count gives the upper of
// the two middle values: index 1000 of 2000 samples.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_NavPathQuery(benchmark::State& state) {
    Quiet();
    NavMesh::Bake(LevelSources());
    const auto          ends = PathEnds(64);
    std::vector<double> us;
    NavMeshPath         path;
    size_t              i = 0, partial = 0;
    for (auto _ : state) {
        // The 2000 iterations run through the 64 pairs 31 times and then through the first 16 once
        // more.
        const auto& [a, b] = ends[i++ % ends.size()];
        const auto t0      = std::chrono::steady_clock::now();
        NavMesh::CalculatePath(a, b, NavMesh::AllAreas, path);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        // Adds 1 for each query without a complete path, so one unreachable pair counts 31 or 32
        // times.
        partial += path.status != NavMeshPathStatus::PathComplete;
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["median_us"]  = Median(us);
    // One path object serves all queries, so this is the corner count of the last one alone, pair
    // 15 (1999 % 64).
    state.counters["corners"]    = static_cast<double>(path.corners.size());
    state.counters["incomplete"] = static_cast<double>(partial);
    state.SetLabel("goal: median_us < 100");
    Engine::Reset();
}
BENCHMARK(BM_NavPathQuery)->Iterations(2000);

void BM_NavBake(benchmark::State& state) {
    Quiet();
    const auto          sources = LevelSources();
    std::vector<double> ms;
    for (auto _ : state) {
        // The reset stays out of both clocks: the library's is paused and t0 is read after it.
        // Without the reset, a later bake of the same sources could be answered from the cache.
        state.PauseTiming();
        Engine::Reset();  // empties the bake cache
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        NavMesh::Bake(sources);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    state.counters["median_ms"] = Median(ms);
    // The statistics describe the last bake and are read before the final reset.
    state.counters["tiles"]     = NavMesh::Stats().tiles;
    state.counters["polygons"]  = NavMesh::Stats().polygons;
    state.SetLabel("goal: median_ms < 1000");
    Engine::Reset();
}
BENCHMARK(BM_NavBake)->Iterations(5)->Unit(benchmark::kMillisecond);

Ref<GameObject> StaticBox(const Block& b) {
    Ref<GameObject> go = GameObject::Create("block");
    go->isStatic       = true;
    go->transform()->SetPosition(b.center);
    go->transform()->SetLocalScale(b.size);
    go->AddComponent<BoxCollider>();
    return go;
}

// Draws until a point lands on the ground, so it needs a baked mesh, and the number of draws it
// uses varies.
Vector3 GroundPoint() {
    for (;;) {
        NavMeshHit    hit;
        const Vector3 p(Random::Range(-95.0f, 95.0f), 0, Random::Range(-95.0f, 95.0f));
        if (NavMesh::SamplePosition(p, hit, 2, NavMesh::AllAreas) && hit.position.y < 0.3f)
            return hit.position;
    }
}

void BM_NavFixedStepAgentsAndBodies(benchmark::State& state) {
    Quiet();
    for (const Block& b : LevelBlocks()) StaticBox(b);
    // The mesh has to exist before GroundPoint is called. Crates and soldiers are made later, so
    // they leave no holes in it.
    NavMesh::BuildFromScene();
    Random::InitState(7);
    for (int i = 0; i < state.range(0); ++i) {
        Ref<GameObject> crate = GameObject::Create("crate");
        // Centres sit 0.5, 0.8, 1.1, 1.4 or 1.7 m above the ground point. With a half edge of 0.3
        // m, even the lowest crate starts 0.2 m clear and drops.
        crate->transform()->SetPosition(GroundPoint() + Vector3(0, 0.5f + 0.3f * (i % 5), 0));
        crate->transform()->SetLocalScale(Vector3(0.6f, 0.6f, 0.6f));
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<Rigidbody>();
    }
    std::vector<Ref<Rigidbody>>    bodies = FindObjectsOfType<Rigidbody>();
    std::vector<Ref<NavMeshAgent>> agents;
    for (int i = 0; i < 50; ++i) {
        Ref<GameObject> soldier = GameObject::Create("soldier");
        soldier->transform()->SetPosition(GroundPoint() + Vector3(0, 1, 0));
        soldier->AddComponent<CharacterController>();
        agents.push_back(soldier->AddComponent<NavMeshAgent>());
        agents.back()->speed = 6;
        agents.back()->SetDestination(GroundPoint());
    }
    Engine::SetFrameTime(0.02f);  // one fixed step per frame
    // 30 frames of 0.02 s give 0.6 s of game time for crates to fall and soldiers to get under way
    // before the measuring.
    Engine::RunFrames(30);
    std::vector<double> ms;
    for (auto _ : state) {
        // New destinations and wake-ups are untimed. Agents without a path get a fresh goal, so
        // that they keep walking through the 500 steps, 10 s of game time.
        state.PauseTiming();
        for (Ref<NavMeshAgent>& a : agents)
            if (!a->hasPath()) a->SetDestination(GroundPoint());
        for (Ref<Rigidbody>& b : bodies) b->WakeUp();  // every body simulated, none asleep
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        Engine::Step();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    // A snapshot after the last step, to show that the load was real: an agent counts as moving
    // above 0.5 m/s, against a set speed of 6.
    int moving = 0;
    for (Ref<NavMeshAgent>& a : agents) moving += Vec3::Magnitude(a->velocity) > 0.5f;
    state.counters["median_ms"] = Median(ms);
    int awake                   = 0;
    for (Ref<Rigidbody>& b : bodies) awake += !b->IsSleeping();
    state.counters["moving"]      = moving;
    state.counters["bodies"]      = static_cast<double>(bodies.size());
    state.counters["bodiesAwake"] = awake;
    state.SetLabel("goal: median_ms < 1");
    Engine::Reset();
}
// 200 bodies is the goal's case; without bodies shows the agents' own share.
BENCHMARK(BM_NavFixedStepAgentsAndBodies)
    ->Arg(200)
    ->Arg(0)
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
