#include "engine/core/World.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Fields.h"

namespace engine::detail {

World& World::Get() {
    static World* world = [] {
        auto* w             = new World();  // never destroyed: statics may hold handles until exit
        w->persistent.name_ = "DontDestroyOnLoad";
        return w;
    }();
    return *world;
}

void ReportException(const Component& c, std::string_view callback, const char* what) {
    const GameObject* go = c.IsDestroyed() ? nullptr : &c.Owner();
    Log::Error("Exception in {}.{} on '{}': {}", c.TypeName(), callback,
               go ? go->name : std::string("(destroyed)"), what);
}

// --- Lifecycle -----------------------------------------------------------------------------

namespace {

void CollectActiveTree(GameObject& go, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(&go);
    for (Transform* child : go.GetTransform().Children()) {
        GameObject& c = child->Owner();
        if (c.activeSelf()) CollectActiveTree(c, out);
    }
}

void CollectTree(GameObject& go, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(&go);
    for (Transform* child : go.GetTransform().Children()) CollectTree(child->Owner(), out);
}

}  // namespace

void World::Wake(GameObject& go) {
    // Components added by an Awake are woken by AddComponent itself.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Ref<Component> c = go.components_[i];
        if (c->IsDestroyed() || !go.activeInHierarchy_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            Guarded(*c, "Awake", [&] { c->Awake(); });
        }
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->enabled_ && !b->live_ && go.activeInHierarchy_ && !b->IsDestroyed()) {
            b->live_ = true;
            Guarded(*b, "OnEnable", [&] { b->OnEnable(); });
            if (b->live_) Enroll(*b);
        }
    }
}

void World::Activate(GameObject& root) {
    std::vector<Ref<GameObject>> tree;
    CollectActiveTree(root, tree);
    // Mark the whole tree first: callbacks of a parent see its children active.
    for (auto& g : tree) g->activeInHierarchy_ = true;
    for (auto& g : tree) {
        if (g->IsDestroyed() || !g->activeInHierarchy_) continue;
        Wake(*g);
    }
}

void World::Deactivate(GameObject& root) {
    std::vector<Ref<GameObject>> tree;
    CollectActiveTree(root, tree);
    for (auto& g : tree) {
        if (!g->activeInHierarchy_) continue;
        g->activeInHierarchy_ = false;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
            if (!b) continue;
            scheduler.StopAll(*b);
            if (b->live_) {
                b->live_ = false;
                Unenroll(*b);
                Guarded(*b, "OnDisable", [&] { b->OnDisable(); });
            }
        }
    }
}

void World::OnComponentAdded(GameObject& go, Component& c) {
    if (!go.activeInHierarchy_ || go.template_) return;
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (b && b->enabled_ && !b->live_ && go.activeInHierarchy_ && !b->IsDestroyed()) {
        b->live_ = true;
        Guarded(*b, "OnEnable", [&] { b->OnEnable(); });
        if (b->live_) Enroll(*b);
    }
}

void World::SetBehaviourEnabled(Behaviour& b, bool on) {
    if (b.enabled_ == on) return;
    b.enabled_ = on;
    if (b.IsDestroyed() || !b.gameObject_ || !b.gameObject_->activeInHierarchy_ || !b.awoken_)
        return;
    if (on && !b.live_) {
        b.live_ = true;
        Guarded(b, "OnEnable", [&] { b.OnEnable(); });
        if (b.live_) Enroll(b);
    } else if (!on && b.live_) {
        b.live_ = false;
        Unenroll(b);
        Guarded(b, "OnDisable", [&] { b.OnDisable(); });
    }
}

void World::Enroll(Behaviour& b) {
    if (b.started_) {
        AddToLists(b);
    } else if (!b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.emplace_back(&b);
    }
}

void World::Unenroll(Behaviour& b) {
    RemoveFromLists(b);
}

void World::AddToLists(Behaviour& b) {
    const TypeInfo& t      = b.Type();
    const bool      has[4] = {t.hasFixedUpdate, t.hasUpdate, t.hasLateUpdate, t.hasOnGUI};
    for (int k = 0; k < kCallbackKinds; ++k) {
        if (!has[k] || b.slots_[k] >= 0) continue;
        auto& bucket = lists_[k].buckets[t.executionOrder];
        b.slots_[k]  = static_cast<std::int32_t>(bucket.size());
        bucket.push_back(&b);
    }
}

void World::RemoveFromLists(Behaviour& b) {
    for (int k = 0; k < kCallbackKinds; ++k) {
        if (b.slots_[k] < 0) continue;
        auto& bucket                             = lists_[k].buckets[b.Type().executionOrder];
        bucket[static_cast<size_t>(b.slots_[k])] = nullptr;
        b.slots_[k]                              = -1;
        lists_[k].holes                          = true;
    }
}

void World::CompactLists() {
    for (int k = 0; k < kCallbackKinds; ++k) {
        if (!lists_[k].holes) continue;
        lists_[k].holes = false;
        for (auto& [order, bucket] : lists_[k].buckets) {
            size_t out = 0;
            for (Behaviour* b : bucket) {
                if (!b) continue;
                b->slots_[k]  = static_cast<std::int32_t>(out);
                bucket[out++] = b;
            }
            bucket.resize(out);
        }
    }
}

void World::RunStartPass() {
    // Components woken by a Start start in this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Ref<Behaviour> b = startQueue_[i];
        b->startQueued_  = false;
        if (!b || !b->live_ || b->started_) continue;
        b->started_ = true;
        Guarded(*b, "Start", [&] { b->Start(); });
        if (b && b->live_) AddToLists(*b);
    }
    startQueue_.clear();
}

namespace {

// Calls one callback on every behaviour of a list. The exception handler sits outside the loop, so
// the common path is a plain virtual call; after a fault the loop resumes with the next behaviour.
template <void (Component::*Callback)()>
void CallAll(std::vector<Behaviour*>& bucket, const char* name) {
    const size_t n = bucket.size();  // behaviours enrolled meanwhile wait for the next frame
    size_t       i = 0;
    while (i < n) {
        try {
            for (; i < n; ++i) {
                if (Behaviour* b = bucket[i]) (b->*Callback)();
            }
        } catch (const std::exception& e) {
            if (bucket[i]) ReportException(*bucket[i], name, e.what());
            ++i;
        } catch (...) {
            if (bucket[i]) ReportException(*bucket[i], name, "unknown exception");
            ++i;
        }
    }
}

}  // namespace

void World::Dispatch(CallbackKind kind) {
    for (auto& [order, bucket] : lists_[kind].buckets) {
        switch (kind) {
            case kFixedUpdate:
                CallAll<&Component::FixedUpdate>(bucket, "FixedUpdate");
                break;
            case kUpdate:
                CallAll<&Component::Update>(bucket, "Update");
                break;
            case kLateUpdate:
                CallAll<&Component::LateUpdate>(bucket, "LateUpdate");
                break;
            case kOnGUI:
                CallAll<&Component::OnGUI>(bucket, "OnGUI");
                break;
            default:
                break;
        }
    }
}

// --- Destruction ---------------------------------------------------------------------------

void World::RequestDestroy(Object& object, float delay) {
    if (object.IsDestroyed()) return;
    if (auto* t = dynamic_cast<Transform*>(&object)) {
        Log::Error("Destroying the Transform of '{}' is not allowed; destroy its object instead",
                   t->Owner().name);
        return;
    }
    const double due = gameTime + (delay > 0 ? delay : 0);
    float&       at  = ObjectAccess::DestroyAt(object);
    if (at >= 0 && at <= due) return;  // the earliest request wins
    at = static_cast<float>(due);
    destroyQueue_.push_back({Ref<Object>(&object), due});
}

void World::ProcessDestroyQueue() {
    if (destroyQueue_.empty()) return;
    std::vector<DestroyRequest> due;
    std::vector<DestroyRequest> later;
    for (auto& r : destroyQueue_) {
        if (r.object.get()->IsDestroyed()) continue;
        if (static_cast<float>(r.due) != ObjectAccess::DestroyAt(*r.object.get()))
            continue;  // superseded
        (r.due <= gameTime ? due : later).push_back(std::move(r));
    }
    destroyQueue_ = std::move(later);
    for (auto& r : due) DestroyNow(*r.object.get());
}

void World::DestroyNow(Object& object) {
    if (object.IsDestroyed()) return;
    Ref<Object> hold(&object);
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyTree(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) return;
        DestroyComponent(*c);
    }
}

// A destroyed component lets go of its registered references to destroyed objects, so that
// objects that referred to each other are freed once the game holds neither.
void ReleaseDeadRefs(Component& c) {
    auto dead = [](const FieldInfo& f, void* p) {
        Object* o = f.readRef(p);
        if (o && o->IsDestroyed()) f.assignRef(p, nullptr);
    };
    for (const TypeInfo* t = &c.Type(); t; t = t->base)
        for (const FieldInfo& f : t->fields) ForEachRef(f, f.address(c), dead);
}

void World::DestroyComponent(Component& c) {
    Ref<Component> hold(&c);
    GameObject*    go = c.gameObject_;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        scheduler.StopAll(*b);
        if (b->live_) {
            b->live_ = false;
            Unenroll(*b);
            Guarded(*b, "OnDisable", [&] { b->OnDisable(); });
        }
    }
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    ObjectAccess::MarkDestroyed(c);
    c.gameObject_ = nullptr;
    ReleaseDeadRefs(c);
    if (go) std::erase_if(go->components_, [&](const Ref<Component>& r) { return r.get() == &c; });
}

void World::DestroyTree(GameObject& root) {
    Ref<GameObject> hold(&root);
    if (root.activeInHierarchy_) Deactivate(root);
    std::vector<Ref<GameObject>> tree;
    CollectTree(root, tree);
    for (auto& g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                scheduler.StopAll(*b);  // routines started by OnDisable
                if (b->live_) {
                    b->live_ = false;
                    Unenroll(*b);
                }
            }
            if (c->awoken_ && !c->IsDestroyed()) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    // Detach the root, then mark and unlink everything: the engine keeps no handle to a destroyed
    // object, so what the game still holds lives on alone and goes when its last handle does.
    if (root.transform_->parent_) {
        root.transform_->Unlink();
    } else {
        RemoveRoot(root);
    }
    for (auto& g : tree) {
        ObjectAccess::MarkDestroyed(*g);
        for (auto& c : g->components_) ObjectAccess::MarkDestroyed(*c);
    }
    for (auto& g : tree) {
        for (auto& c : g->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) scheduler.StopAll(*b);
            c->gameObject_ = nullptr;
            ReleaseDeadRefs(*c);
        }
        g->transform_->parent_ = nullptr;
        g->transform_->children_.clear();
        g->transform_ = nullptr;
        g->components_.clear();
        g->scene_             = nullptr;
        g->activeInHierarchy_ = false;
        ObjectAccess::MarkDestroyed(*g);
        g->self_ = nullptr;
    }
}

// --- Scene membership ----------------------------------------------------------------------

void World::AddRoot(GameObject& go, Scene& scene) {
    go.scene_ = &scene;
    scene.roots_.emplace_back(&go);
}

void World::RemoveRoot(GameObject& go) {
    if (!go.scene_) return;
    Ref<GameObject> hold(&go);
    std::erase_if(go.scene_->roots_, [&](const Ref<GameObject>& r) { return r.get() == &go; });
}

void World::MoveToPersistent(GameObject& go) {
    if (go.scene_ == &persistent) return;
    Ref<GameObject> hold(&go);
    RemoveRoot(go);
    AddRoot(go, persistent);
    std::vector<Ref<GameObject>> tree;
    CollectTree(go, tree);
    for (auto& g : tree) g->scene_ = &persistent;
}

// --- Invocations ---------------------------------------------------------------------------

void World::Invoke(Behaviour& b, std::string_view method, float delay, float rate, bool repeating) {
    const MethodInfo* m = b.Type().FindMethod(method);
    if (!m || m->takesArgument) {
        Log::Error("Trying to Invoke method: {}.{} couldn't be called.", b.TypeName(), method);
        return;
    }
    if (repeating && !(rate > 0)) {
        Log::Warning("InvokeRepeating {}.{}: the repeat rate must be above 0; invoking once",
                     b.TypeName(), method);
        repeating = false;
    }
    Invocation inv;
    inv.target = Ref<Behaviour>(&b);
    inv.method = m;
    inv.due    = gameTime + (delay > 0 ? delay : 0);
    inv.rate   = repeating ? rate : 0;
    inv.seq    = invokeSeq_++;
    invocations_.push_back(std::move(inv));
}

void World::CancelInvoke(const Behaviour& b, std::string_view method, bool all) {
    for (auto& inv : invocations_) {
        if (inv.target.get() == &b && (all || inv.method->name == method)) inv.cancelled = true;
    }
}

bool World::IsInvoking(const Behaviour& b, std::string_view method, bool any) const {
    for (auto& inv : invocations_) {
        if (!inv.cancelled && inv.target.get() == &b && (any || inv.method->name == method))
            return true;
    }
    return false;
}

void World::RunInvocations() {
    if (invocations_.empty()) return;
    // The due ones at the start of the pass, earliest first; invocations made meanwhile wait.
    // Indices stay valid: entries are only appended until the pass ends.
    std::vector<size_t> due;
    for (size_t i = 0; i < invocations_.size(); ++i) {
        if (!invocations_[i].cancelled && invocations_[i].due <= gameTime) due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        const Invocation& x = invocations_[a];
        const Invocation& y = invocations_[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    for (size_t index : due) {
        Invocation& inv = invocations_[index];
        if (inv.cancelled) continue;
        if (!inv.target) {
            inv.cancelled = true;  // dropped with its object
            continue;
        }
        Ref<Behaviour>    target = inv.target;
        const MethodInfo* m      = inv.method;
        if (inv.rate > 0) {
            inv.due += inv.rate;
        } else {
            inv.cancelled = true;
        }
        Guarded(*target, m->name, [&] { m->call(*target, Value()); });
    }
    std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled || !i.target; });
}

}  // namespace engine::detail
