// Cost of a grenade blast and of bullet marks. The first case is one frame holding one physics
// step of a player's grenade blast with 30 soldiers' spines in its radius: each takes its damage
// and its explosion push every step. The second is one frame with 600 bullet marks alive on a
// wall, made by the weapon effects the way hits make them, through their first 24 s (they start
// fading at 10 s).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "bench/MissionFrame.h"
#include "core/GameState.h"
#include "enemies/CharacterDamage.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "mission/GameController.h"
#include "player/FadeOutDecals.h"
#include "player/GrenadeScript.h"
#include "player/WeaponEffects.h"

namespace {

constexpr float kBlastGoalUs = 200;
constexpr float kMarksGoalUs = 100;
constexpr float kFrame       = 0.02f;  // one physics step a frame
constexpr int   kSoldiers    = 30;
constexpr int   kMarks       = 600;
constexpr int   kMarkFrames  = 1200;  // 24 s: every mark lives through them

void StartScene() {
    ResetForMission();
    PlayerPrefs::SetInt("soundfx", 1);
    Engine::SetFrameTime(kFrame);
    GameObject::Create("GameController")->AddComponent<GameController>()->missionBegun = true;
    Floor(400, false);
}

void EndScene() {
    Engine::Reset();
    Log::SetEnabled(true);
}

// Living soldiers: their ragdoll spines are kinematic bodies, pushed but not moved.
void Soldiers() {
    for (int i = 0; i < kSoldiers; ++i) {
        const float angle = 6.2832f * static_cast<float>(i) / kSoldiers;
        const float reach = 2 + static_cast<float>(i % 5) * 2.5f;
        auto        root  = GameObject::Create(fmt::format("Soldier {}", i));
        root->transform()->SetPosition(
            Vector3(reach * std::cos(angle), 0, reach * std::sin(angle)));
        root->AddComponent<CharacterDamage>()->hitPoints = 1e9f;
        auto spine                                       = GameObject::Create("Bip01_Spine2");
        spine->transform()->SetParent(root->transform(), false);
        spine->transform()->SetLocalPosition(Vector3(0, 1.2f, 0));
        spine->layer                                  = 13;
        spine->AddComponent<SphereCollider>()->radius = 0.2f;
        auto body                                     = spine->AddComponent<Rigidbody>();
        body->isKinematic                             = true;
    }
}

void BM_GrenadeBlastStepWith30Soldiers(benchmark::State& state) {
    StartScene();
    Soldiers();
    auto obj = GameObject::Create("Grenade");
    obj->transform()->SetPosition(Vector3(0, 0.2f, 0));
    auto grenade          = obj->AddComponent<GrenadeScript>();
    grenade->isTrigger    = true;
    grenade->explodeTimer = 0.001f;
    Engine::Step();
    Engine::Step();  // went off, the bodies found
    const size_t found = grenade->objectsInRange.size();
    for (auto _ : state) {
        grenade->forceTimer = 3;  // a blast that never ends
        Engine::Step();
    }
    state.counters["colliders"] = static_cast<double>(found);
    state.SetLabel(fmt::format("goal: Time < {} us per physics step of the blast", kBlastGoalUs));
    EndScene();
}

void BM_FrameWith600BulletMarks(benchmark::State& state) {
    StartScene();
    auto wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(Vector3(0, 5, 20));
    wall->transform()->SetLocalScale(Vector3(2, 1, 1));
    wall->tag                               = "Stone";
    wall->AddComponent<BoxCollider>()->size = Vector3(30, 10, 1);
    auto effects        = GameObject::Create("Player")->AddComponent<WeaponEffects>();
    effects->stoneMarks = {Prefabs::Load("BulletMarkStone")};
    Engine::Step();
    for (int i = 0; i < kMarks; ++i) {
        RaycastHit hit;
        hit.point    = Vector3(-14.5f + 0.05f * static_cast<float>(i % 580), 1 + i / 60, 19.5f);
        hit.normal   = Vector3(0, 0, -1);
        hit.collider = wall->GetComponent<Collider>();
        effects->BulletMarks(hit);
    }
    Engine::Step();
    for (auto _ : state) Engine::Step();
    state.counters["marks"] = static_cast<double>(FindObjectsOfType<FadeOutDecals>().size());
    state.SetLabel(fmt::format("goal: Time < {} us per frame", kMarksGoalUs));
    EndScene();
}

BENCHMARK(BM_GrenadeBlastStepWith30Soldiers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWith600BulletMarks)->Unit(benchmark::kMicrosecond)->Iterations(kMarkFrames);

}  // namespace

BENCHMARK_MAIN();
