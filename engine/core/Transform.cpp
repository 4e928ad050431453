/*
 * Keeps each object's pose as local values and derives the world values from them on demand. Local
 * setters store and call MarkDirty, world setters first convert through the parent and then use
 * the local ones, and world getters call UpdateWorld, which refreshes ancestors before the object
 * itself. Link and Unlink edit only the parent pointer and the child list; SetParent adds the
 * checks, the scene's root list, the kept world pose and the activation change around them.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/base/Checked.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

REGISTER_COMPONENT(Transform) {}

Transform::~Transform() = default;

// --- World values --------------------------------------------------------------------------

void Transform::MarkDirty() {
    hasChanged = true;
    if (dirty_) return;  // children of a dirty transform are dirty already
    dirty_ = true;
    // Counts only the step from clean to dirty: two setter calls with no world read between them
    // move the stamp once.
    ++poseStamp_;
    for (Transform* c : children_) c->MarkDirty();
}

// Works up the chain first, so a clean transform has only clean ancestors. MarkDirty relies on
// this when it stops at a dirty one.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->UpdateWorld();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // A product per axis, which cannot express the shear that a rotated child of an unevenly
        // scaled parent gets; the matrix below does hold it.
        worldScale_    = parent_->worldScale_ * localScale_;
        worldMatrix_   = parent_->worldMatrix_ * TRS(localPosition_, localRotation_, localScale_);
        worldPosition_ = Vector3(parent_->worldMatrix_ * Vector4(localPosition_, 1.0f));
    } else {
        worldRotation_ = localRotation_;
        worldScale_    = localScale_;
        worldPosition_ = localPosition_;
        worldMatrix_   = TRS(localPosition_, localRotation_, localScale_);
    }
    dirty_ = false;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}
Vector3 Transform::eulerAngles() const {
    return Quat::EulerAngles(rotation());
}
Vector3 Transform::localEulerAngles() const {
    return Quat::EulerAngles(localRotation_);
}
Matrix4x4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return worldMatrix_;
}
Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion r) {
    // Normalizing here keeps rounding errors from building up when Rotate multiplies onto the
    // stored value again and again.
    localRotation_ = glm::normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(Vector3 d) {
    SetLocalRotation(Quat::Euler(d));
}

void Transform::SetPosition(Vector3 p) {
    // For an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) becomes local (2, 0,
    // 0).
    if (parent_) p = parent_->InverseTransformPoint(p);
    SetLocalPosition(p);
}

void Transform::SetRotation(Quaternion r) {
    if (parent_) r = Quat::Inverse(parent_->rotation()) * r;
    SetLocalRotation(r);
}

void Transform::SetEulerAngles(Vector3 d) {
    SetRotation(Quat::Euler(d));
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    SetPosition(p);
    SetRotation(r);
}

// --- Moves ---------------------------------------------------------------------------------

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // Turns the delta by the rotation only, so the object's scale does not change the distance
    // moved.
    if (relativeTo == Space::Self) delta = TransformDirection(delta);
    SetPosition(position() + delta);
}

// The order of the product picks the space: the new rotation on the right turns about the object's
// own axes, on the left about the world's.
void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion q = Quat::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * Quat::AngleAxis(degrees, axis));
    else
        SetRotation(Quat::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion q = Quat::AngleAxis(degrees, axis);
    // Turns the offset from the point: half a turn about Y around (1, 0, 0) takes (2, 0, 0) to (0,
    // 0, 0).
    SetPosition(point + Quat::Rotate(q, position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (Vec3::SqrMagnitude(dir) < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformDirection(Vector3 d) const {
    return Quat::Rotate(rotation(), d);
}
Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return Quat::Rotate(Quat::Inverse(rotation()), d);
}
Vector3 Transform::TransformVector(Vector3 v) const {
    // The w of 0 leaves out the translation that TransformPoint applies with its w of 1.
    return Vector3(localToWorldMatrix() * Vector4(v, 0.0f));
}
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return Vector3(worldToLocalMatrix() * Vector4(v, 0.0f));
}

// --- Hierarchy -----------------------------------------------------------------------------

Ref<Transform> Transform::parent() const {
    RequireAlive();
    return Ref<Transform>(parent_);
}

Ref<Transform> Transform::root() const {
    RequireAlive();
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return Ref<Transform>(const_cast<Transform*>(t));
}

Ref<Transform> Transform::GetChild(int index) const {
    RequireAlive();
    if (index < 0 || index >= childCount())
        throw IndexOutOfRange("index " + std::to_string(index) + " outside a list of " +
                              std::to_string(childCount()));
    return Ref<Transform>(children_[static_cast<size_t>(index)]);
}

// --- Child lists ----------------------------------------------------------------------------

size_t ChildList::IndexOf(const Transform* t) const {
    const size_t n = size();
    if (n == 0) return 0;
    // Testing both ends before searching is what makes removal from either end constant in time.
    if (front() == t) return 0;
    if (back() == t) return n - 1;
    return static_cast<size_t>(std::find(begin(), end(), t) - begin());
}

void ChildList::Compact() {
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
}

void ChildList::push_back(Transform* t) {
    if (head_ > 0 && items_.size() == items_.capacity()) Compact();  // reuse the gap first
    items_.push_back(t);
}

void ChildList::insert(size_t index, Transform* t) {
    if (index >= size()) {
        push_back(t);
    } else if (index == 0 && head_ > 0) {
        items_[--head_] = t;
    } else {
        // Closes the front gap so that index is also the offset in items_.
        Compact();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), t);
    }
}

void ChildList::erase(const Transform* t) {
    const size_t i = IndexOf(t);
    const size_t n = size();
    if (i == n) return;
    if (n == 1) {
        // Clearing also resets head_, so an emptied list keeps no gap.
        clear();
    } else if (i < n / 2) {  // the front side moves up over it
        auto first = items_.begin() + static_cast<std::ptrdiff_t>(head_);
        std::move_backward(first, first + static_cast<std::ptrdiff_t>(i),
                           first + static_cast<std::ptrdiff_t>(i + 1));
        // The gap grows over the slot just vacated. With five children, erasing index 1 moves one
        // pointer up, while index 3 takes the other branch and moves one down.
        ++head_;
    } else {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(head_ + i));
    }
}

void Transform::Unlink() {
    if (!parent_) return;
    parent_->children_.erase(this);
    parent_ = nullptr;
}

void Transform::Link(Transform* p, int index) {
    parent_ = p;
    if (index < 0)
        p->children_.push_back(this);
    else
        p->children_.insert(static_cast<size_t>(index), this);
}

void Transform::SetParent(const Ref<Transform>& newParent, bool worldPositionStays) {
    RequireAlive();
    Transform* p = newParent.get();
    // A destroyed parent counts as none, so the object moves to the scene roots.
    if (p && p->IsDestroyed()) p = nullptr;
    if (p == parent_) return;
    if (p && p->IsChildOf(*this)) {
        Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", name(),
                   p->name());
        return;
    }
    GameObject& go = Owner();
    if (go.IsTemplate()) return;
    // The world pose and active state depend on the old parent, so they are read before the links
    // change.
    const Vector3          wp        = position();
    const Quaternion       wr        = rotation();
    const Vector3          ws        = lossyScale();
    const bool             wasActive = go.activeInHierarchy();
    engine::detail::World& w         = engine::detail::World::Get();

    // Keeps a handle to the object while it is in neither the root list nor a child list.
    Ref<GameObject> hold(&go);
    if (parent_)
        Unlink();
    else
        w.RemoveRoot(go);
    if (p) {
        Link(p);
        go.scene_ = p->Owner().scene_;
    } else {
        Scene* scene = go.scene_ ? go.scene_ : &w.active;
        w.AddRoot(go, *scene);
    }
    // Needed even when the local values stay the same, because the cached world values came from
    // the old parent.
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const Vector3 ps  = p ? p->lossyScale() : Vector3(1, 1, 1);
        // World scale 6 under a parent scale of 2 gives local 3. On an axis where the parent's
        // scale is 0, the world value is used unchanged.
        auto          div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale(Vector3(div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)));
    }
    // Compares the effective state, so an active object moved under an inactive parent is
    // deactivated, once links and pose are in place.
    const bool nowActive = go.activeSelf() && (!p || p->Owner().activeInHierarchy());
    if (nowActive != wasActive) {
        if (nowActive)
            w.Activate(go);
        else
            w.Deactivate(go);
    }
}

// Takes one name per step: "a/b" looks for "a" among the children, then "b" among its children.
// The first match in sibling order wins and there is no backtracking to a second "a". An empty
// path returns this transform, and a trailing slash is ignored.
Ref<Transform> Transform::Find(std::string_view path) const {
    RequireAlive();
    const Transform* t = this;
    while (!path.empty()) {
        const size_t     slash = path.find('/');
        std::string_view part  = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->Owner().name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
    }
    return Ref<Transform>(const_cast<Transform*>(t));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::DetachChildren() {
    RequireAlive();
    // SetParent removes entries from children_, so the loop runs over a copy.
    std::vector<Ref<Transform>> kids;
    for (Transform* c : children_) kids.emplace_back(c);
    for (auto& c : kids) c->SetParent(nullptr, true);
}

int Transform::GetSiblingIndex() const {
    RequireAlive();
    if (parent_) return static_cast<int>(parent_->children_.IndexOf(this));
    const GameObject& go = Owner();
    if (!go.scene()) return 0;
    const auto& roots = go.scene()->Roots();
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == &go) return static_cast<int>(i);
    return 0;
}

// The index counts positions after the object has been taken out: moving A to 1 in [A, B, C] gives
// [B, A, C]. The parent stays the same, so the world values need no update.
void Transform::SetSiblingIndex(int index) {
    RequireAlive();
    if (parent_) {
        Transform* p = parent_;
        Unlink();
        Link(p, std::max(0, index));
        return;
    }
    GameObject& go = Owner();
    if (!go.scene()) return;
    auto&           roots = engine::detail::SceneRoots(*go.scene());
    Ref<GameObject> hold(&go);
    std::erase_if(roots, [&](const Ref<GameObject>& r) { return r.get() == &go; });
    // Clamped here because a vector insert past the end is undefined; ChildList::insert appends in
    // that case by itself.
    const size_t at = std::min(roots.size(), static_cast<size_t>(std::max(0, index)));
    roots.insert(roots.begin() + static_cast<long>(at), hold);
}

void Transform::SetAsLastSibling() {
    // Relies on that clamping: an index beyond the end of the list means the last place.
    SetSiblingIndex(1 << 30);
}
