// Cost of the animation phase: a mission's worth of soldier animators driven by their brains'
// parameters each frame, plus clip animations cross-fading curves, with allocations counted.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"

using bench::allocations;
using bench::counting;

namespace {

// Builds the animators and clip animations in a reset engine, lets a few frames pass, then times
// rounds that feed the animators parameters, restart some cross-fades and tick the animation
// system once. Setup is not timed, and the allocation flag is up only around the loop, so the
// reported figure belongs to the rounds alone. The controller text and the clips find the hook and
// the component by their registered names, so a rename on one side must be made on the other.
constexpr int   kAnimators  = 50;
constexpr int   kAnimations = 50;
constexpr float kGoalUs     = 100;  // of the 0.5 ms that 50 animators and 500 widgets share

// Entered through shootDown, whose definition lists it. The 115 it writes is neither below 1 nor
// equal to 1, 4, 5 or 15, so it meets no condition of the controller. It lasts until the next
// round writes the parameter again.
class PoseHook : public StateMachineBehaviour {
  public:
    void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override {
        animator.SetInteger("state", 115);
    }
};
REGISTER_STATE_BEHAVIOUR(PoseHook);

// Target of the clips: their curve writes value and their event calls Pulse, both looked up by the
// strings registered below.
class Gauge : public Behaviour {
    COMPONENT(Gauge, Behaviour)
  public:
    float value  = 0;
    int   pulses = 0;
    void  Pulse() { ++pulses; }
};
REGISTER_COMPONENT(Gauge) {
    type.Field("value", &Gauge::value).Method("Pulse", &Gauge::Pulse);
}

// Apart from the return from fireBazooka, each transition leaves from Any State, so a new
// parameter value can take an animator straight from one pose to another.
constexpr const char* kSoldier = R"({
  "parameters": [{"name": "state", "type": "Int", "default": -1},
                 {"name": "isStatic", "type": "Bool"},
                 {"name": "MuzzleFlashActive", "type": "Bool"},
                 {"name": "FireBazooka", "type": "Trigger"}],
  "layers": [{"states": [
      {"name": "idle", "length": 2, "loop": true},
      {"name": "walk", "length": 1, "loop": true},
      {"name": "run", "length": 0.7, "loop": true},
      {"name": "shoot", "length": 0.4, "loop": true},
      {"name": "shootDown", "length": 0.5, "behaviours": ["PoseHook"]},
      {"name": "fireBazooka", "length": 1.2}],
    "transitions": [
      {"from": "Any State", "to": "idle", "duration": 0.2,
       "conditions": [{"parameter": "state", "mode": "Less", "threshold": 1}]},
      {"from": "Any State", "to": "walk", "duration": 0.2,
       "conditions": [{"parameter": "state", "mode": "Equals", "threshold": 1}]},
      {"from": "Any State", "to": "run", "duration": 0.2,
       "conditions": [{"parameter": "state", "mode": "Equals", "threshold": 4}]},
      {"from": "Any State", "to": "shoot", "duration": 0.1,
       "conditions": [{"parameter": "state", "mode": "Equals", "threshold": 5}]},
      {"from": "Any State", "to": "shootDown",
       "conditions": [{"parameter": "state", "mode": "Equals", "threshold": 15}]},
      {"from": "Any State", "to": "fireBazooka",
       "conditions": [{"parameter": "FireBazooka", "mode": "If"}]},
      {"from": "fireBazooka", "to": "shoot", "hasExitTime": true, "exitTime": 1}]}]})";

// Each call makes a new clip, so no two animations share one. The value curve rises to its peak at
// 0.25 s, when the event fires, and is back at 0 at 0.5 s. Fire and Ready drive the same two
// properties, which gives a cross-fade two curves to mix for each.
std::shared_ptr<AnimationClip> Clip(const char* name, float to, WrapMode mode) {
    auto c      = std::make_shared<AnimationClip>();
    c->name     = name;
    c->length   = 0.5f;
    c->wrapMode = mode;
    c->SetCurve("", "Gauge", "value", AnimationCurve::Linear({{0, 0}, {0.25f, to}, {0.5f, 0}}));
    c->SetCurve("", "Transform", "localPosition.z", AnimationCurve::Linear({{0, 0}, {0.5f, -1}}));
    c->AddEvent({0.25f, "Pulse", Value()});
    return c;
}

void BM_AnimationPhase(benchmark::State& state) {
    Log::SetStandardSink(false);
    Log::SetEnabled(false);
    PlayerPrefs::UseMemory();
    Engine::Reset();
    // Added after the reset and before the animators, which refer to it by name.
    AnimatorController::Add("Soldier", kSoldier);
    std::vector<Ref<Animator>>  animators;
    std::vector<Ref<Animation>> animations;
    for (int i = 0; i < kAnimators; ++i) {
        auto a                       = GameObject::Create("soldier")->AddComponent<Animator>();
        a->runtimeAnimatorController = "Soldier";
        animators.push_back(a);
    }
    for (int i = 0; i < kAnimations; ++i) {
        auto go = GameObject::Create("gun");
        go->AddComponent<Gauge>();
        auto a = go->AddComponent<Animation>();
        a->AddClip(Clip("Fire", 1, WrapMode::Loop));
        a->AddClip(Clip("Ready", 2, WrapMode::PingPong));
        a->Play("Fire");  // binds its curves
        a->Play("Ready");
        animations.push_back(a);
    }
    Engine::RunFrames(3);  // every state entered, every curve bound, buffers at size

    // One pass over the list meets each condition on the state parameter: -1 for idle, then 1, 4,
    // 5 and 15, and back down.
    static const int brainStates[] = {-1, 1, 4, 5, 15, 5, 4, 1};
    long             frame         = 0;
    // The library may run this function several times with growing iteration counts, so the count
    // starts again with each run.
    allocations                    = 0;
    counting                       = true;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kAnimators; ++i) {
            Animator& a = *animators[static_cast<size_t>(i)];
            // A value is held for ten rounds, and neighbouring animators are one entry apart. In
            // round 25, animator 3 reads entry (2 + 3) % 8 = 5, which is 5, for shoot.
            a.SetInteger("state", brainStates[(frame / 10 + i) % 8]);
            // True for ten of the 50 animators in a round. No transition tests it, so it adds the
            // cost of the write alone.
            a.SetBool("MuzzleFlashActive", (frame + i) % 5 == 0);
            // 97 exceeds the number of animators, so at most one fires per round.
            if ((frame + i) % 97 == 0) a.SetTrigger("FireBazooka");
            benchmark::DoNotOptimize(a.GetCurrentAnimatorStateInfo(0).IsName("shoot"));
        }
        for (int i = 0; i < kAnimations; ++i) {
            Animation& a = *animations[static_cast<size_t>(i)];
            // The two fades of one animation are 15 rounds apart: animation 5 fades to Fire in
            // round 25 and to Ready in round 40.
            if ((frame + i) % 30 == 0) {
                a.Rewind("Fire");
                a.CrossFade("Fire", 0.1f);
            } else if ((frame + i) % 30 == 15) {
                a.CrossFade("Ready", 0.2f);
            }
        }
        engine::detail::AnimationSystem::Tick();
    }
    // Lowered before the counters and the label are built, as those allocate too.
    counting = false;

    // A fraction shows even rare allocations: 5 in 1000 rounds give 0.005.
    const double perFrame          = static_cast<double>(allocations) / static_cast<double>(frame);
    state.counters["allocs/frame"] = perFrame;
    state.SetLabel(
        fmt::format("{} animators + {} clip animations; goal: Time <= {} us, "
                    "0 allocs/frame",
                    kAnimators, kAnimations, kGoalUs));
    Log::SetEnabled(true);
    Engine::Reset();
}
BENCHMARK(BM_AnimationPhase)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
