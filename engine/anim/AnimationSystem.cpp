/*
 * Keeps two lists of enabled components, Animators and Animations, and advances them once per
 * media phase, animators first. Each component holds its own list index, reached through SlotOf,
 * with -1 for not enrolled, so enrolling twice does nothing and leaving needs no search. While
 * Tick runs, leaving only nulls the entry, which keeps the other indices valid until both lists
 * are compacted at its end.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"

namespace engine::detail {

namespace {

// Enrolled components in enrolment order. Leaving during the phase leaves a hole (null) that is
// closed after it, so hooks and events may enable, disable or destroy animations freely.
template <class T>
struct Roll {
    std::vector<T*> items;
    bool            holes = false;

    void Enrol(T& a) {
        if (AnimationSystem::SlotOf(a) >= 0) return;
        AnimationSystem::SlotOf(a) = static_cast<int>(items.size());
        items.push_back(&a);
    }
    void Leave(T& a, bool ticking) {
        if (AnimationSystem::SlotOf(a) < 0) return;
        items[static_cast<size_t>(AnimationSystem::SlotOf(a))] = nullptr;
        AnimationSystem::SlotOf(a)                             = -1;
        holes                                                  = true;
        if (!ticking) Compact();
    }
    void Compact() {
        if (!holes) return;
        holes = false;
        std::erase(items, nullptr);
        // Erasing shifts the later items, so their slots are rewritten: with index 1 of three
        // gone, the item at slot 2 moves to slot 1.
        for (size_t i = 0; i < items.size(); ++i)
            AnimationSystem::SlotOf(*items[i]) = static_cast<int>(i);
    }
    // Slots go back to -1 so that a component disabled or destroyed later returns early from Leave
    // and does not index the emptied list.
    void Clear() {
        for (T* a : items)
            if (a) AnimationSystem::SlotOf(*a) = -1;
        items.clear();
        holes = false;
    }
};

struct State {
    Roll<Animator>  animators;
    Roll<Animation> animations;
    bool            ticking = false;
};

// Never destroyed: components that outlive static destruction still leave it safely.
State& S() {
    static State* s = new State;
    return *s;
}

// The initializer runs the registration during static initialization; the value itself is not
// read.
[[maybe_unused]] const bool hooked = [] {
    EngineHooks::media().Add([] { AnimationSystem::Tick(); });
    EngineHooks::reset().Add([] { AnimationSystem::Reset(); });
    return true;
}();

}  // namespace

int& AnimationSystem::SlotOf(Animator& a) {
    return a.slot_;
}
int& AnimationSystem::SlotOf(Animation& a) {
    return a.slot_;
}

void AnimationSystem::Enrol(Animator& a) {
    S().animators.Enrol(a);
}
void AnimationSystem::Leave(Animator& a) {
    S().animators.Leave(a, S().ticking);
}
void AnimationSystem::Enrol(Animation& a) {
    S().animations.Enrol(a);
}
void AnimationSystem::Leave(Animation& a) {
    S().animations.Leave(a, S().ticking);
}

void AnimationSystem::Tick() {
    State&      s  = S();
    const float dt = Time::deltaTime();
    s.ticking      = true;
    // Those enrolled during the phase wait for the next frame.
    for (size_t i = 0, n = s.animators.items.size(); i < n; ++i) {
        Animator* a = s.animators.items[i];
        if (!a) continue;
        // Held across the call, because a hook may destroy this very component.
        Ref<Animator> hold(a);
        // A negative speed counts as 0, so it pauses the animator.
        a->Tick(dt * std::max(0.0f, a->speed));
    }
    for (size_t i = 0, n = s.animations.items.size(); i < n; ++i) {
        Animation* a = s.animations.items[i];
        if (!a) continue;
        Ref<Animation> hold(a);
        a->Tick(dt);
    }
    s.ticking = false;
    s.animators.Compact();
    s.animations.Compact();
}

void AnimationSystem::Reset() {
    State& s = S();
    s.animators.Clear();
    s.animations.Clear();
    s.ticking = false;
    AnimatorController::ClearCache();
    AnimationClip::ClearCache();
}

size_t AnimationSystem::EnrolledAnimators() {
    size_t n = 0;
    // Holes are skipped, as the count may be asked for during the phase.
    for (auto* a : S().animators.items) n += a != nullptr;
    return n;
}

size_t AnimationSystem::EnrolledAnimations() {
    size_t n = 0;
    for (auto* a : S().animations.items) n += a != nullptr;
    return n;
}

}  // namespace engine::detail
