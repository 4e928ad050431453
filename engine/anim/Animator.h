#pragma once
// Animator: runs a state-machine controller (AnimatorController) on its object. Game code writes
// parameters by name; once per frame, in the animation phase, each layer advances its state's
// time by the frame time x speed, follows at most one transition and calls the state behaviours'
// enter and exit hooks. A disabled animator or an inactive object does not advance; enabled again
// it restarts from the default states with default parameters (unless keepAnimatorStateOnDisable).

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"

namespace engine::detail {
struct AnimationSystem;
}

// A snapshot of one layer's state, as the game and the hooks read it.
struct AnimatorStateInfo {
    int   fullPathHash    = 0;  // of "<layer>.<state>"
    int   shortNameHash   = 0;  // of "<state>"
    int   tagHash         = 0;
    float normalizedTime  = 0;  // 1 per clip length played; keeps growing while the state plays
    float length          = 0;  // s of the clip at speed 1
    float speed           = 1;  // the state's own speed
    float speedMultiplier = 1;  // the animator's speed
    bool  loop            = false;

    bool IsName(std::string_view name) const;  // short name or "<layer>.<state>"
    bool IsTag(std::string_view tag) const;
};

class Animator : public Behaviour {
    COMPONENT(Animator, Behaviour)
  public:
    Animator() = default;
    Animator(const Animator& o);  // the settings; the copy builds its own run-time state
    ~Animator() override;

    // --- Settings (scene data)
    std::string runtimeAnimatorController;       // resource name below Animators/; see the setter
    float       speed                      = 1;  // playback speed multiplier, >= 0
    bool        keepAnimatorStateOnDisable = false;  // keep states and parameters over a disable

    // The controller is read when the name is first set (scene data or the field before the first
    // use); to change it later, call the setter.
    void SetRuntimeAnimatorController(const std::string& name);
    void SetController(std::shared_ptr<const AnimatorController> controller);  // made in code
    const AnimatorController* controller() const { return controller_.get(); }

    // --- Parameters. An unknown name, or one of another type, is logged once and ignored.
    static int StringToHash(std::string_view name) { return engine::detail::AnimHash(name); }
    void       SetFloat(std::string_view name, float value);
    void       SetInteger(std::string_view name, int value);
    void       SetBool(std::string_view name, bool value);
    void       SetTrigger(std::string_view name);
    void       ResetTrigger(std::string_view name);
    float      GetFloat(std::string_view name) const;
    int        GetInteger(std::string_view name) const;
    bool       GetBool(std::string_view name) const;
    // The same by hash (StringToHash), for callers that keep it.
    void  SetFloat(int id, float value);
    void  SetInteger(int id, int value);
    void  SetBool(int id, bool value);
    void  SetTrigger(int id);
    void  ResetTrigger(int id);
    float GetFloat(int id) const;
    int   GetInteger(int id) const;
    bool  GetBool(int id) const;

    // --- States. Play and CrossFade take effect at the next animation phase; layer -1 is the
    // first layer holding the state; normalizedTime -infinity keeps a state that already plays
    // where it is and starts any other at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    void CrossFade(std::string_view state, float duration, int layer = -1,
                   float normalizedTime = kKeepTime);  // duration: s
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // empty outside a transition
    bool              IsInTransition(int layer) const;
    bool              HasState(int layer, int stateHash) const;
    int               layerCount() const;
    int               parameterCount() const;
    // Back to the default states and parameter values, without hooks.
    void Rebind();

    // The first state behaviour of type T made for this animator, or null.
    template <class T>
    T* GetBehaviour() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend struct engine::detail::AnimationSystem;

    struct Layer {
        int   state           = 0;
        float time            = 0;  // normalised
        bool  entered         = false;
        bool  fresh           = true;  // time set this frame: an exit time at it counts as crossed
        int   next            = -1;    // destination of the running transition
        float nextTime        = 0;
        float elapsed         = 0;  // s into the transition
        float duration        = 0;  // s
        int   pendingState    = -1;
        float pendingTime     = kKeepTime;
        float pendingDuration = 0;
    };
    struct Param {
        float f = 0;
        int   i = 0;  // ints, bools and triggers
    };

    void              EnsureBuilt() const;
    void              Build();
    void              ResetRuntime();
    void              Tick(float dt);
    void              TickLayer(int layer, float dt);
    void              ApplyPending(int layer);
    void              StartTransition(int layer, int destination, float offset, float duration);
    bool              Holds(const AnimatorTransition& t) const;
    bool              ExitTimeReached(const AnimatorTransition& t, float prev, float cur, bool loop,
                                      bool fresh) const;
    void              QueueHooks(bool enter, int layer, int state, float time);
    AnimatorStateInfo MakeInfo(int layer, int state, float time) const;
    int         ParamIndex(int id, std::string_view name, AnimatorControllerParameterType type,
                           const char* verb) const;
    void        RequestState(int stateHash, std::string_view name, int layer, float normalizedTime,
                             float duration, const char* verb);
    void        UseController(std::shared_ptr<const AnimatorController> controller);
    bool        LayerOk(int layer, const char* verb) const;
    void        WarnOnce(int key, const std::string& message) const;
    std::string Describe() const;

    std::shared_ptr<const AnimatorController>           controller_;
    std::shared_ptr<const AnimatorController>           pendingController_;  // set while ticking
    std::vector<Layer>                                  layers_;
    std::vector<Param>                                  params_;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours_;
    mutable std::vector<int>                            warned_;
    bool                                                built_          = false;
    bool                                                ticking_        = false;
    bool                                                rebuildPending_ = false;
    bool wasLive_ = false;  // enabled once; a later enable resets
    int  slot_    = -1;     // in the animation system's list
};
