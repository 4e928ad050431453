#pragma once
// Engine internals of the physics module: the Bullet world and the records it keeps of colliders
// (Proxy) and rigid bodies (Body). Included only by the .cpp files of engine/physics.
//
// A collider is either a child shape of its body's compound (solid colliders of a rigid body) or
// an object of its own: static colliders, triggers, character controllers and meshes of kinematic
// bodies (those follow their transform). Every Bullet shape carries its Proxy as user pointer.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/LiveList.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

class WheelCollider;
class CharacterController;

namespace engine::physics {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quat::Make(q.x(), q.y(), q.z(), q.w());
}
inline btTransform ToBt(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}

enum ObjectKind : int { kProxyObject = 1, kBodyObject = 2 };

// Equal, or both not a number (so that a bad value is not taken for a change every step).
inline bool Same(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
inline bool Same(Vector3 a, Vector3 b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}

inline bool SameShape(const Collider::Shape& a, const Collider::Shape& b) {
    if (a.kind != b.kind || !Same(a.center, b.center)) return false;
    switch (a.kind) {
        case Collider::Shape::Box:
            return Same(a.size, b.size);
        case Collider::Shape::Sphere:
            return Same(a.radius, b.radius);
        case Collider::Shape::Capsule:
            return Same(a.radius, b.radius) && Same(a.height, b.height) &&
                   a.direction == b.direction;
        case Collider::Shape::Mesh:  // size holds the vertex and index counts
            return a.version == b.version && a.vertices == b.vertices &&
                   a.triangles == b.triangles && a.size == b.size;
        default:
            return true;
    }
}

inline Collider::Shape Described(const Collider& c) {
    Collider::Shape d = c.DescribeShape();
    if (d.kind == Collider::Shape::Mesh)
        d.size = Vector3(d.vertices ? float(d.vertices->size()) : 0,
                         d.triangles ? float(d.triangles->size()) : 0, 0);
    return d;
}

inline float MaxAbs(Vector3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

inline bool Near(Vector3 a, Vector3 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
           std::fabs(a.z - b.z) <= eps;
}
inline bool Near(Quaternion a, Quaternion b, float eps) {
    return std::fabs(std::fabs(Quat::Dot(a, b)) - 1.0f) <= eps;
}

inline bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline float ShapeVolume(const btCollisionShape* s) {
    btVector3 lo, hi;
    s->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 d = hi - lo;
    return std::max(1e-6f, d.x() * d.y() * d.z());
}

constexpr float kMaxQueryDistance = 10000;  // m; infinite queries stop here
constexpr float kContactOffset    = 0.01f;  // m; solids this close count as touching

struct Body;

struct Proxy {
    Collider*     collider = nullptr;
    GameObject*   go       = nullptr;
    Ref<Collider> hold;
    int           id        = 0;        // the collider's instance id
    Body*         body      = nullptr;  // attached rigid body, if any
    bool          member    = false;    // a child of the body's compound, else an object of its own
    bool          character = false;    // a CharacterController: its own capsule, unscaled
    bool          inWorld   = false;    // own object added to the Bullet world
    int           pairCount = 0;        // live contact pairs it is a side of

    std::unique_ptr<btCollisionObject>          object;  // own object
    std::unique_ptr<btCollisionShape>           shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btVector3>                      meshVertices;
    std::vector<int>                            meshIndices;

    // As built and placed.
    Collider::Shape desc;
    Vector3         scale{1, 1, 1};
    bool            trigger = false;
    int             layer   = 0;
    Vector3         pos{0, 0, 0};  // own: world pose of the transform; member: body frame
    Quaternion      rot = Quat::identity();
    Vector3         shapeOffset{0, 0, 0};  // centre of the Bullet shape in the collider's frame
    Transform*      parentSeen = nullptr;
    // The transform's pose stamp when SyncProxyPose last read it into pos and rot; kPoseUnseen
    // once anything else writes them.
    static constexpr std::uint64_t kPoseUnseen = ~std::uint64_t{0};
    std::uint64_t                  poseSeen    = kPoseUnseen;

    int           childIndex = -1;     // in the body's compound
    bool          warnedPose = false;  // a non-finite transform was logged
    std::uint32_t stamp      = 0;      // query de-duplication
    int           hitSlot    = -1;
    int           slot       = -1;  // index in the world's list
};

struct Body {
    Rigidbody*     rb = nullptr;
    GameObject*    go = nullptr;
    Ref<Rigidbody> hold;
    size_t         slot = 0;  // index in the world's list of bodies

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody>     body;
    std::vector<Proxy*>              members;         // compound children, in child order
    std::vector<Proxy*>              attached;        // own objects that follow the body
    bool                             dirty   = true;  // compound to rebuild
    bool                             inWorld = false;

    // As applied.
    float         mass        = 1;
    float         massSeen    = 1;  // as last set on the component
    bool          warnedPose  = false;
    bool          kinematic   = false;
    bool          gravity     = true;
    int           constraints = 0;
    Vector3       com{0, 0, 0};   // body frame, m
    float         ccdRadius = 0;  // m, swept sphere against tunnelling
    Vector3       pos{0, 0, 0};   // object pose last written or read
    Quaternion    rot          = Quat::identity();
    bool          allPrimitive = false;  // every member a box, sphere or capsule
    std::uint32_t layerUnion   = 0;      // layers of the members
    std::uint32_t collideUnion = 0;      // layers any member collides with

    // This step.
    Vector3    preVelocity{0, 0, 0};
    Vector3    preAngular{0, 0, 0};
    bool       moveTarget = false;  // a MovePosition/MoveRotation is pending
    Vector3    targetPos{0, 0, 0};
    Quaternion targetRot = Quat::identity();
};

struct ContactPair {
    std::uint64_t             key = 0;
    Ref<Collider>             a, b;  // a has the lower instance id
    Ref<Rigidbody>            bodyA, bodyB;
    Proxy*                    pa      = nullptr;
    Proxy*                    pb      = nullptr;
    bool                      trigger = false;
    bool                      touched = false;            // this step
    bool                      entered = false;            // first step of the contact
    bool                      dead    = false;            // a side left the world
    std::vector<ContactPoint> points;                     // as seen from a
    Vector3                   relativeVelocity{0, 0, 0};  // b minus a
    Vector3                   impulse{0, 0, 0};           // on a
};

class PhysicsWorld {
  public:
    static PhysicsWorld& Get();
    static bool          Exists();

    // --- Membership (from the components' OnEnable/OnDisable)
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddWheel(WheelCollider& w);
    void RemoveWheel(WheelCollider& w);

    // --- Frame work
    void Sync();  // transforms and settings into the world
    void Step(float dt);
    void ProcessContacts();
    void DeliverContacts();
    void FlushDirty();  // rebuilds compounds of changed bodies
    // Before a query: colliders added or changed since the last sync, and dirty bodies.
    void Prepare();
    void Recheck(Collider& c);  // the collider's shape changed; take it before the next query
    void FlushExits();          // delivers the exits of colliders that left, unless deferred
    void SetGravity(Vector3 g);
    void MarkDirty(Body& b);
    void ApplySettings(Body& b) { ApplyBodySettings(b); }
    void RefilterAll();  // after a change of the layer matrix

    // --- Queries (Physics.cpp and PhysicsWorld_Queries.cpp)
    bool RaycastFirst(Vector3 origin, Vector3 dir, float maxDistance, int mask, bool triggers,
                      RaycastHit* hit, const Body* ignoreBody = nullptr);
    int  RaycastAll(Vector3 origin, Vector3 dir, float maxDistance, int mask, bool triggers,
                    std::vector<RaycastHit>& out);
    bool Sweep(const btConvexShape& shape, const btTransform& from, Vector3 dir, float maxDistance,
               int mask, bool triggers, RaycastHit* hit, const btCollisionObject* ignore = nullptr,
               bool ignoreInitialOverlaps = true, const Body* ignoreBody = nullptr);
    // Colliders touching the shape at the pose; stops at the first when `out` is null.
    int Overlap(const btCollisionShape& shape, const btTransform& pose, int mask, bool triggers,
                std::vector<Ref<Collider>>* out, const btCollisionObject* ignore = nullptr);
    // Solids that a collider's shape would overlap at the pose (not itself, not its body, layers
    // its own collides with): the push (world, m) that separates it; zero when free.
    Vector3 Penetration(const Proxy& self, const btTransform& pose);
    // The Bullet pose of an object of its own (characters stay upright).
    static btTransform OwnPose(const Proxy& p) {
        return ToBt(p.pos + Quat::Rotate(p.rot, p.shapeOffset),
                    p.character ? Quat::identity() : p.rot);
    }
    bool ColliderRaycast(const Proxy& p, Vector3 origin, Vector3 dir, float maxDistance,
                         RaycastHit& hit);

    // --- Helpers
    Body*         BodyOf(const Rigidbody& rb) const { return rb.slot_.body; }
    static Proxy* Resolve(const btCollisionObject* obj, int childIndex);
    // World pose of a member's shape; false when it is not placed.
    bool          MemberPose(const Proxy& p, btTransform& pose) const;
    static Proxy* ResolveWrap(const btCollisionObjectWrapper* wrap);
    void FillHit(const Proxy& p, const btVector3& point, const btVector3& normal, float distance,
                 int triangle, RaycastHit& hit) const;
    bool Collides(int layerA, int layerB) const {
        return (collideMask[layerA & 31] >> (layerB & 31) & 1u) != 0;
    }
    bool Ignored(int idA, int idB) const;
    void PlaceCharacter(CharacterController& cc, Vector3 worldPos);  // after a Move
    bool PairWanted(const btCollisionObject* a, const btCollisionObject* b) const;
    bool ChildPairWanted(const Proxy* a, const Proxy* b) const;

    btDiscreteDynamicsWorld& world() { return *world_; }
    int                      colliderCount() const { return static_cast<int>(proxies_.size()); }

    // --- Settings
    Vector3                           gravity{0, -9.81f, 0};
    bool                              queriesHitTriggers  = true;
    bool                              queriesHitBackfaces = false;
    std::uint32_t                     collideMask[32];
    std::unordered_set<std::uint64_t> ignoredPairs;

    ~PhysicsWorld();

  private:
    PhysicsWorld();
    friend struct WorldHolder;

    void BuildShape(Proxy& p);
    void AddOwnObject(Proxy& p);
    void RemoveOwnObject(Proxy& p);
    void WakeAround(const btCollisionObject& obj);
    // The transform's pose; false (logged once) when it is not finite: the world keeps the
    // last good one.
    static bool  ReadPose(Transform& t, const GameObject& go, bool& warned, Vector3& pos,
                          Quaternion& rot);
    void         SyncProxyShape(Proxy& p);
    void         DropMemberShape(Proxy& p);
    void         SyncProxyPose(Proxy& p);
    void         SyncBody(Body& b);
    void         RebuildBody(Body& b);
    void         ApplyBodySettings(Body& b);
    void         ApplyMassProps(Body& b);  // from the present members
    void         AddBodyToWorld(Body& b);
    void         RemoveBodyFromWorld(Body& b);
    void         WriteBack(Body& b);
    Body*        FindOwner(const Collider& c) const;
    void         Attach(Proxy& p, Body* b);
    void         Detach(Proxy& p);
    void         EndPairsOf(Proxy& p);
    void         CompactPairs(bool dropUntouched);
    ContactPair& Touch(Proxy& p0, Proxy& p1, bool trigger);
    void         Deliver(const ContactPair& pair, int phase);
    void         DeliverSide(const ContactPair& pair, bool sideA, int phase);
    void         DeliverTo(GameObject& go, const Ref<Collider>& other, const Collision* collision,
                           int phase);
    void         StepWheels(float dt);
    void         CompactBodies();

    std::unique_ptr<btDefaultCollisionConfiguration>     config_;
    std::unique_ptr<btCollisionDispatcher>               dispatcher_;
    std::unique_ptr<btDbvtBroadphase>                    broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback>             filter_;
    std::unique_ptr<btDiscreteDynamicsWorld>             world_;

    std::vector<std::unique_ptr<Proxy>> proxies_;  // slot order
    std::vector<std::unique_ptr<Body>>  bodies_;   // with holes until CompactBodies
    bool                                bodyHoles_ = false;
    std::vector<Body*>                  dirtyBodies_;
    std::vector<Proxy*>                 recheck_;

    std::vector<ContactPair>                        pairs_;
    std::unordered_map<std::uint64_t, size_t>       pairIndex_;
    std::vector<ContactPair>                        pendingExits_;  // sides left the world
    int                                             deferExits_ = 0;
    std::vector<std::pair<int, Body*>>              order_;
    detail::LiveList<WheelCollider, WheelCollider*> wheels_;
    struct WheelContact {
        WheelCollider* wheel = nullptr;
        Body*          body  = nullptr;
        RaycastHit     hit;
        Vector3        up{0, 1, 0};
        Vector3        top{0, 0, 0};  // the wheel's centre at full compression
        float          travel = 0, radius = 0;
    };
    std::vector<WheelContact> wheelContacts_;
    struct Scratch {
        std::vector<Ref<Component>> components;
        Collision                   collision;
    };
    std::vector<std::unique_ptr<Scratch>> scratch_;  // one per nesting depth of delivery
    int                                   depth_      = 0;
    std::uint32_t                         queryStamp_ = 0;  // marks colliders seen by a query
};

}  // namespace engine::physics
