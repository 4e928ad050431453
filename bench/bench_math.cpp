// Costs of the math helpers that run per object per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/math/Math.h"

namespace {

// Both Euler benchmarks take their input from here. The fixed seed gives them the same 256 angles
// on every call, with x between -90 and 90 degrees and y and z between 0 and 360.
std::vector<Vector3> SampleAngles() {
    Random::InitState(1);
    std::vector<Vector3> out(256);
    for (auto& e : out)
        e = Vector3(Random::Range(-90.0f, 90.0f), Random::Range(0.0f, 360.0f),
                    Random::Range(0.0f, 360.0f));
    return out;
}

void BM_RandomValue(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Random::value());
}
BENCHMARK(BM_RandomValue);

void BM_RandomRangeInt(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Random::Range(0, 1000));
}
BENCHMARK(BM_RandomRangeInt);

void BM_QuatEuler(benchmark::State& state) {
    const auto angles = SampleAngles();
    size_t     i      = 0;
    // The mask works because the sample count is a power of two: index 255 is followed by 256 &
    // 255 = 0. Changing the size in SampleAngles means changing the mask too.
    for (auto _ : state) benchmark::DoNotOptimize(Quat::Euler(angles[i++ & 255]));
}
BENCHMARK(BM_QuatEuler);

void BM_QuatEulerAngles(benchmark::State& state) {
    std::vector<Quaternion> rotations;
    // The rotations are built ahead of the loop, so only the conversion back to angles is timed.
    for (const auto& e : SampleAngles()) rotations.push_back(Quat::Euler(e));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Quat::EulerAngles(rotations[i++ & 255]));
}
BENCHMARK(BM_QuatEulerAngles);

void BM_QuatLookRotation(benchmark::State& state) {
    std::vector<Vector3> dirs(256);
    for (auto& d : dirs) d = Random::onUnitSphere();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Quat::LookRotation(dirs[i++ & 255]));
}
BENCHMARK(BM_QuatLookRotation);

void BM_QuatSlerp(benchmark::State& state) {
    const Quaternion a = Quat::Euler(10, 20, 30), b = Quat::Euler(80, -40, 200);
    float            t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Quat::Slerp(a, b, t));
        // The test comes after the call, so t climbs from 0 in steps of 0.001, reaches Slerp once
        // just above 1, and then restarts at 0.
        t = t > 1 ? 0 : t + 0.001f;
    }
}
BENCHMARK(BM_QuatSlerp);

void BM_QuatRotate(benchmark::State& state) {
    const Quaternion q = Quat::Euler(10, 20, 30);
    Vector3          v(1, 2, 3);
    for (auto _ : state) {
        // Feeding the result back makes each rotation wait for the one before, so this measures
        // latency rather than overlapped calls.
        v = Quat::Rotate(q, v);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_QuatRotate);

void BM_Vec3Angle(benchmark::State& state) {
    std::vector<Vector3> dirs(256);
    for (auto& d : dirs) d = Random::insideUnitSphere();
    size_t i = 0;
    for (auto _ : state) {
        // Neighbours are paired, and the last pair wraps round to dirs[255] with dirs[0].
        benchmark::DoNotOptimize(Vec3::Angle(dirs[i & 255], dirs[(i + 1) & 255]));
        ++i;
    }
}
BENCHMARK(BM_Vec3Angle);

void BM_Vec3SmoothDamp(benchmark::State& state) {
    Vector3 pos(0), vel(0);
    for (auto _ : state) {
        pos = Vec3::SmoothDamp(pos, Vector3(5, 1, -3), vel, 0.3f, Mathf::Infinity, 0.016f);
        benchmark::DoNotOptimize(pos);
    }
}
BENCHMARK(BM_Vec3SmoothDamp);

}  // namespace

BENCHMARK_MAIN();
