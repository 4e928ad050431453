#pragma once
// Transform: position, rotation and scale of a game object, relative to its parent.
// Left-handed, Y up, Z forward, degrees; Euler angles apply Z, then X, then Y.
// World values are cached and recomputed after a change of the object or an ancestor.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class Transform;
namespace engine::detail {
struct Cloner;
Ref<GameObject> InstantiateImpl(const Ref<GameObject>&, Transform*, const Vector3*,
                                const Quaternion*, bool);
}  // namespace engine::detail

// A transform's children in sibling order. Leaving from either end costs O(1) (the list keeps a
// gap at its front), so destroying a long list of siblings first to last, or last to first, stays
// linear; a child that leaves from the middle shifts the shorter side.
class ChildList {
  public:
    using const_iterator = Transform* const*;
    const_iterator begin() const { return items_.data() + head_; }
    const_iterator end() const { return items_.data() + items_.size(); }
    size_t         size() const { return items_.size() - head_; }
    bool           empty() const { return items_.size() == head_; }
    Transform*     operator[](size_t i) const { return items_[head_ + i]; }
    Transform*     front() const { return items_[head_]; }
    Transform*     back() const { return items_.back(); }
    size_t         IndexOf(const Transform* t) const;  // size() when it is not there

  private:
    friend class Transform;
    friend class engine::detail::World;
    void push_back(Transform* t);
    void insert(size_t index, Transform* t);
    void erase(const Transform* t);
    void clear() {
        items_.clear();
        head_ = 0;
    }
    void Compact();

    std::vector<Transform*> items_;
    size_t                  head_ = 0;  // items_ before it have left
};

class Transform final : public Component {
    COMPONENT(Transform, Component)
  public:
    Transform() = default;
    ~Transform() override;

    // --- Local
    Vector3    localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3    localScale() const { return localScale_; }
    Vector3    localEulerAngles() const;
    void       SetLocalPosition(Vector3 p);
    void       SetLocalRotation(Quaternion r);
    void       SetLocalScale(Vector3 s);
    void       SetLocalEulerAngles(Vector3 degrees);

    // --- World
    Vector3    position() const;
    Quaternion rotation() const;
    Vector3    lossyScale() const;
    Vector3    eulerAngles() const;
    void       SetPosition(Vector3 p);
    void       SetRotation(Quaternion r);
    void       SetEulerAngles(Vector3 degrees);
    void       SetPositionAndRotation(Vector3 p, Quaternion r);
    Vector3    forward() const { return Quat::Rotate(rotation(), Vec3::forward); }
    Vector3    right() const { return Quat::Rotate(rotation(), Vec3::right); }
    Vector3    up() const { return Quat::Rotate(rotation(), Vec3::up); }
    void       SetForward(Vector3 f) { SetRotation(Quat::LookRotation(f)); }
    void       SetUp(Vector3 u) { SetRotation(Quat::FromToRotation(Vec3::up, u)); }
    void       SetRight(Vector3 r) { SetRotation(Quat::FromToRotation(Vec3::right, r)); }
    Matrix4x4  localToWorldMatrix() const;
    Matrix4x4  worldToLocalMatrix() const;
    // Moves on each time the world values go stale (a change of the object or an ancestor since
    // they were last read): a reader that finds the stamp it saw after a read knows they still
    // hold.
    std::uint64_t poseStamp() const { return poseStamp_; }

    // --- Moves
    enum class Space { World, Self };
    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 worldUp = Vec3::up);
    void LookAt(const Transform& target, Vector3 worldUp = Vec3::up) {
        LookAt(target.position(), worldUp);
    }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const;  // rotation only
    Vector3 InverseTransformDirection(Vector3 d) const;
    Vector3 TransformVector(Vector3 v) const;  // rotation and scale
    Vector3 InverseTransformVector(Vector3 v) const;

    // --- Hierarchy
    Ref<Transform>   parent() const;
    Transform*       Parent() const { return parent_; }  // without a handle, for engine code
    Ref<Transform>   root() const;
    void             SetParent(const Ref<Transform>& parent, bool worldPositionStays = true);
    int              childCount() const { return static_cast<int>(children_.size()); }
    Ref<Transform>   GetChild(int index) const;  // MissingReference-free: raises IndexOutOfRange
    const ChildList& Children() const { return children_; }
    // A descendant by name or by path "a/b/c" (direct children at each step); inactive ones too.
    Ref<Transform> Find(std::string_view path) const;
    bool           IsChildOf(const Transform& ancestor) const;  // true for itself
    void           DetachChildren();
    int            GetSiblingIndex() const;
    void           SetSiblingIndex(int index);
    void           SetAsFirstSibling() { SetSiblingIndex(0); }
    void           SetAsLastSibling();

    bool hasChanged = true;

  private:
    friend class GameObject;
    friend class engine::detail::World;
    friend struct engine::detail::Cloner;
    friend struct engine::detail::ObjectAccess;
    friend Ref<GameObject> engine::detail::InstantiateImpl(const Ref<GameObject>&, Transform*,
                                                           const Vector3*, const Quaternion*, bool);

    void MarkDirty();
    void UpdateWorld() const;
    void Unlink();  // leaves the parent's child list
    void Link(Transform* parent, int index = -1);

    Vector3    localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quat::identity();
    Vector3    localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    ChildList  children_;

    mutable bool       dirty_     = true;
    std::uint64_t      poseStamp_ = 0;
    mutable Vector3    worldPosition_{0, 0, 0};
    mutable Quaternion worldRotation_ = Quat::identity();
    mutable Vector3    worldScale_{1, 1, 1};
    mutable Matrix4x4  worldMatrix_{1.0f};
};
