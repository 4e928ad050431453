/*
 * Drives the life of game objects and components: waking, starting, frame callbacks, destruction,
 * delayed calls by name and the freeing of destroyed objects. A behaviour that goes live is first
 * queued for Start; RunStartPass then moves it into the callback lists that Dispatch walks.
 * RequestDestroy queues an object, ProcessDestroyQueue passes the due ones to DestroyNow, and
 * CollectDead later frees destroyed objects that only other destroyed objects hold. Game callbacks
 * can re-enter these methods, so the flags are set before a callback runs and tested again after
 * it, and loops over containers that may change use indices and copied handles.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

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
    // DestroyComponent and DestroyTree clear gameObject_, so the owner is asked for only while the
    // component is not destroyed.
    const GameObject* go = c.IsDestroyed() ? nullptr : &c.Owner();
    Log::Error("Exception in {}.{} on '{}': {}", c.TypeName(), callback,
               go ? go->name : std::string("(destroyed)"), what);
}

// --- Lifecycle -----------------------------------------------------------------------------

namespace {

// Parents come before children. The starting object is taken whatever its own flag says, but a
// child switched off cuts away its whole subtree: if A has children B (off) and C, the result is
// A, C, without anything below B. The handles keep the objects in memory while callbacks run over
// the list.
void CollectActiveTree(GameObject& go, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(&go);
    for (Transform* child : go.GetTransform().Children()) {
        GameObject& c = child->Owner();
        if (c.activeSelf()) CollectActiveTree(c, out);
    }
}

// The component as a behaviour, read from its type descriptor (set when it was attached).
Behaviour* AsBehaviour(Component* c) {
    return c->Type().isBehaviour ? static_cast<Behaviour*>(c) : nullptr;
}

// Unlike CollectActiveTree this takes inactive objects too, because destruction and a change of
// scene must reach them as well.
void CollectTree(GameObject& go, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(&go);
    for (Transform* child : go.GetTransform().Children()) CollectTree(child->Owner(), out);
}

}  // namespace

// Brings the components of one active object to life in order: Awake once in a component's
// lifetime, then OnEnable for an enabled behaviour. Calling it again is harmless, since awoken_
// and live_ record what has already run.
void World::Wake(GameObject& go) {
    // Components added by an Awake are woken by AddComponent itself.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        // The copied handle keeps the component alive if its callback removes it, and stays valid
        // when an added component reallocates the vector.
        Ref<Component> c = go.components_[i];
        if (c->IsDestroyed() || !go.activeInHierarchy_) continue;
        if (!c->awoken_) {
            // Set before the call, so that an activation from inside Awake does not run Awake a
            // second time.
            c->awoken_ = true;
            Guarded(*c, "Awake", [&] { c->Awake(); });
        }
        auto* b = AsBehaviour(c.get());
        // Every condition is read after Awake, which may have disabled, deactivated or destroyed
        // the behaviour, or already made it live by switching it off and on.
        if (b && b->enabled_ && !b->live_ && go.activeInHierarchy_ && !b->IsDestroyed()) {
            b->live_ = true;
            Guarded(*b, "OnEnable", [&] { b->OnEnable(); });
            // OnEnable may have disabled its own behaviour, which clears live_; such a behaviour
            // must not be enrolled.
            if (b->live_) Enroll(*b);
        }
    }
}

void World::Activate(GameObject& root) {
    GameObject* one = &root;
    ActivateAll(std::span<GameObject* const>(&one, 1));
}

// Takes only roots that are switched on but not yet active. The state of their parents is not
// looked at, so the caller has to know that it permits activation. A root given twice, or standing
// below another given root, is collected twice, and the flags read by Wake keep its callbacks from
// being repeated.
void World::ActivateAll(std::span<GameObject* const> roots) {
    std::vector<Ref<GameObject>> trees;
    for (GameObject* r : roots)
        if (!r->IsDestroyed() && r->activeSelf_ && !r->activeInHierarchy_)
            CollectActiveTree(*r, trees);
    // Mark every tree first: an Awake or OnEnable sees all of them active, wherever they stand.
    for (auto& g : trees) g->activeInHierarchy_ = true;
    for (auto& g : trees) {
        // The Wake of an earlier object may have destroyed or deactivated this one.
        if (g->IsDestroyed() || !g->activeInHierarchy_) continue;
        Wake(*g);
    }
}

// Turns the tree off object by object, so an OnDisable still sees the objects later in the list as
// active, while activation marks them all beforehand.
void World::Deactivate(GameObject& root) {
    std::vector<Ref<GameObject>> tree;
    CollectActiveTree(root, tree);
    for (auto& g : tree) {
        // An earlier OnDisable may already have deactivated this object.
        if (!g->activeInHierarchy_) continue;
        g->activeInHierarchy_ = false;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            auto* b = AsBehaviour(g->components_[i].get());
            if (!b) continue;
            // Routines stop even on a behaviour that is not live: SetBehaviourEnabled leaves them
            // running, so a disabled behaviour can still have some.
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
    // On an inactive object awoken_ stays false, and Wake calls Awake once the object becomes
    // active.
    if (!go.activeInHierarchy_ || go.template_) return;
    // Set first, so that a Wake loop which reaches this newly appended component does not awaken
    // it again.
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    auto* b = AsBehaviour(&c);
    if (b && b->enabled_ && !b->live_ && go.activeInHierarchy_ && !b->IsDestroyed()) {
        b->live_ = true;
        Guarded(*b, "OnEnable", [&] { b->OnEnable(); });
        if (b->live_) Enroll(*b);
    }
}

// Here enabled_ is what was asked for, while live_ says that OnEnable has run without a matching
// OnDisable. The two differ while the object is inactive.
void World::SetBehaviourEnabled(Behaviour& b, bool on) {
    if (b.enabled_ == on) return;
    b.enabled_ = on;
    // Only the flag is recorded in these cases; Wake reads it later. Inside the behaviour's own
    // Awake awoken_ is already true, so a change made there takes effect at once.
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

// A behaviour that has not started goes through the start queue; one that is re-enabled after its
// Start returns straight to the lists. Enrolling twice does no harm, because startQueued_ and the
// slot numbers rule out a second entry.
void World::Enroll(Behaviour& b) {
    if (b.started_) {
        AddToLists(b);
    } else if (!b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.emplace_back(&b);
    }
}

// An entry in the start queue is left in place. RunStartPass skips it if the behaviour is not live
// by then, and uses it if the behaviour was enabled again.
void World::Unenroll(Behaviour& b) {
    RemoveFromLists(b);
}

void World::AddToLists(Behaviour& b) {
    const TypeInfo& t      = b.Type();
    // The order must match the values of CallbackKind, since k indexes this array, slots_ and
    // lists_ alike.
    const bool      has[4] = {t.hasFixedUpdate, t.hasUpdate, t.hasLateUpdate, t.hasOnGUI};
    for (int k = 0; k < kCallbackKinds; ++k) {
        // A slot is the behaviour's index in its bucket, or negative when it is not in that list.
        if (!has[k] || b.slots_[k] >= 0) continue;
        auto& bucket = lists_[k].buckets[t.executionOrder];
        b.slots_[k]  = static_cast<std::int32_t>(bucket.size());
        bucket.push_back(&b);
    }
}

// Leaves a hole instead of erasing, so a CallAll in progress keeps its position and the other
// slots stay right. Removing b from [a, b, c] gives [a, null, c]; c keeps slot 2 until
// CompactLists moves it to 1.
void World::RemoveFromLists(Behaviour& b) {
    for (int k = 0; k < kCallbackKinds; ++k) {
        if (b.slots_[k] < 0) continue;
        auto& bucket                             = lists_[k].buckets[b.Type().executionOrder];
        bucket[static_cast<size_t>(b.slots_[k])] = nullptr;
        b.slots_[k]                              = -1;
        lists_[k].holes                          = true;
    }
}

// Moves entries to lower indices, so it must not run while CallAll is walking a bucket: behaviours
// could be skipped.
void World::CompactLists() {
    for (int k = 0; k < kCallbackKinds; ++k) {
        if (!lists_[k].holes) continue;
        lists_[k].holes = false;
        for (auto& [order, bucket] : lists_[k].buckets) {
            size_t out = 0;
            for (Behaviour* b : bucket) {
                if (!b) continue;
                b->slots_[k]  = static_cast<std::int32_t>(out);
                // Writing in place is sound because out never passes the position being read.
                bucket[out++] = b;
            }
            bucket.resize(out);
        }
    }
}

void World::RunStartPass() {
    // In execution order, enrolment order within one order. Components woken by a Start start in
    // this same pass, after the batch that woke them.
    auto earlier = [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        return a.get()->Type().executionOrder < b.get()->Type().executionOrder;
    };
    for (size_t begin = 0; begin < startQueue_.size();) {
        // The batch ends here; what a Start enrols is appended and forms the next batch. With A
        // (order 0), B (-10) and C (0) queued, the calls go B, A, C. If A's Start wakes D (-20), D
        // still comes after C.
        const size_t end   = startQueue_.size();
        const auto   first = startQueue_.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto   last  = startQueue_.begin() + static_cast<std::ptrdiff_t>(end);
        // The stable sort keeps enrolment order among equals, and the check avoids sorting a batch
        // already in order. The iterators are not used past this point, since a Start may
        // reallocate the queue.
        if (!std::is_sorted(first, last, earlier)) std::stable_sort(first, last, earlier);
        for (size_t i = begin; i < end; ++i) {
            Ref<Behaviour> b = startQueue_[i];
            // Cleared before the tests, so a behaviour skipped because it is not live can be
            // queued again when it is next enabled.
            b->startQueued_  = false;
            if (!b || !b->live_ || b->started_) continue;
            // Set before the call, so that a Start which disables and re-enables its behaviour
            // leads to the lists and not back to the queue.
            b->started_ = true;
            Guarded(*b, "Start", [&] { b->Start(); });
            if (b && b->live_) AddToLists(*b);
        }
        begin = end;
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
                // The slot is read afresh each time, as an earlier callback may have emptied it or
                // made the vector reallocate.
                if (Behaviour* b = bucket[i]) (b->*Callback)();
            }
        } catch (const std::exception& e) {
            // The slot is empty when the behaviour left the list before throwing.
            if (bucket[i]) ReportException(*bucket[i], name, e.what());
            // Steps past the behaviour that threw; otherwise the outer loop would call it again
            // without end.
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
        // The switch turns the run-time kind into the template argument CallAll needs.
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
    if (typeid(object) == typeid(Transform)) {  // final: no type derives from it
        Log::Error("Destroying the Transform of '{}' is not allowed; destroy its object instead",
                   static_cast<Transform&>(object).Owner().name);
        return;
    }
    // A negative or NaN delay counts as zero.
    const double due = gameTime + (delay > 0 ? delay : 0);
    float&       at  = ObjectAccess::DestroyAt(object);
    // A negative time means that no request was made. At time 10, a delay of 5 stores 15; a later
    // delay of 8 (18) is ignored, while a delay of 1 stores 11 and adds a second entry, leaving
    // the one for 15 superseded.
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
        // The due time is narrowed just as RequestDestroy narrowed it when storing. Compared as a
        // double, a time such as 0.1 would not equal its stored float, and the request would be
        // taken for superseded.
        if (static_cast<float>(r.due) != ObjectAccess::DestroyAt(*r.object.get()))
            continue;  // superseded
        (r.due <= gameTime ? due : later).push_back(std::move(r));
    }
    // The queue is complete before anything is destroyed, so requests made by OnDisable or
    // OnDestroy are appended to it and wait for the next call.
    destroyQueue_ = std::move(later);
    // One of these may already have gone with an earlier one, such as a child with its parent;
    // DestroyNow then returns at once.
    for (auto& r : due) DestroyNow(*r.object.get());
}

void World::DestroyNow(Object& object) {
    if (object.IsDestroyed()) return;
    Ref<Object> hold(&object);
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyTree(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        // A Transform goes only together with its game object.
        if (dynamic_cast<Transform*>(c)) return;
        DestroyComponent(*c);
    }
}

void World::DestroyComponent(Component& c) {
    // Erasing the entry from components_ may drop the last other handle, and c is used until then.
    Ref<Component> hold(&c);
    GameObject*    go = c.gameObject_;
    if (auto* b = AsBehaviour(&c)) {
        scheduler.StopAll(*b);
        if (b->live_) {
            b->live_ = false;
            Unenroll(*b);
            Guarded(*b, "OnDisable", [&] { b->OnDisable(); });
        }
    }
    // A component that never had Awake gets no OnDestroy either. The component is marked destroyed
    // only afterwards, so its owner can still be reached from the callback.
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    ObjectAccess::MarkDestroyed(c);
    c.gameObject_ = nullptr;
    if (go) std::erase_if(go->components_, [&](const Ref<Component>& r) { return r.get() == &c; });
}

void World::DestroyTree(GameObject& root) {
    Ref<GameObject> hold(&root);
    // OnDisable runs through the active tree before any OnDestroy. The full tree is collected
    // afterwards, because those callbacks may have changed the hierarchy.
    if (root.activeInHierarchy_) Deactivate(root);
    std::vector<Ref<GameObject>> tree;
    CollectTree(root, tree);
    for (auto& g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (auto* b = AsBehaviour(c)) {
                scheduler.StopAll(*b);  // routines started by OnDisable
                // A behaviour that a callback brought live again just leaves the lists, without
                // another OnDisable.
                if (b->live_) {
                    b->live_ = false;
                    Unenroll(*b);
                }
            }
            if (c->awoken_ && !c->IsDestroyed()) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    // Detach the root, then mark and unlink everything: the engine keeps no handle to a destroyed
    // object, so what the game still holds lives on alone and goes when its last handle does, or
    // when the collector finds that only other destroyed objects hold it.
    if (root.transform_->parent_) {
        root.transform_->Unlink();
    } else {
        RemoveRoot(root);
    }
    // Everything is marked before any link is cut, so no object of the tree still counts as alive
    // while another is already taken apart.
    for (auto& g : tree) {
        ObjectAccess::MarkDestroyed(*g);
        for (auto& c : g->components_) ObjectAccess::MarkDestroyed(*c);
    }
    // The handles in tree keep the objects in memory through this loop, though their own links and
    // self_ are cleared.
    for (auto& g : tree) {
        for (auto& c : g->components_) {
            // Stops routines that an OnDestroy started.
            if (auto* b = AsBehaviour(c.get())) scheduler.StopAll(*b);
            c->gameObject_ = nullptr;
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

// --- Collection of destroyed objects --------------------------------------------------------

void World::MarkDestroyed(Object& o) {
    // A repeated call changes nothing, so each object stands in dead_ once.
    if (o.destroyed_) return;
    o.destroyed_ = true;
    o.deadIndex_ = static_cast<std::int32_t>(dead_.size());
    dead_.push_back(&o);
}

// Removes in constant time by moving the last entry into the gap: forgetting A in [A, B, C] leaves
// [C, B] with C at index 0. The object must be in dead_. Its index is reset last, because when it
// is itself the last entry the move writes that index again.
void World::ForgetDead(Object& o) {
    const auto i         = static_cast<size_t>(o.deadIndex_);
    dead_[i]             = dead_.back();
    dead_[i]->deadIndex_ = static_cast<std::int32_t>(i);
    dead_.pop_back();
    o.deadIndex_ = -1;
}

// Finds destroyed objects that only other destroyed objects hold, which counting handles alone
// would never release. Each handle to a destroyed object is placed by its address: inside another
// destroyed object it is an edge, anywhere else it makes its target a root. If A and B hold each
// other and a living object holds C, then C stays and A and B are freed.
void World::CollectDead() {
    // The engine's own holds on destroyed objects go first.
    std::erase_if(invocations_, [](const Invocation& i) { return !i.target; });
    std::erase_if(startQueue_, [](const Ref<Behaviour>& b) { return !b; });
    std::erase_if(destroyQueue_,
                  [](const DestroyRequest& r) { return r.object.get()->destroyed_; });
    // Counted after the erasures above, since dropping a last handle can shorten dead_.
    const size_t n = dead_.size();
    collectAt_     = std::max<size_t>(256, 2 * n);
    if (n == 0) return;

    // Where each destroyed object's handles can lie: its allocation, sorted by address, and the
    // elements of its registered lists of references.
    struct Span {
        const char* begin;
        const char* end;
        uint32_t    owner;
    };
    std::vector<Span> spans;
    spans.reserve(n);
    std::unordered_map<const void*, uint32_t> listSlots;
    // The bytes of an object's own allocation; none when its extent is not known for sure.
    auto extent = [](const Object& o) -> std::pair<const char*, size_t> {
        // The cast to void gives the start of the complete object, even where its Object part lies
        // at an offset.
        const auto* start = static_cast<const char*>(dynamic_cast<const void*>(&o));
        if (dynamic_cast<const GameObject*>(&o)) return {start, sizeof(GameObject)};
        const auto* c = dynamic_cast<const Component*>(&o);
        // The descriptor may belong to a base of the real class, and its size would then be too
        // small.
        if (c && c->type_ && c->type_->cppType && typeid(o) == *c->type_->cppType)
            return {start, c->type_->size};
        // With no known extent, handles inside the object count as outside ones, so their targets
        // are kept rather than freed too early.
        return {start, 0};
    };
    for (uint32_t i = 0; i < n; ++i) {
        auto [start, size] = extent(*dead_[i]);
        if (size) spans.push_back({start, start + size, i});
        auto* c = dynamic_cast<Component*>(dead_[i]);
        if (!c || !c->type_) continue;
        // Each descriptor lists only its own fields, so the bases are visited too.
        for (const TypeInfo* t = c->type_; t; t = t->base) {
            for (const FieldInfo& f : t->fields) {
                // List elements lie in the vector's separate storage, which the spans do not
                // cover.
                if (f.kind != FieldKind::List) continue;  // the others lie in the object itself
                ForEachRef(f, f.address(*c),
                           [&](const FieldInfo&, void* slot) { listSlots.emplace(slot, i); });
            }
        }
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.begin < b.begin; });
    // Gives the index of the destroyed object that contains the address, or -1. Only the last span
    // beginning at or before it can match: with spans 100 to 140 and 200 to 260, address 120
    // belongs to the first, while 150 is past its end and is then looked up among the list slots.
    auto holder = [&](const void* at) -> int64_t {
        const char* p  = static_cast<const char*>(at);
        auto        it = std::upper_bound(spans.begin(), spans.end(), p,
                                          [](const char* q, const Span& s) { return q < s.begin; });
        if (it != spans.begin() && p < std::prev(it)->end) return std::prev(it)->owner;
        if (auto slot = listSlots.find(at); slot != listSlots.end()) return slot->second;
        return -1;
    };

    // Handles held outside the destroyed objects make roots; the rest are edges between them.
    std::vector<char>                          reached(n, 0);
    std::vector<uint32_t>                      work;
    std::vector<std::pair<uint32_t, uint32_t>> edges;  // (holder, held)
    for (uint32_t i = 0; i < n; ++i) {
        for (const RefBase* h = HandleAccess::First(*dead_[i]); h; h = HandleAccess::Next(*h)) {
            const int64_t owner = holder(h);
            if (owner >= 0) {
                edges.emplace_back(static_cast<uint32_t>(owner), i);
            } else if (!reached[i]) {
                // Marked when queued, so each object enters the work list at most once.
                reached[i] = 1;
                work.push_back(i);
            }
        }
    }
    std::sort(edges.begin(), edges.end());
    while (!work.empty()) {
        const uint32_t from = work.back();
        work.pop_back();
        // Sorted edges put one holder's entries side by side. For (0,2), (1,0), (1,2) and holder 1
        // the search lands on (1,0), and the loop reads on until the holder changes.
        auto it = std::lower_bound(edges.begin(), edges.end(), std::make_pair(from, uint32_t{0}));
        for (; it != edges.end() && it->first == from; ++it) {
            if (reached[it->second]) continue;
            reached[it->second] = 1;
            work.push_back(it->second);
        }
    }

    // What nothing reaches is held only by itself: empty those handles, then free it all.
    std::vector<Object*> garbage;
    for (uint32_t i = 0; i < n; ++i)
        if (!reached[i]) garbage.push_back(dead_[i]);
    if (garbage.empty()) return;
    // All handles are emptied before the first delete, so no destructor meets a handle to an
    // object already freed.
    for (Object* o : garbage) HandleAccess::Drop(*o);
    for (Object* o : garbage) delete o;
    collectAt_ = std::max<size_t>(256, 2 * dead_.size());
}

void World::CollectWhenCrowded() {
    // The threshold is at least 256 and otherwise twice the count left by the last collection: 300
    // survivors put the next one at 600. The cost of a scan is thus spread over many destructions.
    if (dead_.size() >= collectAt_) CollectDead();
}

// --- Scene membership ----------------------------------------------------------------------

void World::AddRoot(GameObject& go, Scene& scene) {
    go.scene_ = &scene;
    scene.roots_.emplace_back(&go);
}

void World::RemoveRoot(GameObject& go) {
    if (!go.scene_) return;
    // The scene's entry may be the last handle to the object.
    Ref<GameObject> hold(&go);
    std::erase_if(go.scene_->roots_, [&](const Ref<GameObject>& r) { return r.get() == &go; });
}

// Meant for a root, as a parent link is not cut here. The handle keeps the object alive between
// leaving one scene's roots and joining the other's.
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
    // RunInvocations passes an empty Value, so methods that take an argument are refused here.
    if (!m || m->takesArgument) {
        Log::Error("Trying to Invoke method: {}.{} couldn't be called.", b.TypeName(), method);
        return;
    }
    // Written this way to catch NaN as well. A rate of zero marks a single call in RunInvocations.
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
        // Only marked, because RunInvocations may be holding indices into this vector, and erasing
        // would shift them.
        if (inv.target.get() == &b && (all || inv.method->name == method)) inv.cancelled = true;
    }
}

bool World::IsInvoking(const Behaviour& b, std::string_view method, bool any) const {
    for (auto& inv : invocations_) {
        // A single call is marked cancelled before it runs, so asked from inside its own method it
        // no longer counts, while a repeating one does.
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
    // Calls due at the same time run in the order they were requested.
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        const Invocation& x = invocations_[a];
        const Invocation& y = invocations_[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    for (size_t index : due) {
        Invocation& inv = invocations_[index];
        // A call made earlier in this pass may have cancelled this one.
        if (inv.cancelled) continue;
        if (!inv.target) {
            inv.cancelled = true;  // dropped with its object
            continue;
        }
        // Target and method are copied because the call may append an invocation and reallocate
        // the vector, which would leave inv dangling.
        Ref<Behaviour>    target = inv.target;
        const MethodInfo* m      = inv.method;
        if (inv.rate > 0) {
            // Counted from the planned time, so the rhythm does not drift. Each pass makes at most
            // one call per entry: due 1.0 at rate 0.5 and time 2.2 runs once and becomes due at
            // 1.5, and later passes catch up.
            inv.due += inv.rate;
        } else {
            inv.cancelled = true;
        }
        Guarded(*target, m->name, [&] { m->call(*target, Value()); });
    }
    std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled || !i.target; });
}

}  // namespace engine::detail
