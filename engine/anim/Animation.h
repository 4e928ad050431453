#pragma once
// Animation: plays named clips on its object: play, cross-fade, queue, rewind, stop, per-clip
// speed (negative plays backward). Once per frame, in the animation phase, enabled states advance
// by the frame time x their speed, fades move their weights, their curves are blended by weight
// into the bound fields, and the events they passed call methods on the object by name.
// Curves are bound the first time their clip plays; a binding that finds nothing is logged once.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/core/Component.h"

namespace engine::detail {
struct AnimationSystem;
}

enum class QueueMode { CompleteOthers, PlayNow };
enum class PlayMode { StopSameLayer, StopAll };

class Animation : public Behaviour {
    COMPONENT(Animation, Behaviour)
  public:
    Animation() = default;
    Animation(const Animation& o);  // the clips and their settings, not what is playing
    ~Animation() override;

    // --- Settings (scene data)
    std::vector<std::string> clips;  // clip files below Animations/, added when the object wakes
    std::string              clip;   // the default clip, played by Play() and automatically
    bool                     playAutomatically = true;  // play `clip` when enabled and idle
    // For clips whose own mode is Default. In scene data: 0 Default (once), 1 Once, 2 Loop,
    // 3 PingPong, 4 ClampForever.
    WrapMode wrapMode = WrapMode::Default;

    // --- Clips. A clip under a name already used replaces it.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    void AddClips(const std::string& file);  // every clip of Animations/<file>
    void RemoveClip(std::string_view name);
    int  GetClipCount() const { return static_cast<int>(states_.size()); }
    void SetWrapMode(WrapMode mode);  // every state's

    // --- Playing. Unknown clip names are logged once and change nothing.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);  // the default clip
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    void CrossFade(std::string_view name, float fadeLength = 0.3f,
                   PlayMode mode = PlayMode::StopSameLayer);  // fadeLength: s
    void Blend(std::string_view name, float targetWeight = 1, float fadeLength = 0.3f);
    // Queued clips start, rewound, once every clip playing in their layer has ended (a cross-fade
    // starts fadeLength before that), one after another; PlayNow starts them at once.
    AnimationState& PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                               PlayMode mode = PlayMode::StopSameLayer);
    AnimationState& CrossFadeQueued(std::string_view name, float fadeLength = 0.3f,
                                    QueueMode queue = QueueMode::CompleteOthers,
                                    PlayMode  mode  = PlayMode::StopSameLayer);
    void            Stop();  // every state, rewound; the queue is dropped
    void            Stop(std::string_view name);
    void            Rewind();  // every state back to its start
    void            Rewind(std::string_view name);
    void            Sample();  // writes the curves of the enabled states now

    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;  // any state enabled or queued

    // The state of a clip; an unknown name gives a detached state (logged once).
    AnimationState& operator[](std::string_view name) { return GetState(name); }
    AnimationState& GetState(std::string_view name);
    AnimationState* FindState(std::string_view name) const;  // null when unknown
    const std::vector<std::unique_ptr<AnimationState>>& States() const { return states_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend struct engine::detail::AnimationSystem;

    // A field that curves drive, shared by the states that animate it.
    struct Target {
        Ref<Component> component;
        float*         field    = nullptr;  // a float field, or null for a transform part
        int            part     = -1;       // transform: 0..2 position, 3..5 euler, 6..8 scale
        float          sum      = 0;
        float          weightIn = 0;
    };
    struct Queued {
        AnimationState* state;
        float           fade;
        PlayMode        mode;
    };

    void            Tick(float dt);
    void            Advance(AnimationState& s, float dt);
    void            Fade(AnimationState& s, float dt);
    void            ApplyCurves();
    void            StartQueued();
    bool            QueueHeadMayStart(const Queued& q) const;
    void            CollectEvents(AnimationState& s, float from, float to);
    void            FireEvents(size_t first);
    void            Bind(AnimationState& s);
    int             FindTarget(Component& c, float* field, int part);
    void            StopState(AnimationState& s);
    void            StartState(AnimationState& s);
    bool            InScope(const AnimationState& s, const AnimationState& other, PlayMode m) const;
    AnimationState* Require(std::string_view name, const char* verb);
    void            WarnOnce(int key, const std::string& message);
    std::string     Describe() const;

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Target>                          targets_;
    std::vector<Queued>                          queue_;
    std::vector<int>                             warned_;
    AnimationState                               detached_;
    int                                          slot_ = -1;  // in the animation system's list
};
