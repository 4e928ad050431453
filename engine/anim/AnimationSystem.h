#pragma once
// Engine internals: the animation phase. Enabled animators and clip animations enrol here; once
// per frame (EngineHooks::media) each advances by the frame time, in the order they enrolled.
// Everything is dropped on EngineHooks::reset. Game code never includes this.

#include <cstddef>

class Animator;
class Animation;

namespace engine::detail {

struct AnimationSystem {
    static void Enrol(Animator& a);
    static void Leave(Animator& a);
    static void Enrol(Animation& a);
    static void Leave(Animation& a);

    static void   Tick();   // one animation phase
    static void   Reset();  // drops every list and cache
    static size_t EnrolledAnimators();
    static size_t EnrolledAnimations();

    static int& SlotOf(Animator& a);
    static int& SlotOf(Animation& a);
};

}  // namespace engine::detail
