/*
 * Runs one state machine for each layer of a shared controller, with times measured in state
 * lengths. Game code sets parameters, which transition conditions read, or asks for a state
 * through Play and CrossFade, which only record a request for the next Tick. Tick advances every
 * layer first, queuing enter and exit hooks on the way, and then calls them, so a hook sees all
 * layers already moved. Build makes the runtime arrays from the controller on first use, and a
 * controller set from inside a hook waits until the hooks are done.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

using engine::detail::AnimationSystem;
using ParamType = AnimatorControllerParameterType;

REGISTER_COMPONENT(Animator) {
    type.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
        .Field("speed", &Animator::speed)
        .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
        .Method("Rebind", &Animator::Rebind);
}

namespace {

// A hook waiting to be called once the animator's layers have advanced.
struct HookCall {
    StateMachineBehaviour* behaviour;
    bool                   enter;
    // Taken when the hook is queued, so it shows the state as it was at that moment even if the
    // layer has moved on.
    AnimatorStateInfo      info;
    int                    layer;
};

// One queue serves all animators. Each Tick handles only the entries behind the size it found and
// trims back to that size, so a Tick started from within a hook leaves the outer one's entries
// alone.
std::vector<HookCall>& Hooks() {
    static std::vector<HookCall> hooks = [] {
        std::vector<HookCall> h;
        h.reserve(64);
        return h;
    }();
    return hooks;
}

const char* ParamTypeName(ParamType t) {
    switch (t) {
        case ParamType::Float:
            return "Float";
        case ParamType::Int:
            return "Int";
        case ParamType::Bool:
            return "Bool";
        case ParamType::Trigger:
            return "Trigger";
    }
    return "?";
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int h = engine::detail::AnimHash(name);
    return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return engine::detail::AnimHash(tag) == tagHash;
}

// Layers, parameter values and behaviour instances are not copied: they belong to one animator,
// and the copy makes its own from the shared controller.
Animator::Animator(const Animator& o)
    : Behaviour(o),
      runtimeAnimatorController(o.runtimeAnimatorController),
      speed(o.speed),
      keepAnimatorStateOnDisable(o.keepAnimatorStateOnDisable),
      controller_(o.controller_) {}

Animator::~Animator() {
    // An animator destroyed while still enrolled would otherwise leave a dangling pointer in the
    // list.
    if (slot_ >= 0) AnimationSystem::Leave(*this);
}

// --- Lifecycle -------------------------------------------------------------------------------

void Animator::Awake() {
    EnsureBuilt();
}

void Animator::OnEnable() {
    EnsureBuilt();
    // The first enable skips the reset, so parameters set and states requested before it survive.
    // Later ones return to the defaults unless the state is to be kept.
    if (wasLive_ && !keepAnimatorStateOnDisable) ResetRuntime();
    wasLive_ = true;
    AnimationSystem::Enrol(*this);
}

void Animator::OnDisable() {
    AnimationSystem::Leave(*this);
}

void Animator::OnDestroy() {
    AnimationSystem::Leave(*this);
    if (!ticking_) behaviours_.clear();  // hooks may hold handles; inside a hook: after it
}

// --- Controller --------------------------------------------------------------------------------

void Animator::SetRuntimeAnimatorController(const std::string& name) {
    runtimeAnimatorController = name;
    UseController(name.empty() ? nullptr : AnimatorController::Load(name));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    runtimeAnimatorController = controller ? controller->name : "";
    UseController(std::move(controller));
}

// When called several times within one Tick, the last controller wins, since each call overwrites
// the pending one.
void Animator::UseController(std::shared_ptr<const AnimatorController> controller) {
    if (ticking_) {  // hooks are running on the old one: switch once they are done
        pendingController_ = std::move(controller);
        rebuildPending_    = true;
        return;
    }
    controller_ = std::move(controller);
    Build();
}

// Const so that getters can build on demand. Without a controller or a name it leaves built_
// false, so a name assigned to the field later is still picked up; once built, changing the field
// alone has no effect.
void Animator::EnsureBuilt() const {
    if (!built_ && (controller_ || !runtimeAnimatorController.empty()))
        const_cast<Animator*>(this)->Build();
}

void Animator::Build() {
    // Set before loading, so a name that yields no controller is not loaded again on every query.
    built_          = true;
    rebuildPending_ = false;
    if (!controller_ && !runtimeAnimatorController.empty())
        controller_ = AnimatorController::Load(runtimeAnimatorController);
    behaviours_.clear();
    layers_.clear();
    params_.clear();
    if (!controller_) return;
    const AnimatorController& c = *controller_;
    layers_.resize(c.layers.size());
    params_.resize(c.parameters.size());
    // Behaviours lie in one flat list by layer, then state, then position. QueueHooks finds them
    // by behaviourBegin plus an offset, so this order must match the controller's numbering: if
    // the first state has two and the next has one, that one sits at index 2.
    behaviours_.reserve(static_cast<size_t>(c.behaviourCount));
    for (const auto& layer : c.layers) {
        for (const auto& state : layer.states) {
            for (size_t i = 0; i < state.behaviours.size(); ++i) {
                auto b        = state.behaviours[i]();
                b->typeName_  = state.behaviourNames[i];
                // The hook names are joined once here, so Tick can hand them to Guarded without
                // building strings for each call.
                b->enterName_ = b->typeName_ + ".OnStateEnter";
                b->exitName_  = b->typeName_ + ".OnStateExit";
                behaviours_.push_back(std::move(b));
            }
        }
    }
    ResetRuntime();
}

// Puts parameters and layers back to the controller's defaults. A fresh Layer also drops pending
// requests and running transitions, and the next Tick enters the default state with its enter
// hook; the state left behind gets no exit hook.
void Animator::ResetRuntime() {
    if (!controller_) return;
    const AnimatorController& c = *controller_;
    for (size_t i = 0; i < params_.size(); ++i) {
        const auto& p = c.parameters[i];
        params_[i].f  = p.defaultFloat;
        // Bools and triggers share the integer slot, as 0 or 1.
        params_[i].i  = p.type == ParamType::Int ? p.defaultInt : (p.defaultBool ? 1 : 0);
    }
    for (size_t l = 0; l < layers_.size(); ++l) {
        layers_[l]       = Layer{};
        layers_[l].state = c.layers[l].defaultState;
    }
}

void Animator::Rebind() {
    EnsureBuilt();
    ResetRuntime();
}

// --- Diagnostics --------------------------------------------------------------------------------

std::string Animator::Describe() const {
    // The object's name is not asked for once the animator is destroyed.
    const std::string object = IsDestroyed() ? std::string("(destroyed)") : name();
    return fmt::format(
        "Animator on '{}' ({})", object,
        runtimeAnimatorController.empty() ? "no controller" : runtimeAnimatorController);
}

// Logs a message once per key for this animator, so a misspelt name used every frame gives a
// single line. Build does not clear the keys, so they also hold across a change of controller.
void Animator::WarnOnce(int key, const std::string& message) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning("{}: {}", Describe(), message);
}

// The common gate of all parameter setters and getters. It returns an index valid in both params_
// and the controller's parameters, or -1 after a warning when the parameter is missing or of
// another type; setters then do nothing and getters return 0 or false.
int Animator::ParamIndex(int id, std::string_view name, ParamType type, const char* verb) const {
    EnsureBuilt();
    const int index = controller_ ? controller_->FindParameter(id) : -1;
    if (index < 0) {
        WarnOnce(id, name.empty() ? fmt::format("{}: no parameter with hash {} (ignored)", verb, id)
                                  : fmt::format("{}: no parameter '{}' (ignored)", verb, name));
        return -1;
    }
    const auto& p = controller_->parameters[static_cast<size_t>(index)];
    if (p.type != type) {
        // Mixing the id with a constant gives the type warning a key different from that of the
        // missing-parameter warning for the same id.
        WarnOnce(id ^ 0x5bd1e995,
                 fmt::format("{}: parameter '{}' is a {}, not a {} (ignored)", verb, p.name,
                             ParamTypeName(p.type), ParamTypeName(type)));
        return -1;
    }
    return index;
}

bool Animator::LayerOk(int layer, const char* verb) const {
    EnsureBuilt();
    if (layer >= 0 && static_cast<size_t>(layer) < layers_.size()) return true;
    WarnOnce(0x7a11a000 + layer,
             fmt::format("{}: no layer {} (the controller has {})", verb, layer, layers_.size()));
    return false;
}

// --- Parameters ---------------------------------------------------------------------------------

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = ParamIndex(StringToHash(name), name, ParamType::Float, "SetFloat"); i >= 0)
        params_[size_t(i)].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = ParamIndex(StringToHash(name), name, ParamType::Int, "SetInteger"); i >= 0)
        params_[size_t(i)].i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParamIndex(StringToHash(name), name, ParamType::Bool, "SetBool"); i >= 0)
        params_[size_t(i)].i = value ? 1 : 0;
}
// The trigger stays set until a taken transition has it among its conditions, or until
// ResetTrigger or a runtime reset clears it. Setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name) {
    if (int i = ParamIndex(StringToHash(name), name, ParamType::Trigger, "SetTrigger"); i >= 0)
        params_[size_t(i)].i = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = ParamIndex(StringToHash(name), name, ParamType::Trigger, "ResetTrigger"); i >= 0)
        params_[size_t(i)].i = 0;
}
float Animator::GetFloat(std::string_view name) const {
    int i = ParamIndex(StringToHash(name), name, ParamType::Float, "GetFloat");
    return i >= 0 ? params_[size_t(i)].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    int i = ParamIndex(StringToHash(name), name, ParamType::Int, "GetInteger");
    return i >= 0 ? params_[size_t(i)].i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    int i = ParamIndex(StringToHash(name), name, ParamType::Bool, "GetBool");
    return i >= 0 && params_[size_t(i)].i != 0;
}

// The overloads by hash skip hashing a string on each call; their empty name makes the warning
// print the hash instead.
void Animator::SetFloat(int id, float value) {
    if (int i = ParamIndex(id, {}, ParamType::Float, "SetFloat"); i >= 0)
        params_[size_t(i)].f = value;
}
void Animator::SetInteger(int id, int value) {
    if (int i = ParamIndex(id, {}, ParamType::Int, "SetInteger"); i >= 0)
        params_[size_t(i)].i = value;
}
void Animator::SetBool(int id, bool value) {
    if (int i = ParamIndex(id, {}, ParamType::Bool, "SetBool"); i >= 0)
        params_[size_t(i)].i = value ? 1 : 0;
}
void Animator::SetTrigger(int id) {
    if (int i = ParamIndex(id, {}, ParamType::Trigger, "SetTrigger"); i >= 0)
        params_[size_t(i)].i = 1;
}
void Animator::ResetTrigger(int id) {
    if (int i = ParamIndex(id, {}, ParamType::Trigger, "ResetTrigger"); i >= 0)
        params_[size_t(i)].i = 0;
}
float Animator::GetFloat(int id) const {
    int i = ParamIndex(id, {}, ParamType::Float, "GetFloat");
    return i >= 0 ? params_[size_t(i)].f : 0.0f;
}
int Animator::GetInteger(int id) const {
    int i = ParamIndex(id, {}, ParamType::Int, "GetInteger");
    return i >= 0 ? params_[size_t(i)].i : 0;
}
bool Animator::GetBool(int id) const {
    int i = ParamIndex(id, {}, ParamType::Bool, "GetBool");
    return i >= 0 && params_[size_t(i)].i != 0;
}

// --- States -------------------------------------------------------------------------------------

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    RequestState(StringToHash(state), state, layer, normalizedTime, 0, "Play");
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    RequestState(stateHash, {}, layer, normalizedTime, 0, "Play");
}

// The duration is in seconds of animator time, that is, after scaling by speed. A negative one
// becomes 0, which switches at once like Play.
void Animator::CrossFade(std::string_view state, float duration, int layer, float normalizedTime) {
    RequestState(StringToHash(state), state, layer, normalizedTime, std::max(0.0f, duration),
                 "CrossFade");
}

// A negative layer searches the layers in order and takes the first that has the state; otherwise
// only the given layer is searched. A newer request replaces one not yet applied, so the last call
// before a Tick wins.
void Animator::RequestState(int hash, std::string_view name, int layer, float normalizedTime,
                            float duration, const char* verb) {
    EnsureBuilt();
    int state = -1;
    if (layer < 0) {
        for (size_t l = 0; l < layers_.size() && state < 0; ++l) {
            // The controller needs no null check here: Build leaves layers_ empty without one, so
            // the loop does not run.
            state = controller_->FindState(static_cast<int>(l), hash);
            if (state >= 0) layer = static_cast<int>(l);
        }
    } else if (LayerOk(layer, verb)) {
        state = controller_->FindState(layer, hash);
    } else {
        return;
    }
    if (state < 0) {
        WarnOnce(hash, name.empty() ? fmt::format("{}: no state with hash {} (ignored)", verb, hash)
                                    : fmt::format("{}: no state '{}' (ignored)", verb, name));
        return;
    }
    Layer& L          = layers_[static_cast<size_t>(layer)];
    L.pendingState    = state;
    L.pendingTime     = normalizedTime;
    L.pendingDuration = duration;
}

// Both indices must be valid. The time is not wrapped for looping states, so 2.25 means a quarter
// into the third pass.
AnimatorStateInfo Animator::MakeInfo(int layer, int state, float time) const {
    const AnimatorState& s =
        controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    AnimatorStateInfo info;
    info.fullPathHash    = s.fullPathHash;
    info.shortNameHash   = s.nameHash;
    info.tagHash         = s.tagHash;
    info.normalizedTime  = time;
    info.length          = s.length;
    info.speed           = s.speed;
    info.speedMultiplier = speed;
    info.loop            = s.loop;
    return info;
}

// Reports the state the layer is in now: a request from Play shows up only after the next Tick,
// and during a transition this is still the state being left.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!LayerOk(layer, "GetCurrentAnimatorStateInfo")) return {};
    const Layer& L = layers_[static_cast<size_t>(layer)];
    return MakeInfo(layer, L.state, L.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!LayerOk(layer, "GetNextAnimatorStateInfo")) return {};
    const Layer& L = layers_[static_cast<size_t>(layer)];
    return L.next >= 0 ? MakeInfo(layer, L.next, L.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return LayerOk(layer, "IsInTransition") && layers_[static_cast<size_t>(layer)].next >= 0;
}

bool Animator::HasState(int layer, int stateHash) const {
    EnsureBuilt();
    return controller_ && controller_->FindState(layer, stateHash) >= 0;
}

int Animator::layerCount() const {
    EnsureBuilt();
    return static_cast<int>(layers_.size());
}

int Animator::parameterCount() const {
    EnsureBuilt();
    return static_cast<int>(params_.size());
}

// --- The animation phase ------------------------------------------------------------------------

void Animator::QueueHooks(bool enter, int layer, int state, float time) {
    const AnimatorState& s =
        controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    if (s.behaviours.empty()) return;
    const AnimatorStateInfo info = MakeInfo(layer, state, time);
    // The queue holds raw pointers into behaviours_, so that list must not be cleared before the
    // hooks have run. This is why UseController and OnDestroy check ticking_.
    for (size_t i = 0; i < s.behaviours.size(); ++i)
        Hooks().push_back(
            {behaviours_[static_cast<size_t>(s.behaviourBegin) + i].get(), enter, info, layer});
}

// Expects dt already scaled by the animator's speed, as the animation phase passes it.
void Animator::Tick(float dt) {
    if (!built_) EnsureBuilt();
    if (!controller_ || layers_.empty()) return;
    auto&        hooks = Hooks();
    const size_t first = hooks.size();
    ticking_           = true;
    for (size_t l = 0; l < layers_.size(); ++l) TickLayer(static_cast<int>(l), dt);
    // The size is read anew on each pass, and the remaining hooks are dropped once one of them
    // destroys the animator.
    for (size_t i = first; i < hooks.size() && !IsDestroyed(); ++i) {
        // Copied, because a hook may cause the queue to grow and move its entries.
        const HookCall h = hooks[i];
        if (h.enter)
            engine::detail::Guarded(*this, h.behaviour->enterName_,
                                    [&] { h.behaviour->OnStateEnter(*this, h.info, h.layer); });
        else
            engine::detail::Guarded(*this, h.behaviour->exitName_,
                                    [&] { h.behaviour->OnStateExit(*this, h.info, h.layer); });
    }
    hooks.resize(first);
    ticking_ = false;
    // Does the clearing that OnDestroy put off while hooks were running.
    if (IsDestroyed()) {
        behaviours_.clear();
        return;
    }
    if (rebuildPending_) {
        controller_ = std::move(pendingController_);
        Build();
    }
}

void Animator::TickLayer(int layer, float dt) {
    Layer&                         L  = layers_[static_cast<size_t>(layer)];
    const AnimatorControllerLayer& CL = controller_->layers[static_cast<size_t>(layer)];
    // Applied before the first entry, so a Play made before the first Tick replaces the default
    // state without that state's hooks being called.
    if (L.pendingState >= 0) ApplyPending(layer);
    if (!L.entered) {
        L.entered = true;
        QueueHooks(true, layer, L.state, L.time);
    }

    const AnimatorState& S    = CL.states[static_cast<size_t>(L.state)];
    const float          prev = L.time;
    // Time counts state lengths: dt 0.1 at speed 2 in a state 0.5 s long adds 0.4. It grows past 1
    // without wrapping, which ExitTimeReached relies on to count loops.
    L.time += dt * S.speed / S.length;
    const bool fresh = L.fresh;
    L.fresh          = false;

    // During a transition both states advance and no other transition is tested; only a Play or
    // CrossFade request can cut in.
    if (L.next >= 0) {
        const AnimatorState& N = CL.states[static_cast<size_t>(L.next)];
        L.nextTime += dt * N.speed / N.length;
        L.elapsed += dt;
        if (L.elapsed >= L.duration) {
            // Only the exit hook is queued here, as the enter hook of the next state was queued
            // when the transition began. Time beyond the duration is not lost, because nextTime
            // has already taken the whole dt.
            QueueHooks(false, layer, L.state, L.time);
            L.state = L.next;
            L.time  = L.nextTime;
            L.next  = -1;
        }
        return;
    }

    // Any-state transitions come before the state's own, and within each list the first that holds
    // wins, so list order is priority.
    const AnimatorTransition* chosen = nullptr;
    for (const auto& t : CL.anyStateTransitions) {
        if (t.destination == L.state && !t.canTransitionToSelf) continue;
        if (Holds(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen) {
        for (const auto& t : S.transitions) {
            if (ExitTimeReached(t, prev, L.time, S.loop, fresh) && Holds(t)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) return;
    // Only the triggers of the chosen transition are used up; others stay set for a later frame.
    for (const auto& c : chosen->conditions)
        if (controller_->parameters[static_cast<size_t>(c.parameter)].type == ParamType::Trigger)
            params_[static_cast<size_t>(c.parameter)].i = 0;
    StartTransition(layer, chosen->destination, chosen->offset, chosen->duration);
}

// With no duration the layer switches at once, exit hook before enter hook, and starts exactly at
// the offset. Otherwise the enter hook is queued now, both states run side by side, and TickLayer
// queues the exit hook when the duration is over.
void Animator::StartTransition(int layer, int destination, float offset, float duration) {
    Layer& L = layers_[static_cast<size_t>(layer)];
    if (duration <= 0) {
        QueueHooks(false, layer, L.state, L.time);
        L.state = destination;
        L.time  = offset;
        L.fresh = true;
        QueueHooks(true, layer, L.state, L.time);
        return;
    }
    L.next     = destination;
    L.nextTime = offset;
    L.elapsed  = 0;
    L.duration = duration;
    QueueHooks(true, layer, L.next, L.nextTime);
}

void Animator::ApplyPending(int layer) {
    Layer&      L        = layers_[static_cast<size_t>(layer)];
    const int   target   = L.pendingState;
    // kKeepTime stands for no particular time: another state then starts at 0, while the current
    // state plays on undisturbed.
    const bool  keep     = L.pendingTime == kKeepTime;
    const float time     = keep ? 0.0f : L.pendingTime;
    const float duration = L.pendingDuration;
    L.pendingState       = -1;
    // The fade duration is ignored here, and entered stays false so that TickLayer queues the
    // target's enter hook right after.
    if (!L.entered) {  // the default state was never entered: start straight in the target
        L.state = target;
        L.time  = time;
        L.fresh = true;
        return;
    }
    // Cut short, the transition owes only the exit hook of the state being left. The target is
    // compared after this step, so asking for the state already being faded to completes the fade.
    if (L.next >= 0) {  // a running transition ends where it was going
        QueueHooks(false, layer, L.state, L.time);
        L.state = L.next;
        L.time  = L.nextTime;
        L.next  = -1;
    }
    // Restarting the current state moves its time but queues no exit or enter hooks.
    if (target == L.state) {
        if (!keep) {
            L.time  = time;
            L.fresh = true;
        }
        return;
    }
    StartTransition(layer, target, time, duration);
}

// All conditions must hold, so an empty list always does. If and IfNot read the integer slot,
// where bools and triggers live; the comparisons turn an Int into a float first.
bool Animator::Holds(const AnimatorTransition& t) const {
    using M = AnimatorConditionMode;
    for (const auto& c : t.conditions) {
        const Param& v = params_[static_cast<size_t>(c.parameter)];
        const bool   isInt =
            controller_->parameters[static_cast<size_t>(c.parameter)].type == ParamType::Int;
        const float value = isInt ? static_cast<float>(v.i) : v.f;
        bool        ok    = false;
        switch (c.mode) {
            case M::If:
                ok = v.i != 0;
                break;
            case M::IfNot:
                ok = v.i == 0;
                break;
            case M::Greater:
                ok = value > c.threshold;
                break;
            case M::Less:
                ok = value < c.threshold;
                break;
            case M::Equals:
                ok = value == c.threshold;
                break;
            case M::NotEqual:
                ok = value != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Expects the times before and after this frame's advance. A state that does not loop passes in
// every frame from the exit time on; a looping one passes only in the frame that crosses it. With
// exit time 0.75, going from 1.7 to 1.8 gives floor 1 against 0 and passes, while 1.8 to 1.9 gives
// 1 against 1 and waits for 2.75.
bool Animator::ExitTimeReached(const AnimatorTransition& t, float prev, float cur, bool loop,
                               bool fresh) const {
    if (!t.hasExitTime) return true;
    const float e = t.exitTime;
    if (cur < e) return false;
    if (!loop) return true;
    // For exit time 0 and a move from 0 to 0.1, both floors would be 0 and the state would wait a
    // whole loop; the nudge makes the earlier one -1.
    if (fresh) prev -= 1e-6f;  // a state entered at the exit time leaves at once
    return std::floor(cur - e) > std::floor(prev - e);
}
