#pragma once
// Engine internals: the one world of loaded objects, per-frame callback lists, the start queue,
// deferred destruction, invocations and the routine scheduler. Game code never includes this.

#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"

namespace engine::detail {

enum CallbackKind : int {
    kFixedUpdate   = 0,
    kUpdate        = 1,
    kLateUpdate    = 2,
    kOnGUI         = 3,
    kCallbackKinds = 4
};

// One per-frame callback list, in buckets by execution order. Removal leaves a hole that is
// compacted after the frame, so a list can change while it is being called.
struct CallbackList {
    std::map<int, std::vector<Behaviour*>> buckets;
    bool                                   holes = false;
};

struct Invocation {
    Ref<Behaviour>    target;
    const MethodInfo* method    = nullptr;
    double            due       = 0;
    double            rate      = 0;  // > 0 for a repeating invocation
    std::uint64_t     seq       = 0;
    bool              cancelled = false;
};

struct DestroyRequest {
    Ref<Object> object;
    double      due;
};

class World {
  public:
    static World& Get();

    // --- Scenes
    Scene       active;
    Scene       persistent;  // objects that survive scene loads
    std::string pendingScene;
    std::unordered_map<std::string, Ref<GameObject>> prefabs;  // templates by resource name
    std::vector<std::function<void()>>               startupHooks;
    bool                                             booted = false;

    // --- Clock (double precision; Time exposes floats)
    double gameTime = 0, unscaledTime = 0, fixedTime = 0;
    float  frameTime     = 1.0f / 60.0f;
    bool   quitRequested = false;

    // --- Lifecycle
    void Activate(GameObject& root);  // root became active in hierarchy
    // Roots (in order) that became active together: all are marked before the first Awake.
    void ActivateAll(std::span<GameObject* const> roots);
    void Deactivate(GameObject& root);  // root became inactive in hierarchy
    void OnComponentAdded(GameObject& go, Component& c);
    void SetBehaviourEnabled(Behaviour& b, bool on);
    void RequestDestroy(Object& object, float delay);
    void DestroyNow(Object& object);
    void ProcessDestroyQueue();
    void RunStartPass();
    void Dispatch(CallbackKind kind);
    void CompactLists();

    // --- Scene membership
    void AddRoot(GameObject& go, Scene& scene);
    void RemoveRoot(GameObject& go);
    void MoveToPersistent(GameObject& go);

    // --- Invocations
    void Invoke(Behaviour& b, std::string_view method, float delay, float rate, bool repeating);
    void CancelInvoke(const Behaviour& b, std::string_view method, bool all);
    bool IsInvoking(const Behaviour& b, std::string_view method, bool any) const;
    void RunInvocations();

    // --- Frame
    void ApplyPendingScene();
    void Reset();

    // --- Destroyed objects not yet freed: handles still hold them.
    void MarkDestroyed(Object& o);
    void ForgetDead(Object& o);  // from ~Object
    // Frees every destroyed object that neither a live object nor a handle held outside the
    // destroyed objects can reach, directly or through other destroyed objects. A handle belongs
    // to the destroyed object whose allocation (or registered list field) holds it; any other
    // handle (a static, a local, a live object's member, an unregistered container) keeps what it
    // reaches. Runs at each scene load and when many destroyed objects have piled up.
    void   CollectDead();
    void   CollectWhenCrowded();  // at the end of a frame
    size_t DeadCount() const { return dead_.size(); }

    Scheduler scheduler;
    int       nextInstanceId = 1;

  private:
    void Enroll(Behaviour& b);
    void Unenroll(Behaviour& b);
    void AddToLists(Behaviour& b);
    void RemoveFromLists(Behaviour& b);
    void DestroyTree(GameObject& root);
    void DestroyComponent(Component& c);
    void Wake(GameObject& go);

    CallbackList                lists_[kCallbackKinds];
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<DestroyRequest> destroyQueue_;
    std::vector<Invocation>     invocations_;
    std::uint64_t               invokeSeq_ = 0;
    std::vector<Object*>        dead_;             // destroyed, still held; index in deadIndex_
    size_t                      collectAt_ = 256;  // dead count that triggers a collection
};

// Calls f, catching and logging any exception with the component and callback names.
void ReportException(const Component& c, std::string_view callback, const char* what);
template <class F>
void Guarded(const Component& c, std::string_view callback, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportException(c, callback, e.what());
    } catch (...) {
        ReportException(c, callback, "unknown exception");
    }
}

inline std::vector<Ref<GameObject>>& SceneRoots(Scene& s) {
    return s.roots_;
}

// The collector's view of handles: which handles hold an object, and letting them all go at once.
struct HandleAccess {
    static const RefBase* First(const Object& o) { return o.handles_; }
    static const RefBase* Next(const RefBase& h) { return h.next_; }
    // Empties every handle of `o` without freeing it (they all lie in objects about to be freed).
    static void Drop(Object& o) {
        for (RefBase* h = o.handles_; h;) {
            RefBase* next = h->next_;
            h->obj_       = nullptr;
            h             = next;
        }
        o.handles_ = nullptr;
    }
};

struct ObjectAccess {
    static void       MarkDestroyed(Object& o) { World::Get().MarkDestroyed(o); }
    static float&     DestroyAt(Object& o) { return o.destroyAt_; }
    static void       SetActiveSelf(GameObject& go, bool on) { go.activeSelf_ = on; }
    static void       SetEnabledFlag(Behaviour& b, bool on) { b.enabled_ = on; }
    static Component* AttachNew(GameObject& go, const TypeInfo& type) {
        Component* c = type.create();
        go.Attach(c, type);
        return c;
    }
    static void MarkTemplateTree(GameObject& go) {
        go.template_ = true;
        for (Transform* c : go.transform_->children_) MarkTemplateTree(c->Owner());
    }
    static void LinkChild(GameObject& go, Transform& parent) {
        go.transform_->Link(&parent);
        go.transform_->MarkDirty();
    }
    static void SetSceneSettings(Scene& s, std::string json) { s.settingsJson_ = std::move(json); }
    static void SetScene(GameObject& go, Scene* s) { go.scene_ = s; }
};

}  // namespace engine::detail
