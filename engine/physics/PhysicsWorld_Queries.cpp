// Queries against the Bullet world: rays, sweeps and overlaps, filtered by layer mask and the
// trigger option, straight through Bullet's broadphase.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayPrimitives.h"

namespace engine::physics {

namespace {

// Does the object hold any collider the query may find?
bool Prefilter(const btCollisionObject* obj, int mask, bool triggers, const Body* ignoreBody,
               const btCollisionObject* ignore) {
    if (obj == ignore) return false;
    // This is a coarse test on the whole Bullet object. For a body the layer union only says that
    // some member may match; Accept decides for each collider later.
    if (obj->getUserIndex() == kProxyObject) {
        auto* p = static_cast<const Proxy*>(obj->getUserPointer());
        if (p->collider->isTrigger && !triggers) return false;
        if (ignoreBody && p->body == ignoreBody) return false;
        // The layer's bit is shifted down to bit 0: layer 3 with mask 8 gives 8 >> 3 = 1, a match.
        // Masking with 31 keeps the shift within 32 bits.
        return (static_cast<unsigned>(mask) >> (p->go->layer & 31) & 1u) != 0;
    }
    if (obj->getUserIndex() == kBodyObject) {
        auto* b = static_cast<const Body*>(obj->getUserPointer());
        if (b == ignoreBody) return false;
        return (b->layerUnion & static_cast<unsigned>(mask)) != 0;
    }
    // Bullet objects that carry neither index, such as the temporary ones Overlap builds, are
    // never found.
    return false;
}

// Layer and trigger flag are read live: a change made this frame counts at once.
bool Accept(const Proxy* p, int mask, bool triggers) {
    // Null arrives here when Resolve finds no collider for a hit, and counts as not accepted.
    if (!p) return false;
    if (p->collider->isTrigger && !triggers) return false;
    return (static_cast<unsigned>(mask) >> (p->go->layer & 31) & 1u) != 0;
}

int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    // For a child of a compound Bullet puts the child's number into m_triangleIndex, which Resolve
    // needs to tell members apart.
    return info ? info->m_triangleIndex : -1;
}

// Primitive shapes are tested exactly here, inside needsCollision (Bullet then skips them);
// meshes and hulls go through Bullet's own ray test.
struct RayBase : btCollisionWorld::RayResultCallback {
    int         mask;
    bool        triggers;
    const Body* ignoreBody = nullptr;
    btVector3   from, to;

    RayBase(int m, bool t, const btVector3& f, const btVector3& e)
        : mask(m), triggers(t), from(f), to(e) {}
    // Declared const because needsCollision, which reaches it through TestOne, is const in Bullet;
    // the result fields of ClosestRay are mutable for the same reason.
    virtual void Found(Proxy* p, btScalar t, const btVector3& n, int triangle) const = 0;

    // Tests the object's primitive shapes; false when they are all done here.
    bool Exact(const btCollisionObject* obj) const {
        if (obj->getUserIndex() == kProxyObject) {
            auto* p = static_cast<Proxy*>(obj->getUserPointer());
            return !TestOne(*p, obj->getWorldTransform());
        }
        auto* b = static_cast<const Body*>(obj->getUserPointer());
        // One mesh hull among the members sends the whole body through Bullet, so no member gets
        // tested twice.
        if (!b->allPrimitive) return true;
        for (Proxy* p : b->members) {
            // Members that are filtered out or have no pose at the moment are skipped, and the
            // body still counts as done.
            btTransform pose;
            if (Accept(p, mask, triggers) && PhysicsWorld::Get().MemberPose(*p, pose))
                TestOne(*p, pose);
        }
        return false;
    }
    // True when the shape is a primitive (tested, hit or not).
    bool TestOne(Proxy& p, const btTransform& pose) const {
        // t and n are read only after a hit. The shape can be dereferenced because an object in
        // the world has one and MemberPose fails without one.
        btScalar  t;
        btVector3 n;
        switch (RayPrimitive(*p.shape, pose, from, to, t, n)) {
            case RayResult::NotPrimitive:
                return false;
            case RayResult::Hit:
                if (Accept(&p, mask, triggers)) Found(&p, t, n, -1);
                return true;
            default:
                return true;
        }
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!Prefilter(obj, mask, triggers, ignoreBody, nullptr)) return false;
        // True hands the object on to Bullet, so this returns true only when the exact test could
        // not finish it.
        return Exact(obj);
    }
    static btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& r, bool inWorld) {
        // Bullet reports some normals in the object's own space; rotating by its basis is enough,
        // as a direction has no position.
        return inWorld ? r.m_hitNormalLocal
                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    }
    static int Triangle(const Proxy* p, const btCollisionWorld::LocalRayResult& r) {
        // For a member the index is its number within the compound, not a triangle, so it must not
        // be passed on.
        return p->member || !r.m_localShapeInfo ? -1 : r.m_localShapeInfo->m_triangleIndex;
    }
};

struct ClosestRay : RayBase {
    mutable Proxy*    best = nullptr;
    mutable btVector3 normal{0, 1, 0};
    mutable int       triangle = -1;
    mutable btScalar  fraction = 1;

    using RayBase::RayBase;
    void Found(Proxy* p, btScalar t, const btVector3& n, int tri) const override {
        // The test of best lets the first hit in even at a fraction of exactly 1, the starting
        // value. On a tie the earlier hit stays.
        if (t >= fraction && best) return;
        fraction = t;
        best     = p;
        normal   = n;
        triangle = tri;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        Proxy* p = PhysicsWorld::Resolve(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        // Hits at the very start of the ray are dropped. Returning the unchanged fraction lets
        // Bullet keep looking beyond them.
        if (!Accept(p, mask, triggers) || r.m_hitFraction <= 0) return m_closestHitFraction;
        if (!best || r.m_hitFraction < fraction)
            Found(p, r.m_hitFraction, WorldNormal(r, inWorld), Triangle(p, r));
        // The nearest hit may come from the exact tests, which Bullet does not know about. With an
        // exact hit at 0.3 and a report at 0.6, best stays as it is and the limit drops to 0.3.
        m_closestHitFraction = fraction;
        m_collisionObject    = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

struct RawHit {
    Proxy*    proxy;
    float     fraction;
    btVector3 normal;
    int       triangle;
};

struct AllRay : RayBase {
    std::uint32_t        stamp;
    std::vector<RawHit>& hits;

    AllRay(int m, bool t, const btVector3& f, const btVector3& e, std::uint32_t s,
           std::vector<RawHit>& out)
        : RayBase(m, t, f, e), stamp(s), hits(out) {}
    void Found(Proxy* p, btScalar t, const btVector3& n, int tri) const override {
        // A stamp equal to this query's means the collider already has an entry, and hitSlot says
        // where. Old marks need no clearing, because the next query brings a new stamp.
        if (p->stamp == stamp) {  // one hit per collider: its nearest
            RawHit& h = hits[static_cast<size_t>(p->hitSlot)];
            if (t < h.fraction) h = {p, t, n, tri};
            return;
        }
        p->stamp   = stamp;
        p->hitSlot = static_cast<int>(hits.size());
        hits.push_back({p, t, n, tri});
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        Proxy* p = PhysicsWorld::Resolve(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        if (!Accept(p, mask, triggers) || r.m_hitFraction <= 0) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        Found(p, r.m_hitFraction, WorldNormal(r, inWorld), Triangle(p, r));
        // The fraction is never shortened, so Bullet follows the ray to its end and reports what
        // lies behind each hit too.
        return m_closestHitFraction;
    }
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    int                      mask;
    bool                     triggers;
    const btCollisionObject* ignore;
    const Body*              ignoreBody = nullptr;
    bool                     skipStartOverlaps;
    btVector3                dir;
    Proxy*                   best = nullptr;
    btVector3                normal{0, 1, 0};
    btVector3                point{0, 0, 0};
    int                      triangle = -1;

    ClosestSweep(int m, bool t, const btCollisionObject* ign, bool skip, btVector3 d)
        : mask(m), triggers(t), ignore(ign), skipStartOverlaps(skip), dir(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Prefilter(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                         triggers, ignoreBody, ignore);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        Proxy* p = PhysicsWorld::Resolve(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        // A rejected hit returns the limit unchanged, here and in the two tests below, so it
        // cannot hide a farther collider that does count.
        if (!Accept(p, mask, triggers)) return m_closestHitFraction;
        const btVector3 n =
            inWorld ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (r.m_hitFraction <= 0 && skipStartOverlaps) return m_closestHitFraction;
        // Keeps surfaces that face the motion. Moving along (0, -1, 0), a floor with normal (0, 1,
        // 0) gives -1 and counts; a wall with normal (1, 0, 0) gives 0 and is slid past.
        if (n.dot(dir) > -1e-5f) return m_closestHitFraction;  // moving away from it
        m_closestHitFraction = r.m_hitFraction;
        best                 = p;
        normal               = n;
        point                = r.m_hitPointLocal;
        triangle = p->member || !r.m_localShapeInfo ? -1 : r.m_localShapeInfo->m_triangleIndex;
        return r.m_hitFraction;
    }
};

// A sphere query decides box, sphere and capsule shapes exactly inside needsCollision (Bullet
// then skips them); every other query and shape goes through Bullet's contact test.
struct OverlapTest : btCollisionWorld::ContactResultCallback {
    int                         mask;
    bool                        triggers;
    const btCollisionObject*    self;
    const btCollisionObject*    ignore;
    std::uint32_t               stamp;
    std::vector<Ref<Collider>>* out;
    mutable int                 found  = 0;
    bool                        sphere = false;  // the query is a sphere: exact primitives
    btVector3                   centre{0, 0, 0};
    btScalar                    radius = 0;

    OverlapTest(int m, bool t, const btCollisionObject* s, const btCollisionObject* ign,
                std::uint32_t st, std::vector<Ref<Collider>>* o)
        : mask(m), triggers(t), self(s), ignore(ign), stamp(st), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Without an output list the caller learns just whether something touches, so the first
        // find ends the work. The count is then not a total.
        if (!out && found) return false;
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!Prefilter(obj, mask, triggers, nullptr, ignore)) return false;
        // For a sphere, objects that Exact has fully decided are kept from Bullet; the others
        // still take the general contact test.
        return !sphere || !Exact(obj);
    }
    // True when every shape of the object was decided here.
    bool Exact(const btCollisionObject* obj) const {
        if (obj->getUserIndex() == kProxyObject)
            return TestOne(*static_cast<Proxy*>(obj->getUserPointer()), obj->getWorldTransform());
        auto* b = static_cast<const Body*>(obj->getUserPointer());
        if (!b->allPrimitive) return false;
        for (Proxy* p : b->members) {
            btTransform pose;
            // The pose comes from the live body or its compound child, the same source the exact
            // ray test uses.
            if (Accept(p, mask, triggers) && PhysicsWorld::Get().MemberPose(*p, pose))
                TestOne(*p, pose);
        }
        return true;
    }
    // True when the shape is a primitive (decided, touching or not).
    bool TestOne(Proxy& p, const btTransform& pose) const {
        if (!p.shape) return false;
        switch (SpherePrimitive(*p.shape, pose, centre, radius)) {
            case RayResult::NotPrimitive:
                return false;
            case RayResult::Hit:
                Record(&p);
                return true;
            default:
                return true;
        }
    }
    void Record(Proxy* p) const {
        // Bullet reports several contact points for one collider; the stamp lets only the first of
        // them count.
        if (!Accept(p, mask, triggers) || p->stamp == stamp) return;
        p->stamp = stamp;
        ++found;
        if (out) out->push_back(p->hold);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        Proxy*                          p     = PhysicsWorld::ResolveWrap(other);
        // A body with a single member may use that member's shape directly, without a child number
        // to resolve by. The lone member is then the answer.
        if (!p) {
            const btCollisionObject* obj = other->getCollisionObject();
            if (obj->getUserIndex() == kBodyObject) {
                auto* b = static_cast<const Body*>(obj->getUserPointer());
                if (b->members.size() == 1) p = b->members[0];
            }
        }
        if (p) Record(p);
        return 0;
    }
};

struct PushOut : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld&      world;
    const btCollisionObject* probe;
    const Proxy*             self;
    int                      layer;
    btVector3                push{0, 0, 0};

    PushOut(const PhysicsWorld& w, const btCollisionObject* pr, const Proxy* s, int l)
        : world(w), probe(pr), self(s), layer(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == probe) return false;
        if (obj->getUserIndex() == kProxyObject) {
            auto* p = static_cast<const Proxy*>(obj->getUserPointer());
            // A collider must not be pushed out of itself or of other colliders on its own body,
            // and triggers do not push.
            if (p == self || p->trigger || (self->body && p->body == self->body)) return false;
            return world.Collides(layer, p->go->layer) && !world.Ignored(self->id, p->id);
        }
        if (obj->getUserIndex() == kBodyObject) {
            auto* b = static_cast<const Body*>(obj->getUserPointer());
            // A body passes when any of its layers collides with the probe's layer;
            // addSingleResult then checks the layer of the member that was hit.
            return b != self->body && (b->layerUnion & world.collideMask[layer & 31]) != 0;
        }
        return false;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const btScalar d = cp.getDistance();
        if (d >= 0) return 0;
        const bool                      selfIs0 = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other   = selfIs0 ? w1 : w0;
        if (const Proxy* p = PhysicsWorld::ResolveWrap(other)) {
            if (p->trigger || !world.Collides(layer, p->go->layer)) return 0;
        }
        // m_normalWorldOnB points from B toward A.
        const btVector3 n = selfIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // The distance is negative in overlap, so a distance of -0.1 along a normal of (0, 1, 0)
        // gives a push of (0, 0.1, 0).
        const btVector3 v = n * -d;
        // Per axis, the largest push in each direction.
        for (int i = 0; i < 3; ++i) {
            if (v[i] > 0 && v[i] > push[i]) push[i] = v[i];
            if (v[i] < 0 && v[i] < push[i]) push[i] = v[i];
        }
        return 0;
    }
};

}  // namespace

void PhysicsWorld::FillHit(const Proxy& p, const btVector3& point, const btVector3& normal,
                           float distance, int triangle, RaycastHit& hit) const {
    hit.point         = FromBt(point);
    hit.normal        = Vec3::Normalize(FromBt(normal));
    hit.distance      = distance;
    hit.collider      = p.hold;
    hit.rigidbody     = p.body ? p.body->hold : Ref<Rigidbody>();
    // With a body, the hit names the transform of the body's object, even if the collider sits on
    // a child; hit.collider still leads to the child.
    hit.transform     = Ref<Transform>(&(p.body ? p.body->go : p.go)->GetTransform());
    hit.triangleIndex = triangle;
}

bool PhysicsWorld::RaycastFirst(Vector3 origin, Vector3 dir, float maxDistance, int mask,
                                bool triggers, RaycastHit* hit, const Body* ignoreBody) {
    // Pending shape or body changes are applied first, so the query sees what was changed since
    // the last step.
    if (!dirtyBodies_.empty() || !recheck_.empty()) Prepare();
    const float len2 = Vec3::SqrMagnitude(dir);
    // Written as negated comparisons so that NaN fails as well: any comparison with NaN is false,
    // and the query ends here.
    if (!(len2 > 1e-12f) || !(maxDistance > 0)) return false;
    const Vector3   d    = dir / std::sqrt(len2);
    // The cap keeps the end point finite when the caller passes an infinite distance.
    const float     len  = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
    ClosestRay      cb(mask, triggers, from, to);
    cb.ignoreBody = ignoreBody;
    cb.m_flags = queriesHitBackfaces ? 0u : unsigned(btTriangleRaycastCallback::kF_FilterBackfaces);
    world_->rayTest(from, to, cb);
    if (!cb.best) return false;
    if (hit) {
        const float f = cb.fraction;
        // The direction was normalised, so the fraction times the length is a world distance: 0.25
        // of a 20 unit ray is 5, however long dir was.
        FillHit(*cb.best, from.lerp(to, f), cb.normal, f * len, cb.triangle, *hit);
    }
    return true;
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 dir, float maxDistance, int mask,
                             bool triggers, std::vector<RaycastHit>& out) {
    out.clear();
    if (!dirtyBodies_.empty() || !recheck_.empty()) Prepare();
    const float len2 = Vec3::SqrMagnitude(dir);
    if (!(len2 > 1e-12f) || !(maxDistance > 0)) return 0;
    const Vector3                           d    = dir / std::sqrt(len2);
    const float                             len  = std::min(maxDistance, kMaxQueryDistance);
    const btVector3                         from = ToBt(origin), to = ToBt(origin + d * len);
    // The buffer keeps its capacity between calls on the same thread. It holds raw proxy pointers,
    // so it is emptied before use and read only within this call.
    static thread_local std::vector<RawHit> raw;
    raw.clear();
    AllRay cb(mask, triggers, from, to, ++queryStamp_, raw);
    cb.m_flags = queriesHitBackfaces ? 0u : unsigned(btTriangleRaycastCallback::kF_FilterBackfaces);
    world_->rayTest(from, to, cb);
    // Bullet visits objects in the order of its broadphase tree, not by distance, so nearest-first
    // has to be made here.
    std::sort(raw.begin(), raw.end(),
              [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    out.resize(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        FillHit(*raw[i].proxy, from.lerp(to, raw[i].fraction), raw[i].normal, raw[i].fraction * len,
                raw[i].triangle, out[i]);
    }
    return static_cast<int>(out.size());
}

bool PhysicsWorld::Sweep(const btConvexShape& shape, const btTransform& from, Vector3 dir,
                         float maxDistance, int mask, bool triggers, RaycastHit* hit,
                         const btCollisionObject* ignore, bool ignoreInitialOverlaps,
                         const Body* ignoreBody) {
    if (!dirtyBodies_.empty() || !recheck_.empty()) Prepare();
    const float len2 = Vec3::SqrMagnitude(dir);
    if (!(len2 > 1e-12f) || !(maxDistance > 0)) return false;
    const Vector3 d   = dir / std::sqrt(len2);
    const float   len = std::min(maxDistance, kMaxQueryDistance);
    btTransform   to  = from;
    // Only the origin moves; the shape keeps its rotation along the whole sweep.
    to.setOrigin(from.getOrigin() + ToBt(d * len));
    ClosestSweep cb(mask, triggers, ignore, ignoreInitialOverlaps, ToBt(d));
    cb.ignoreBody = ignoreBody;
    world_->convexSweepTest(&shape, from, to, cb, 0);
    if (!cb.best) return false;
    if (hit) {
        const float f = cb.m_closestHitFraction;
        // The contact point comes from the callback, because it lies on the surfaces and not on
        // the path of the shape's origin. The distance is how far the shape travelled before
        // touching.
        FillHit(*cb.best, cb.point, cb.normal, f * len, cb.triangle, *hit);
    }
    return true;
}

int PhysicsWorld::Overlap(const btCollisionShape& shape, const btTransform& pose, int mask,
                          bool triggers, std::vector<Ref<Collider>>* out,
                          const btCollisionObject* ignore) {
    if (!dirtyBodies_.empty() || !recheck_.empty()) Prepare();
    // This object is never added to the world; contactTest needs it just as a carrier for shape
    // and pose. The shape stays the caller's.
    btCollisionObject q;
    q.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    q.setWorldTransform(pose);
    OverlapTest cb(mask, triggers, &q, ignore, ++queryStamp_, out);
    // A sphere is given by its centre and radius alone, so the pose's rotation can be ignored in
    // the exact tests.
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        cb.sphere = true;
        cb.centre = pose.getOrigin();
        cb.radius = static_cast<const btSphereShape&>(shape).getRadius();
    }
    world_->contactTest(&q, cb);
    return cb.found;
}

// Tests the collider's own shape at a pose of the caller's choosing and moves nothing. The real
// object may still stand in the world nearby, which PushOut leaves out by comparing proxies. A
// zero vector means no overlap or no shape.
Vector3 PhysicsWorld::Penetration(const Proxy& self, const btTransform& pose) {
    if (!dirtyBodies_.empty() || !recheck_.empty()) Prepare();
    if (!self.shape) return Vector3(0);
    btCollisionObject probe;
    probe.setCollisionShape(self.shape.get());
    probe.setWorldTransform(pose);
    PushOut cb(*this, &probe, &self, self.go->layer);
    world_->contactTest(&probe, cb);
    return FromBt(cb.push);
}

bool PhysicsWorld::ColliderRaycast(const Proxy& p, Vector3 origin, Vector3 dir, float maxDistance,
                                   RaycastHit& hit) {
    if (!dirtyBodies_.empty() || !recheck_.empty()) Prepare();
    if (!p.shape) return false;
    const float len2 = Vec3::SqrMagnitude(dir);
    if (!(len2 > 1e-12f) || !(maxDistance > 0)) return false;
    const Vector3 d   = dir / std::sqrt(len2);
    const float   len = std::min(maxDistance, kMaxQueryDistance);
    btTransform   pose;
    // A member has no object of its own, so its pose comes from the body. A trigger, character or
    // bodiless collider takes it from its object, and without one there is nothing to hit.
    if (p.member) {
        if (!MemberPose(p, pose)) return false;
    } else if (p.object) {
        pose = p.object->getWorldTransform();
    } else {
        return false;
    }
    const btVector3   from = ToBt(origin), to = ToBt(origin + d * len);
    btCollisionObject probe;
    probe.setCollisionShape(p.shape.get());
    probe.setWorldTransform(pose);
    // Hits are reported on the probe, so it must carry the proxy and its index for Resolve to find
    // the collider, even when that is normally a member of a body.
    probe.setUserPointer(const_cast<Proxy*>(&p));
    probe.setUserIndex(kProxyObject);
    // All layers and triggers are let through, because the caller has already picked the collider.
    ClosestRay cb(~0, true, from, to);
    cb.m_flags = queriesHitBackfaces ? 0u : unsigned(btTriangleRaycastCallback::kF_FilterBackfaces);
    // Primitives are finished by the exact test, hit or miss. Hulls and triangle meshes go on to
    // Bullet's test of one object, which leaves the rest of the world out.
    if (!cb.TestOne(const_cast<Proxy&>(p), pose)) {
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &probe,
                                        p.shape.get(), pose, cb);
    }
    if (!cb.best) return false;
    const float f = cb.fraction;
    FillHit(p, from.lerp(to, f), cb.normal, f * len, cb.triangle, hit);
    return true;
}

}  // namespace engine::physics
