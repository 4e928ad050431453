#pragma once
// Collider: the solid (or trigger) shape of a game object, kept in the physics world while it is
// enabled on an active object. Box, sphere, capsule, mesh and the character controller derive.
// A collider belongs to the nearest Rigidbody on its object or a parent (attachedRigidbody).

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Rigidbody.h"

struct RaycastHit;

namespace engine::physics {
struct Proxy;
class PhysicsWorld;
// The world's record of a collider; a copied collider starts without one.
struct ProxySlot {
    Proxy* proxy = nullptr;
    ProxySlot()  = default;
    ProxySlot(const ProxySlot&) {}
    ProxySlot& operator=(const ProxySlot&) { return *this; }
};
}  // namespace engine::physics

class Collider : public Behaviour {
    COMPONENT(Collider, Behaviour)
  public:
    // The shape in the collider's own space, before the object's scale.
    struct Shape {
        enum Kind { None, Box, Sphere, Capsule, Mesh };
        Kind                        kind      = None;
        Vector3                     center    = {0, 0, 0};
        Vector3                     size      = {0, 0, 0};  // box: full size
        float                       radius    = 0;          // sphere, capsule
        float                       height    = 0;          // capsule: end to end, caps included
        int                         direction = 1;          // capsule axis: 0 X, 1 Y, 2 Z
        const std::vector<Vector3>* vertices  = nullptr;    // mesh
        const std::vector<int>*     triangles = nullptr;    // mesh: three indices per triangle
        std::uint32_t               version   = 0;          // mesh: bumped when the mesh changes
    };

    bool  isTrigger  = false;  // reports overlaps, takes no part in collisions
    float bounciness = 0;      // 0..1, restitution of collisions
    float friction   = 0.6f;   // friction coefficient

    // World-space box around the collider (as last synced with the physics world; computed from
    // the transform when the collider is not in the world).
    Bounds bounds() const;
    // The Rigidbody this collider moves with: on its object or the nearest parent; empty if none.
    Ref<Rigidbody> attachedRigidbody() const;
    // A ray against this collider alone (ignores layers and the trigger flag).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The nearest point on the collider's surface or inside it (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;

    // The solid shape in world space as triangles, appended (indices offset into `vertices`).
    // Box exact, sphere and capsule approximated, mesh exact; nothing for an empty shape.
    // Used to bake navigation meshes from navigation-static objects.
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

    // The shape as the physics world builds it; engine use.
    virtual Shape DescribeShape() const = 0;

  protected:
    Collider() = default;
    void                    OnEnable() override;
    void                    OnDisable() override;
    engine::physics::Proxy* proxy() const { return slot_.proxy; }  // while in the world

  private:
    friend class engine::physics::PhysicsWorld;
    engine::physics::ProxySlot slot_;
};
