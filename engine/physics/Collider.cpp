/*
 * Describes each collider shape, places it in world space and answers geometry queries about it.
 * DescribeShape gives the unscaled local shape, Resolve applies the object's transform, and
 * ClosestPoint and AppendWorldTriangles work from that result. Enabling and disabling add the
 * collider to and remove it from the physics world, whose record in slot_ serves Raycast and, when
 * present, bounds and attachedRigidbody. Answers from the record follow the world's last synced
 * pose, while those from Resolve follow the current transform.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using engine::physics::PhysicsWorld;

namespace {

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// The shape in world units around its centre: rotation of the object, sizes scaled.
struct WorldShape {
    Collider::Shape s;
    Vector3         center{0, 0, 0};  // world
    Quaternion      rot = Quat::identity();
    Vector3         half{0, 0, 0};  // box
    float           radius = 0;     // sphere, capsule
    Vector3         axis{0, 1, 0};  // capsule, unit, world
    float           segment = 0;    // capsule: half length of the core segment
};

// Mesh shapes get no sizes here, since AppendWorldTriangles transforms their vertices directly. A
// CharacterController ignores the object's scale but still follows its position and rotation.
WorldShape Resolve(const Collider& c) {
    WorldShape       w;
    const Transform& t        = c.Owner().GetTransform();
    const bool       unscaled = dynamic_cast<const CharacterController*>(&c) != nullptr;
    const Vector3    scale    = unscaled ? Vector3(1) : t.lossyScale();
    const Vector3    s(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
    w.s      = c.DescribeShape();
    w.rot    = t.rotation();
    // The offset uses the signed scale, so mirroring moves the centre to the other side, while the
    // sizes below use absolute values and never turn negative.
    w.center = t.position() + Quat::Rotate(w.rot, w.s.center * scale);
    switch (w.s.kind) {
        case Collider::Shape::Box:
            w.half = w.s.size * s * 0.5f;
            break;
        case Collider::Shape::Sphere:
            w.radius = w.s.radius * std::max({s.x, s.y, s.z});
            break;
        case Collider::Shape::Capsule: {
            const int axis = std::clamp(w.s.direction, 0, 2);
            Vector3   a(0);
            a[axis]   = 1;
            w.axis    = Quat::Rotate(w.rot, a);
            // The radius follows the larger of the two scales across the axis. For a Y capsule of
            // radius 0.5 and height 2, scale (1, 1, 1) gives a segment of 0.5; scale (2, 1, 1)
            // gives radius 1 and segment 0, a sphere. The clamp to 0 covers capsules shorter than
            // their own diameter.
            w.radius  = w.s.radius * MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            w.segment = std::max(0.0f, w.s.height * s[axis] * 0.5f - w.radius);
            break;
        }
        default:
            break;
    }
    return w;
}

void AppendBox(const WorldShape& w, std::vector<Vector3>& v, std::vector<int>& idx) {
    const int base = static_cast<int>(v.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index pick the positive side in x, y and z, so corner 5 is (+x,
        // -y, +z). The face table relies on this numbering.
        const Vector3 corner((i & 1) ? w.half.x : -w.half.x, (i & 2) ? w.half.y : -w.half.y,
                             (i & 4) ? w.half.z : -w.half.z);
        v.push_back(w.center + Quat::Rotate(w.rot, corner));
    }
    // Each face wound clockwise seen from outside.
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        // Each quad is split along the diagonal from its first to its third corner, which keeps
        // its winding in both halves.
        idx.insert(idx.end(), {base + f[0], base + f[1], base + f[2]});
        idx.insert(idx.end(), {base + f[0], base + f[2], base + f[3]});
    }
}

// A sphere (segment 0) or capsule as rings of a latitude grid, caps split along the axis.
void AppendRounded(const WorldShape& w, std::vector<Vector3>& v, std::vector<int>& idx) {
    constexpr int kSegments = 12, kRings = 8;  // rings per full sphere, even
    const Vector3 axis = w.axis;
    // The reference must not be parallel to the axis, or the cross product would vanish and leave
    // no direction to normalize. A nearly vertical axis therefore uses right instead of up.
    Vector3       ref  = std::fabs(axis.y) < 0.9f ? Vec3::up : Vec3::right;
    const Vector3 u    = Vec3::Normalize(Vec3::Cross(ref, axis));
    const Vector3 b    = Vec3::Cross(axis, u);
    const int     base = static_cast<int>(v.size());
    // Ring r from the bottom pole (0) to the top pole (kRings + 1 rings with the doubled equator).
    int rings = 0;
    for (int r = 0; r <= kRings; ++r) {
        const float lat   = -Mathf::PI / 2 + Mathf::PI * float(r) / kRings;
        const float y     = std::sin(lat) * w.radius;
        const float rad   = std::cos(lat) * w.radius;
        // The equator is emitted twice, at -segment and +segment, and the strip between the two
        // copies becomes the cylinder wall. This needs kRings to be even, so that a ring falls
        // exactly on latitude 0.
        const int   parts = (r == kRings / 2 && w.segment > 0) ? 2 : 1;
        for (int part = 0; part < parts; ++part) {
            const float shift = (parts == 2 ? (part == 0 ? -w.segment : w.segment)
                                            : (r < kRings / 2 ? -w.segment : w.segment));
            for (int s = 0; s < kSegments; ++s) {
                const float lon = 2 * Mathf::PI * float(s) / kSegments;
                v.push_back(w.center + axis * (y + shift) +
                            (u * std::cos(lon) + b * std::sin(lon)) * rad);
            }
            ++rings;
        }
    }
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const int a0 = base + r * kSegments + s;
            // The remainder joins the last column back to the first, so the seam shares vertices
            // instead of duplicating them.
            const int a1 = base + r * kSegments + (s + 1) % kSegments;
            const int b0 = a0 + kSegments;
            const int b1 = a1 + kSegments;
            idx.insert(idx.end(), {a0, b1, b0});
            idx.insert(idx.end(), {a0, a1, b1});
        }
    }
}

}  // namespace

// --- Collider ------------------------------------------------------------------------------

void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    // Exists is asked first because a collider can be disabled when there is no world left to
    // remove it from.
    if (PhysicsWorld::Exists()) PhysicsWorld::Get().RemoveCollider(*this);
}

// While in the world, the record decides, and a record without a body gives an empty reference
// without searching the parents. Outside it, the hierarchy is searched.
Ref<Rigidbody> Collider::attachedRigidbody() const {
    if (slot_.proxy) {
        auto* b = slot_.proxy->body;
        return b ? b->hold : Ref<Rigidbody>();
    }
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    const engine::physics::Proxy* p = slot_.proxy;
    if (p && p->shape) {
        btTransform pose;
        bool        placed = false;
        // A member's pose comes from the world through MemberPose; other proxies take the pose of
        // their own collision object. If neither gives a pose, the triangles below are used.
        if (p->member) {
            placed = PhysicsWorld::Get().MemberPose(*p, pose);
        } else if (p->object) {
            pose   = p->object->getWorldTransform();
            placed = true;
        }
        if (placed) {
            btVector3 lo, hi;
            p->shape->getAabb(pose, lo, hi);
            Bounds out;
            out.SetMinMax(engine::physics::FromBt(lo), engine::physics::FromBt(hi));
            return out;
        }
    }
    std::vector<Vector3> v;
    std::vector<int>     idx;
    AppendWorldTriangles(v, idx);
    const Vector3 origin = Owner().GetTransform().position();
    // An empty shape gives a zero-size box at the object's position. Otherwise the box starts at
    // the first vertex, so that it does not stretch to include the world origin.
    if (v.empty()) return Bounds(origin, Vector3(0));
    Bounds out(v[0], Vector3(0));
    for (Vector3 x : v) out.Encapsulate(x);
    return out;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Without a record, as when disabled, the ray misses and hit is left untouched.
    if (!slot_.proxy) return false;
    return PhysicsWorld::Get().ColliderRaycast(*slot_.proxy, ray.origin, ray.direction, maxDistance,
                                               hit);
}

Vector3 Collider::ClosestPoint(Vector3 p) const {
    const WorldShape w = Resolve(*this);
    switch (w.s.kind) {
        case Shape::Box: {
            const Quaternion inv   = Quat::Inverse(w.rot);
            const Vector3    local = Quat::Rotate(inv, p - w.center);
            // Clamping each axis in the box's own frame leaves inside points unchanged. With half
            // extents of 1, local (3, 0.5, 0) becomes (1, 0.5, 0).
            const Vector3    c     = Vec3::Min(Vec3::Max(local, -w.half), w.half);
            return w.center + Quat::Rotate(w.rot, c);
        }
        case Shape::Sphere:
        case Shape::Capsule: {
            // Projects p onto the core segment, then steps from that core point toward p by the
            // radius. A sphere has no segment, so its core is the centre.
            const float   t    = std::clamp(Vec3::Dot(p - w.center, w.axis), -w.segment, w.segment);
            const Vector3 core = w.center + w.axis * (w.s.kind == Shape::Sphere ? 0.0f : t);
            const Vector3 d    = p - core;
            const float   len  = Vec3::Magnitude(d);
            // Returning p when it is inside also avoids dividing by zero when p lies on the core.
            return len <= w.radius ? p : core + d * (w.radius / len);
        }
        case Shape::Mesh:
            // A mesh is answered from its world box, not from its triangles.
            return bounds().ClosestPoint(p);
        default:
            return Owner().GetTransform().position();
    }
}

void Collider::AppendWorldTriangles(std::vector<Vector3>& vertices,
                                    std::vector<int>&     indices) const {
    const WorldShape w = Resolve(*this);
    switch (w.s.kind) {
        case Shape::Box:
            AppendBox(w, vertices, indices);
            break;
        case Shape::Sphere: {
            WorldShape s = w;
            s.axis       = Vec3::up;
            s.segment    = 0;
            AppendRounded(s, vertices, indices);
            break;
        }
        case Shape::Capsule:
            AppendRounded(w, vertices, indices);
            break;
        case Shape::Mesh: {
            if (!w.s.vertices || !w.s.triangles) break;
            const Transform& t     = Owner().GetTransform();
            const auto&      verts = *w.s.vertices;
            const auto&      tris  = *w.s.triangles;
            // Taken before the vertices are appended, so that the mesh's indices land after
            // whatever the caller already had.
            const int        base  = static_cast<int>(vertices.size());
            const int        n     = static_cast<int>(verts.size());
            const Vector3    sc    = t.lossyScale();
            // An odd number of negative scales mirrors the mesh and reverses its winding. Swapping
            // the last two indices restores it: with scale (-1, 1, 1), triangle 0, 1, 2 is written
            // as 0, 2, 1.
            const bool       flip  = sc.x * sc.y * sc.z < 0;
            for (Vector3 v : verts) vertices.push_back(t.TransformPoint(v));
            // One or two leftover indices at the end are ignored, so 7 indices give 2 triangles.
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                const int a = tris[i], b = tris[i + 1], c = tris[i + 2];
                // Only the bad triangle is dropped; all vertices stay, so the other indices remain
                // correct.
                if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
                indices.insert(indices.end(),
                               {base + a, base + (flip ? c : b), base + (flip ? b : c)});
            }
            break;
        }
        default:
            break;
    }
}

REGISTER_COMPONENT(Collider) {
    type.Field("isTrigger", &Collider::isTrigger)
        .Field("bounciness", &Collider::bounciness)
        .Field("friction", &Collider::friction);
}

// --- Primitive colliders -------------------------------------------------------------------

Collider::Shape BoxCollider::DescribeShape() const {
    Shape s;
    s.kind   = Shape::Box;
    s.center = center;
    s.size   = size;
    return s;
}

Collider::Shape SphereCollider::DescribeShape() const {
    Shape s;
    s.kind   = Shape::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

Collider::Shape CapsuleCollider::DescribeShape() const {
    Shape s;
    s.kind      = Shape::Capsule;
    s.center    = center;
    s.radius    = radius;
    s.height    = height;
    s.direction = direction;
    return s;
}

// Both arrays and the version change before Recheck, so a DescribeShape call made from there sees
// the new mesh under its new number.
void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices  = std::move(newVertices);
    triangles = std::move(newTriangles);
    ++version_;
    if (PhysicsWorld::Exists()) PhysicsWorld::Get().Recheck(*this);
}

// Hands out pointers to the collider's own arrays, not copies, so they must not outlive it, and
// their contents change with SetMesh. The centre stays zero because the vertices are already in
// object space.
Collider::Shape MeshCollider::DescribeShape() const {
    Shape s;
    s.kind      = Shape::Mesh;
    s.vertices  = &vertices;
    s.triangles = &triangles;
    s.version   = version_;
    return s;
}

REGISTER_COMPONENT(BoxCollider) {
    type.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}
REGISTER_COMPONENT(SphereCollider) {
    type.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}
REGISTER_COMPONENT(CapsuleCollider) {
    type.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}
REGISTER_COMPONENT(MeshCollider) {
    type.Field("vertices", &MeshCollider::vertices).Field("triangles", &MeshCollider::triangles);
}
