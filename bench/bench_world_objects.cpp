// Cost of a chain of explosive props among soldiers. A crate of explosives (the shipped prefab,
// with a big charge) goes off in the middle of a ring of 9 more crates and 10 barrels, with 30
// soldiers standing around them. Three steps are timed:
//   - the chain: the crate's blast sets every barrel off and lights every crate, all 20 going off
//     in one step (goal: under 1 ms);
//   - the barrels: the next frame, in which the 10 barrels' blasts hit what they caught;
//   - the crates: the step, 0.2 s on, in which the 9 lit crates blow up together.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/MissionFrame.h"
#include "core/GameState.h"
#include "enemies/CharacterDamage.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "mission/BreakableObject.h"
#include "mission/ExplosiveObject.h"
#include "mission/GameController.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kChainGoalUs = 1000;
constexpr float kFrame       = 0.02f;  // one physics step a frame
constexpr int   kCrates      = 10;     // the first one included
constexpr int   kBarrels     = 10;
constexpr int   kSoldiers    = 30;
constexpr float kRing        = 4;     // m from the first crate to the others
constexpr float kCharge      = 1000;  // the first crate's damage at its centre

struct Scene {
    Ref<ExplosiveObject>              first;
    std::vector<Ref<ExplosiveObject>> crates;
    std::vector<Ref<BreakableObject>> barrels;
    std::vector<Ref<CharacterDamage>> soldiers;
};

Vector3 OnRing(int i, int count, float reach, float height) {
    const float angle = 6.2832f * static_cast<float>(i) / static_cast<float>(count);
    return Vector3(reach * std::cos(angle), height, reach * std::sin(angle));
}

// Soldiers as both blasts see them: a body on the characters' layer with its health, and the
// spine bone of its ragdoll.
Ref<CharacterDamage> Soldier(Vector3 at) {
    auto root   = GameObject::Create("Soldier");
    root->layer = 13;
    root->transform()->SetPosition(at);
    auto capsule      = root->AddComponent<CapsuleCollider>();
    capsule->radius   = 0.3f;
    capsule->height   = 1.8f;
    auto health       = root->AddComponent<CharacterDamage>();
    health->hitPoints = 1e9f;
    auto spine        = GameObject::Create("Bip01_Spine2");
    spine->transform()->SetParent(root->transform(), false);
    spine->transform()->SetLocalPosition(Vector3(0, 0.4f, 0));
    spine->layer                                  = 13;
    spine->AddComponent<SphereCollider>()->radius = 0.2f;
    spine->AddComponent<Rigidbody>()->isKinematic = true;
    return health;
}

Scene Build() {
    ResetForMission();
    PlayerPrefs::SetInt("soundfx", 1);
    Engine::SetFrameTime(kFrame);
    GameObject::Create("GameController")->AddComponent<GameController>()->missionBegun = true;
    Floor(200, false);

    Scene      s;
    const auto crate  = Prefabs::Load("ExplosiveProp");
    const auto barrel = Prefabs::Load("ExplosiveBarrel");
    s.first =
        Instantiate(crate, Vector3(0, 0.5f, 0), Quat::identity())->GetComponent<ExplosiveObject>();
    s.first->explosionDamage = kCharge;
    s.first->damageDelay     = 0;  // goes off at the next step
    const int ring           = kCrates - 1 + kBarrels;
    for (int i = 0; i < ring; ++i) {
        const auto at = OnRing(i, ring, kRing, 0.5f);
        if (i % 2 == 0 && static_cast<int>(s.barrels.size()) < kBarrels)
            s.barrels.push_back(
                Instantiate(barrel, at, Quat::identity())->GetComponent<BreakableObject>());
        else
            s.crates.push_back(
                Instantiate(crate, at, Quat::identity())->GetComponent<ExplosiveObject>());
    }
    for (int i = 0; i < kSoldiers; ++i)
        s.soldiers.push_back(Soldier(OnRing(i, kSoldiers, 6 + static_cast<float>(i % 3), 0.9f)));
    Engine::Step();
    Engine::Step();
    return s;
}

void End() {
    Engine::Reset();
    Log::SetEnabled(true);
}

double Timed(const std::function<void()>& step) {
    const auto start = Clock::now();
    step();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int WentOff(const Scene& s) {
    int n = s.first->audioPlayed ? 1 : 0;
    for (const auto& b : s.barrels) n += b->broken;
    for (const auto& c : s.crates) n += c->detonated;
    return n;
}

int Hurt(const Scene& s) {
    int n = 0;
    for (const auto& soldier : s.soldiers) n += soldier->hitPoints < 1e9f;
    return n;
}

// The step in which the first crate goes off and sets off the other 19.
void BM_ChainOf20GoesOffAmong30Soldiers(benchmark::State& state) {
    int wentOff = 0, hurt = 0;
    for (auto _ : state) {
        Scene s = Build();
        s.first->ApplyDamage(100);
        state.SetIterationTime(Timed([] { Engine::Step(); }));
        wentOff = WentOff(s);
        hurt    = Hurt(s);
        End();
    }
    state.counters["went_off"]     = wentOff;
    state.counters["soldiers_hit"] = hurt;
    state.SetLabel(fmt::format("goal: Time < {} us for the step of the chain", kChainGoalUs));
}

// The frame after: every barrel's blast hits what it caught.
void BM_BarrelsBlastFrame(benchmark::State& state) {
    for (auto _ : state) {
        Scene s = Build();
        s.first->ApplyDamage(100);
        Engine::Step();
        state.SetIterationTime(Timed([] { Engine::Step(); }));
        End();
    }
}

// 0.2 s on: the 9 lit crates blow up in one step.
void BM_NineCratesBlowUpInOneStep(benchmark::State& state) {
    int together = 0;
    for (auto _ : state) {
        Scene s = Build();
        s.first->ApplyDamage(100);
        double took = 0;
        for (int i = 0; i < 30 && !s.crates[0]->audioPlayed; ++i)
            took = Timed([] { Engine::Step(); });
        together = 0;
        for (const auto& c : s.crates) together += c->audioPlayed;
        state.SetIterationTime(took);
        End();
    }
    state.counters["crates"] = together;
}

BENCHMARK(BM_ChainOf20GoesOffAmong30Soldiers)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50);
BENCHMARK(BM_BarrelsBlastFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_NineCratesBlowUpInOneStep)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
