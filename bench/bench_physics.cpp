// Costs of the physics facade: Raycast against Bullet's own ray test on the same world, a burst
// of 1,000 raycasts in a scene of 500 colliders, and OverlapSphere there.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsProbe.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

constexpr int   kColliders = 500;
constexpr int   kRays      = 1000;
constexpr float kRayLength = 200;

// Parallel arrays: origin i belongs to direction i. Kept apart, each can go to BulletRayTests as a
// plain pointer.
struct Rays {
    std::vector<Vector3> origins, directions;
};

// Advances the caller's seed by a linear congruential step that wraps at 32 bits. The low 8 bits,
// the least random in such a generator, are dropped; the 24 left fit a float exactly, and dividing
// by 2^24 gives a fraction from 0 to just under 1. A fraction of 0.5 between -95 and 95 gives 0.
float Uniform(std::uint32_t& s, float lo, float hi) {
    s = s * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(s >> 8) / float(1u << 24);
}

// A 200 m square level: a floor, and 500 boxes, spheres and capsules on 8 layers, a tenth of
// them rigid bodies at rest.
void BuildScene() {
    Log::SetStandardSink(false);
    PlayerPrefs::UseMemory();
    Engine::Reset();
    Engine::SetFrameTime(0.02f);
    std::uint32_t   seed  = 7;
    Ref<GameObject> floor = GameObject::Create("floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {200, 1, 200};
    // The floor is the first of the 500 colliders, so 499 props follow.
    for (int i = 0; i < kColliders - 1; ++i) {
        Ref<GameObject> go = GameObject::Create("prop");
        go->layer          = 8 + i % 8;
        // A braced list is evaluated from left to right, so the draws go to x, y and z in that
        // order and the layout repeats from run to run.
        go->transform()->SetPosition(
            {Uniform(seed, -95, 95), Uniform(seed, 0.5f, 6), Uniform(seed, -95, 95)});
        go->transform()->SetEulerAngles({0, Uniform(seed, 0, 360), 0});
        // Gives 167 boxes, 166 spheres and 166 capsules over i = 0 to 498.
        switch (i % 3) {
            case 0:
                go->AddComponent<BoxCollider>()->size = {Uniform(seed, 0.5f, 3), 1,
                                                         Uniform(seed, 0.5f, 3)};
                break;
            case 1:
                go->AddComponent<SphereCollider>()->radius = Uniform(seed, 0.3f, 1.5f);
                break;
            default:
                go->AddComponent<CapsuleCollider>();
                break;
        }
        // Every tenth prop, 50 in all. Kinematic bodies do not fall, so the scene stays as laid
        // out while it is measured.
        if (i % 10 == 0) go->AddComponent<Rigidbody>()->isKinematic = true;
    }
    // One frame runs here, so that the work of a first frame falls outside the timings.
    Engine::Step();
}

// The rays have their own seed, so a change to the props leaves them as they are.
Rays MakeRays() {
    Rays          r;
    std::uint32_t seed = 11;
    for (int i = 0; i < kRays; ++i) {
        r.origins.push_back(
            {Uniform(seed, -90, 90), Uniform(seed, 0.5f, 4), Uniform(seed, -90, 90)});
        // The vertical part runs from -0.3 to 0.1, so most rays slope down towards the floor. Unit
        // length makes kRayLength a distance in metres.
        r.directions.push_back(Vec3::Normalize(
            Vector3(Uniform(seed, -1, 1), Uniform(seed, -0.3f, 0.1f), Uniform(seed, -1, 1))));
    }
    return r;
}

// Each iteration sends the same rays through the facade and then through Bullet. The library's
// time covers both, so the figures to read are the counters, from the three clock readings.
void BM_RaycastFacadeAgainstBullet(benchmark::State& state) {
    BuildScene();
    const Rays r  = MakeRays();
    using Clock   = std::chrono::steady_clock;
    double facade = 0, bullet = 0;
    int    hitsFacade = 0, hitsBullet = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kRays; ++i) {
            RaycastHit hit;
            hitsFacade += Physics::Raycast(r.origins[size_t(i)], r.directions[size_t(i)], hit,
                                           kRayLength, Physics::AllLayers);
        }
        auto t1 = Clock::now();
        hitsBullet += engine::physics::BulletRayTests(r.origins.data(), r.directions.data(), kRays,
                                                      kRayLength);
        auto t2 = Clock::now();
        facade += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bullet += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double rays                   = double(state.iterations()) * kRays;
    // Both totals cover the same rays, so their number cancels out: 120 ns against 100 ns per ray
    // gives 1.2, within the goal.
    const double ratio                  = facade / bullet;
    state.counters["facade_ns_per_ray"] = facade / rays;
    state.counters["bullet_ns_per_ray"] = bullet / rays;
    state.counters["ratio"]             = ratio;
    // Bullet also reports rays that start inside a shape, which the facade does not.
    state.counters["facade_hit_share"] = hitsFacade / rays;
    state.counters["bullet_hit_share"] = hitsBullet / rays;
    state.SetLabel(ratio <= 1.3 ? "goal ratio <= 1.3: met" : "goal ratio <= 1.3: NOT met");
}
BENCHMARK(BM_RaycastFacadeAgainstBullet)->Unit(benchmark::kMillisecond);

// One iteration is the whole burst, so the reported time is for 1000 rays: 500 us means 0.5 us a
// ray.
void BM_Raycast1000In500Colliders(benchmark::State& state) {
    BuildScene();
    const Rays r    = MakeRays();
    int        hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            RaycastHit hit;
            hits +=
                Physics::Raycast(r.origins[size_t(i)], r.directions[size_t(i)], hit, kRayLength);
        }
    }
    benchmark::DoNotOptimize(hits);
    // kIsRate divides the total number of rays by the elapsed time, so bursts of 500 us would show
    // 2 million a second.
    state.counters["rays_per_s"] =
        benchmark::Counter(double(state.iterations()) * kRays, benchmark::Counter::kIsRate);
    state.counters["hit_share"] = double(hits) / (double(state.iterations()) * kRays);
    state.SetLabel("1000 rays, 500 colliders");
}
BENCHMARK(BM_Raycast1000In500Colliders)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    BuildScene();
    // Only the origins are used, as sphere centres; the queries cycle through all 1000, so that
    // crowded and empty spots average out.
    const Rays  r      = MakeRays();
    size_t      found  = 0;
    size_t      i      = 0;
    const float radius = float(state.range(0));
    for (auto _ : state) {
        auto hits = Physics::OverlapSphere(r.origins[i++ % r.origins.size()], radius);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    // The mean number of colliders per query, which puts the times for the 2 m and 10 m radii in
    // proportion to the results gathered.
    state.counters["colliders_found"] = double(found) / double(state.iterations());
    state.SetLabel("500 colliders, radius " + std::to_string(int(radius)) + " m");
}
BENCHMARK(BM_OverlapSphere)->Arg(2)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
