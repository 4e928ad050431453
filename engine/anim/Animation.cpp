#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

using engine::detail::AnimationSystem;
using engine::detail::AnimHash;

REGISTER_COMPONENT(Animation) {
    type.Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode);
}

namespace {

// An event passed this frame, called once the animation has advanced.
struct PendingEvent {
    std::shared_ptr<const AnimationClip> clip;
    size_t                               index;
};

std::vector<PendingEvent>& Pending() {
    static std::vector<PendingEvent> pending = [] {
        std::vector<PendingEvent> p;
        p.reserve(64);
        return p;
    }();
    return pending;
}

constexpr int kMaxRepeatsPerFrame = 8;  // passes of one event in one frame of a very short loop

bool PlaysOnce(WrapMode m) {
    return m == WrapMode::Once || m == WrapMode::Default;
}

// Where in the clip a state's unwrapped time samples.
float ClipTime(const AnimationState& s) {
    const float len = s.length();
    switch (s.wrapMode) {
        case WrapMode::Loop:
            return Mathf::Repeat(s.time, len);
        case WrapMode::PingPong:
            return Mathf::PingPong(s.time, len);
        default:
            return Mathf::Clamp(s.time, 0.0f, len);
    }
}

int TransformPart(std::string_view field) {
    static const char* const parts[] = {
        "localPosition.x",    "localPosition.y",    "localPosition.z",
        "localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z",
        "localScale.x",       "localScale.y",       "localScale.z"};
    for (int i = 0; i < 9; ++i)
        if (field == parts[i]) return i;
    return -1;
}

}  // namespace

Animation::Animation(const Animation& o)
    : Behaviour(o),
      clips(o.clips),
      clip(o.clip),
      playAutomatically(o.playAutomatically),
      wrapMode(o.wrapMode) {
    for (const auto& s : o.states_) {
        AddClip(s->clip_, s->name_);
        AnimationState& c = *states_.back();
        c.speed           = s->speed;
        c.wrapMode        = s->wrapMode;
        c.layer           = s->layer;
    }
}

Animation::~Animation() {
    if (slot_ >= 0) AnimationSystem::Leave(*this);
}

// --- Lifecycle ---------------------------------------------------------------------------------

void Animation::Awake() {
    for (const std::string& file : clips) AddClips(file);
}

void Animation::OnEnable() {
    AnimationSystem::Enrol(*this);
    if (playAutomatically && !clip.empty() && !isPlaying()) Play(clip);
}

void Animation::OnDisable() {
    AnimationSystem::Leave(*this);
}

void Animation::OnDestroy() {
    AnimationSystem::Leave(*this);
    targets_.clear();  // the handles of animated components
    for (auto& s : states_) {
        s->bindings_.clear();
        s->bound_ = false;
    }
}

// --- Clips -------------------------------------------------------------------------------------

void Animation::AddClip(std::shared_ptr<const AnimationClip> c, std::string name) {
    if (!c) return;
    if (name.empty()) name = c->name;
    AnimationState* s = FindState(name);
    if (s && s->name_ != name) {
        WarnOnce(AnimHash(name), fmt::format("AddClip: clip names '{}' and '{}' share a hash; '{}' "
                                             "is not added",
                                             s->name_, name, name));
        return;
    }
    if (!s) {
        states_.push_back(std::make_unique<AnimationState>());
        s            = states_.back().get();
        s->name_     = name;
        s->nameHash_ = AnimHash(name);
    }
    s->clip_    = std::move(c);
    s->wrapMode = s->clip_->wrapMode != WrapMode::Default ? s->clip_->wrapMode : wrapMode;
    s->bound_   = false;
    s->bindings_.clear();
}

void Animation::AddClips(const std::string& file) {
    for (const auto& c : AnimationClip::LoadFile(file)) AddClip(c);
}

void Animation::RemoveClip(std::string_view name) {
    AnimationState* s = FindState(name);
    if (!s) return;
    std::erase_if(queue_, [&](const Queued& q) { return q.state == s; });
    std::erase_if(states_, [&](const auto& p) { return p.get() == s; });
}

void Animation::SetWrapMode(WrapMode mode) {
    wrapMode = mode;
    for (auto& s : states_) s->wrapMode = mode;
}

AnimationState* Animation::FindState(std::string_view name) const {
    const int h = AnimHash(name);  // names are checked for clashes when clips are added
    for (const auto& s : states_)
        if (s->nameHash_ == h) return s.get();
    return nullptr;
}

AnimationState& Animation::GetState(std::string_view name) {
    if (AnimationState* s = Require(name, "GetState")) return *s;
    detached_ = AnimationState{};
    return detached_;
}

// --- Diagnostics -------------------------------------------------------------------------------

std::string Animation::Describe() const {
    return fmt::format("Animation on '{}'", IsDestroyed() ? std::string("(destroyed)") : name());
}

void Animation::WarnOnce(int key, const std::string& message) {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning("{}: {}", Describe(), message);
}

AnimationState* Animation::Require(std::string_view name, const char* verb) {
    AnimationState* s = FindState(name);
    if (!s) WarnOnce(AnimHash(name), fmt::format("{}: no clip '{}' (ignored)", verb, name));
    return s;
}

// --- Playing -----------------------------------------------------------------------------------

bool Animation::InScope(const AnimationState& s, const AnimationState& other, PlayMode m) const {
    return &other != &s && (m == PlayMode::StopAll || other.layer == s.layer);
}

void Animation::StopState(AnimationState& s) {
    s.enabled        = false;
    s.time           = 0;
    s.weight         = 0;
    s.fadeRate_      = 0;
    s.stopWhenFaded_ = false;
    s.ended_         = false;
}

void Animation::StartState(AnimationState& s) {
    if (!s.enabled) {
        s.enabled    = true;
        s.fromStart_ = s.speed >= 0 ? s.time <= 0 : s.time >= s.length();
    }
    s.ended_ = false;
    if (!s.bound_) Bind(s);
}

bool Animation::Play(PlayMode mode) {
    if (clip.empty()) {
        WarnOnce(0, "Play: no default clip (ignored)");
        return false;
    }
    return Play(clip, mode);
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* s = Require(name, "Play");
    if (!s) return false;
    for (auto& o : states_)
        if (o->enabled && InScope(*s, *o, mode)) StopState(*o);
    StartState(*s);
    s->weight         = 1;
    s->fadeRate_      = 0;
    s->stopWhenFaded_ = false;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    AnimationState* s = Require(name, "CrossFade");
    if (!s) return;
    if (!(fadeLength > 0)) {
        Play(name, mode);
        return;
    }
    const float rate = 1.0f / fadeLength;
    for (auto& o : states_) {
        if (!o->enabled || !InScope(*s, *o, mode)) continue;
        o->fadeTarget_    = 0;
        o->fadeRate_      = rate;
        o->stopWhenFaded_ = true;
    }
    StartState(*s);
    s->fadeTarget_    = 1;
    s->fadeRate_      = rate;
    s->stopWhenFaded_ = false;
}

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* s = Require(name, "Blend");
    if (!s) return;
    StartState(*s);
    s->fadeTarget_    = Mathf::Clamp01(targetWeight);
    s->fadeRate_      = fadeLength > 0 ? 1.0f / fadeLength : 0.0f;
    s->stopWhenFaded_ = false;
    if (s->fadeRate_ == 0) s->weight = s->fadeTarget_;
}

AnimationState& Animation::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
    return CrossFadeQueued(name, 0, queue, mode);
}

AnimationState& Animation::CrossFadeQueued(std::string_view name, float fadeLength, QueueMode queue,
                                           PlayMode mode) {
    AnimationState* s = Require(name, "CrossFadeQueued");
    if (!s) return GetState(name);
    const float fade = std::max(0.0f, fadeLength);
    if (queue == QueueMode::PlayNow) {
        s->time    = s->speed >= 0 ? 0.0f : s->length();
        s->enabled = false;  // restarts from its start, events included
        if (fade > 0)
            CrossFade(name, fade, mode);
        else
            Play(name, mode);
        return *s;
    }
    queue_.push_back({s, fade, mode});
    StartQueued();
    return *s;
}

void Animation::Stop() {
    for (auto& s : states_) StopState(*s);
    queue_.clear();
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = Require(name, "Stop")) StopState(*s);
}

void Animation::Rewind() {
    for (auto& s : states_) {
        s->time       = s->speed >= 0 ? 0.0f : s->length();
        s->fromStart_ = true;
    }
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = Require(name, "Rewind")) {
        s->time       = s->speed >= 0 ? 0.0f : s->length();
        s->fromStart_ = true;
    }
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = FindState(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    if (!queue_.empty()) return true;
    for (const auto& s : states_)
        if (s->enabled) return true;
    return false;
}

void Animation::Sample() {
    ApplyCurves();
}

// --- The animation phase -----------------------------------------------------------------------

void Animation::Tick(float dt) {
    bool any = !queue_.empty();
    for (const auto& s : states_) any |= s->enabled;
    if (!any) return;

    auto&        pending = Pending();
    const size_t first   = pending.size();
    for (auto& s : states_)
        if (s->enabled) Advance(*s, dt);
    for (auto& s : states_)
        if (s->enabled) Fade(*s, dt);
    ApplyCurves();
    for (auto& s : states_)
        if (s->enabled && s->ended_) StopState(*s);
    StartQueued();
    FireEvents(first);
}

void Animation::Advance(AnimationState& s, float dt) {
    if (!s.bound_) Bind(s);
    const float from = s.time;
    s.time += dt * s.speed;
    if (!s.clip_->events.empty() && !s.stopWhenFaded_) CollectEvents(s, from, s.time);
    s.fromStart_ = false;
    if (PlaysOnce(s.wrapMode))
        s.ended_ = (s.speed > 0 && s.time >= s.length()) || (s.speed < 0 && s.time <= 0);
}

void Animation::Fade(AnimationState& s, float dt) {
    if (s.fadeRate_ <= 0) return;
    s.weight = Mathf::MoveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * dt);
    if (s.weight != s.fadeTarget_) return;
    s.fadeRate_ = 0;
    if (s.stopWhenFaded_ && s.weight <= 0) StopState(s);
}

bool Animation::QueueHeadMayStart(const Queued& q) const {
    for (const auto& o : states_) {
        if (!o->enabled || (o.get() != q.state && !InScope(*q.state, *o, q.mode))) continue;
        if (q.fade <= 0 || !PlaysOnce(o->wrapMode) || o->speed == 0) return false;
        const float left = o->speed > 0 ? (o->length() - o->time) / o->speed : o->time / -o->speed;
        if (left > q.fade) return false;
    }
    return true;
}

void Animation::StartQueued() {
    while (!queue_.empty() && QueueHeadMayStart(queue_.front())) {
        const Queued q = queue_.front();
        queue_.erase(queue_.begin());
        AnimationState& s = *q.state;
        StopState(s);
        s.time = s.speed >= 0 ? 0.0f : s.length();
        if (q.fade > 0)
            CrossFade(s.name_, q.fade, q.mode);
        else
            Play(s.name_, q.mode);
    }
}

void Animation::CollectEvents(AnimationState& s, float from, float to) {
    if (from == to && !s.fromStart_) return;
    const auto& events  = s.clip_->events;
    const float len     = s.length();
    const bool  forward = to > from || (to == from && s.speed >= 0);
    const float lo = std::min(from, to), hi = std::max(from, to);
    auto&       pending = Pending();
    // Is the moment u (unwrapped time) passed this frame? The start counts when fromStart.
    auto passed = [&](float u) {
        if (forward) return (u > lo || (s.fromStart_ && u == lo)) && u <= hi;
        return (u < hi || (s.fromStart_ && u == hi)) && u >= lo;
    };
    for (size_t i = 0; i < events.size(); ++i) {
        const float t = events[i].time;
        if (t < 0 || t > len) continue;
        int fired = 0;
        if (!(s.wrapMode == WrapMode::Loop || s.wrapMode == WrapMode::PingPong)) {
            if (passed(t)) pending.push_back({s.clip_, i});
            continue;
        }
        const bool  pingPong = s.wrapMode == WrapMode::PingPong;
        const float period   = pingPong ? 2 * len : len;
        const int   k0       = static_cast<int>(std::floor(lo / period));
        const int   k1       = static_cast<int>(std::floor(hi / period));
        for (int k = k0; k <= k1 && fired < kMaxRepeatsPerFrame; ++k) {
            const float base = static_cast<float>(k) * period;
            if (passed(base + t)) {
                pending.push_back({s.clip_, i});
                ++fired;
            }
            if (pingPong && t > 0 && t < len && passed(base + period - t)) {
                pending.push_back({s.clip_, i});
                ++fired;
            }
        }
    }
}

void Animation::FireEvents(size_t first) {
    auto& pending = Pending();
    for (size_t i = first; i < pending.size(); ++i) {
        if (IsDestroyed() || !Owner().activeInHierarchy()) break;
        const AnimationEvent& e = pending[i].clip->events[pending[i].index];
        engine::detail::Guarded(*this, "AnimationEvent",
                                [&] { Owner().SendMessage(e.functionName, e.parameter); });
    }
    pending.resize(first);
}

// --- Curves ------------------------------------------------------------------------------------

int Animation::FindTarget(Component& c, float* field, int part) {
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].component.get() == &c && targets_[i].field == field &&
            targets_[i].part == part)
            return static_cast<int>(i);
    targets_.push_back({Ref<Component>(&c), field, part, 0, 0});
    return static_cast<int>(targets_.size() - 1);
}

void Animation::Bind(AnimationState& s) {
    s.bound_ = true;
    s.bindings_.clear();
    if (!s.clip_ || IsDestroyed()) return;
    for (size_t i = 0; i < s.clip_->curves.size(); ++i) {
        const AnimationClipCurve& c    = s.clip_->curves[i];
        auto                      miss = [&](const std::string& what) {
            WarnOnce(AnimHash(s.name_ + "/" + c.path + "/" + c.type + "." + c.field),
                                          fmt::format("clip '{}': curve {} of '{}' at path '{}': {} (ignored)", s.name_,
                                                      c.field, c.type, c.path, what));
        };
        Ref<Transform> at = c.path.empty() ? transform() : transform()->Find(c.path);
        if (!at) {
            miss("no such child");
            continue;
        }
        if (c.type == "Transform") {
            const int part = TransformPart(c.field);
            if (part < 0)
                miss("not an animated part of a transform");
            else
                s.bindings_.push_back({FindTarget(*at, nullptr, part), &c.curve});
            continue;
        }
        Ref<Component> comp = at->Owner().GetComponent(c.type);
        if (!comp) {
            miss("no such component");
            continue;
        }
        const FieldInfo* f = comp->Type().FindField(c.field);
        if (!f || f->kind != FieldKind::Float) {
            miss("not a registered float field");
            continue;
        }
        auto* p = static_cast<float*>(f->address(*comp));
        s.bindings_.push_back({FindTarget(*comp, p, -1), &c.curve});
    }
}

void Animation::ApplyCurves() {
    if (targets_.empty()) return;
    for (auto& t : targets_) t.sum = t.weightIn = 0;
    for (const auto& s : states_) {
        if (!s->enabled || s->weight <= 0 || s->bindings_.empty()) continue;
        const float at = ClipTime(*s);
        for (const auto& b : s->bindings_) {
            Target& t = targets_[static_cast<size_t>(b.target)];
            t.sum += b.curve->Evaluate(at) * s->weight;
            t.weightIn += s->weight;
        }
    }
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        if (t.weightIn <= 0 || !t.component) continue;
        const float v = t.sum / t.weightIn;
        if (t.field) {
            *t.field = v;
            continue;
        }
        // A transform part: write its vector once, with the other animated axes of the group.
        auto&     tr    = static_cast<Transform&>(*t.component);
        const int group = t.part / 3;
        Vector3   vec   = group == 0   ? tr.localPosition()
                          : group == 1 ? tr.localEulerAngles()
                                       : tr.localScale();
        vec[t.part % 3] = v;
        for (size_t j = i + 1; j < targets_.size(); ++j) {
            Target& o = targets_[j];
            if (o.component.get() != t.component.get() || o.field || o.part / 3 != group ||
                o.weightIn <= 0)
                continue;
            vec[o.part % 3] = o.sum / o.weightIn;
            o.weightIn      = 0;  // written here
        }
        if (group == 0)
            tr.SetLocalPosition(vec);
        else if (group == 1)
            tr.SetLocalEulerAngles(vec);
        else
            tr.SetLocalScale(vec);
    }
}
