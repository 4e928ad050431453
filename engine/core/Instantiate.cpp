// Copies of objects and prefabs.

#include "engine/base/Log.h"
#include "engine/core/Cloner.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine::detail {

namespace {

// Prefers the type's own clone and otherwise builds a default component; null when the type offers
// neither. The result has no owner until CloneTree attaches it.
Component* CopyComponent(const Component& src) {
    const TypeInfo& type = src.Type();
    if (type.clone) return type.clone(src);
    if (!type.create) return nullptr;
    // Not copyable as a whole: a default one with the registered fields copied.
    Component* c = type.create();
    // Each TypeInfo lists just its own fields, so inherited ones are reached through base. Copied
    // references may still point into the source tree until Remap.
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            CopyFieldValue(f, f.address(*c), f.address(const_cast<Component&>(src)));
    return c;
}

}  // namespace

namespace {
Cloner shared;
bool   sharedInUse = false;
}  // namespace

// A copy begun while another holds the shared cloner works in own_, so the outer copy's map and
// lists stay intact.
ScratchCloner::ScratchCloner() : cloner_(&own_) {
    if (sharedInUse) return;
    sharedInUse = true;
    cloner_     = &shared;
    cloner_->Clear();
}

ScratchCloner::~ScratchCloner() {
    // A nested cloner must not release the shared one, which its outer user still holds.
    if (cloner_ != &shared) return;
    shared.Clear();  // holds no pointers between copies
    sharedInUse = false;
}

void Cloner::Clear() {
    map.Clear();
    copies.clear();
    objects.clear();
}

// Copies one object, then its children recursively, recording each source and copy pair in map.
// Nothing is woken or placed in a scene here.
GameObject* Cloner::CloneTree(const GameObject& src) {
    auto* go            = new GameObject(src.name, src.components_.size());
    go->tag             = src.tag;
    go->layer           = src.layer;
    go->isStatic        = src.isStatic;
    go->activeSelf_     = src.activeSelf_;
    const Transform& st = *src.transform_;
    Transform&       dt = *go->transform_;
    dt.localPosition_   = st.localPosition_;
    dt.localRotation_   = st.localRotation_;
    dt.localScale_      = st.localScale_;
    // The local values were written straight to the fields, so the flag is set by hand.
    dt.dirty_           = true;
    objects.push_back(go);
    map.Add(&src, go);
    map.Add(&st, &dt);
    // Slot 0 is the Transform, already copied above.
    for (size_t i = 1; i < src.components_.size(); ++i) {
        const Component& sc = *src.components_[i];
        Component*       c  = CopyComponent(sc);
        // A failed component is logged and skipped; the rest of the tree is still copied.
        if (!c) {
            Log::Error("Instantiate: the {} of '{}' cannot be copied", sc.TypeName(), src.name);
            continue;
        }
        go->Attach(c, sc.Type());
        map.Add(&sc, c);
        copies.push_back(c);
    }
    for (Transform* child : st.children_) {
        GameObject* copy = CloneTree(child->Owner());
        copy->transform_->Link(&dt);
    }
    return go;
}

// Runs once the whole tree is cloned, since a field may refer to an object copied later, such as a
// parent's field naming its child.
void Cloner::Remap() {
    map.Seal();
    for (Component* c : copies) {
        for (const TypeInfo* t = &c->Type(); t; t = t->base) {
            for (size_t i : t->refFields) {
                const FieldInfo& f = t->fields[i];
                RemapFieldRefs(f, f.address(*c), map);
            }
        }
    }
}

// Null position or rotation means not given. The order matters: clone, remap, set scene, link,
// place, then activate.
Ref<GameObject> InstantiateImpl(const Ref<GameObject>& original, Transform* parent,
                                const Vector3* position, const Quaternion* rotation,
                                bool worldPositionStays) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is missing or destroyed");
        return nullptr;
    }
    World& w = World::Get();

    // World placement of the original, kept when asked.
    const bool keepWorld = worldPositionStays && !original->IsTemplate();
    Vector3    wp{0, 0, 0};
    Quaternion wr = Quat::identity();
    if (keepWorld && !position) wp = original->transform_->position();
    if (keepWorld && !rotation) wr = original->transform_->rotation();

    Scene*          scene = parent ? parent->Owner().scene_ : &w.active;
    Ref<GameObject> copy;
    {
        ScratchCloner cloner;  // given back before any Awake, which may copy again
        copy = cloner->CloneTree(*original);
        cloner->Remap();
        for (GameObject* g : cloner->objects) g->scene_ = scene;
    }
    copy->name += "(Clone)";
    if (parent)
        copy->transform_->Link(parent);
    else
        w.AddRoot(*copy, *scene);
    copy->transform_->MarkDirty();

    // Placed after linking, so the world position holds under the new parent: an original at x = 3
    // under an unrotated, unscaled parent at x = 10 gets local x = -7.
    if (position)
        copy->transform_->SetPosition(*position);
    else if (keepWorld)
        copy->transform_->SetPosition(wp);
    if (rotation)
        copy->transform_->SetRotation(*rotation);
    else if (keepWorld)
        copy->transform_->SetRotation(wr);

    const bool active = copy->activeSelf_ && (!parent || parent->Owner().activeInHierarchy_);
    // Comes last, so Awake sees final references and placement. Under an inactive parent the copy
    // stays asleep.
    if (active) w.Activate(*copy);
    return copy;
}

}  // namespace engine::detail

using engine::detail::InstantiateImpl;

Ref<GameObject> Instantiate(const Ref<GameObject>& original) {
    return InstantiateImpl(original, nullptr, nullptr, nullptr, true);
}

Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Ref<Transform>& parent,
                            bool worldPositionStays) {
    // A destroyed parent tests false, so the copy becomes a root of the active scene.
    Transform* p = parent ? parent.get() : nullptr;
    return InstantiateImpl(original, p, nullptr, nullptr, worldPositionStays);
}

Ref<GameObject> Instantiate(const Ref<GameObject>& original, Vector3 position,
                            Quaternion rotation) {
    return InstantiateImpl(original, nullptr, &position, &rotation, false);
}

Ref<GameObject> Instantiate(const Ref<GameObject>& original, Vector3 position, Quaternion rotation,
                            const Ref<Transform>& parent) {
    Transform* p = parent ? parent.get() : nullptr;
    // Position and rotation are in world space, not relative to the parent.
    return InstantiateImpl(original, p, &position, &rotation, false);
}
