// Colliders in the world: their Bullet shapes, objects of their own or places in a body's
// compound, and keeping them in step with their components and transforms.

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

// --- Colliders -----------------------------------------------------------------------------

void PhysicsWorld::BuildShape(Proxy& p) {
    Collider&  c = *p.collider;
    Transform& t = p.go->GetTransform();
    p.desc       = Described(c);
    p.scale      = p.character ? Vector3(1, 1, 1) : t.lossyScale();
    p.trigger    = c.isTrigger;
    p.layer      = p.go->layer;
    // The old shape goes first, then the index array it reads, then the vectors that array points
    // into. In another order a triangle mesh shape would briefly hold dangling pointers.
    p.shape.reset();
    p.meshArray.reset();
    p.meshVertices.clear();
    p.meshIndices.clear();

    // Sizes use the scale without its sign, since a mirrored box, sphere or capsule has the same
    // form. The offset keeps the sign: a centre of (1, 0, 0) under a scale of (-2, 1, 1) lands at
    // (-2, 0, 0).
    const Vector3 s(std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z));
    p.shapeOffset = p.desc.center * p.scale;
    // Non-finite input leaves the shape null. AddOwnObject and MemberPose test for that, so the
    // collider keeps its proxy but has no presence in the world.
    if (!Finite(p.desc.center) || !Finite(p.desc.size) || !std::isfinite(p.desc.radius) ||
        !std::isfinite(p.desc.height) || !Finite(p.scale)) {
        Log::Warning("{} on '{}': size, centre or scale is not finite; it has no shape",
                     c.TypeName(), p.go->name);
        return;
    }
    switch (p.desc.kind) {
        case Collider::Shape::Box: {
            const Vector3 size = p.desc.size * s;
            const Vector3 half =
                Vec3::Max(Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)) * 0.5f,
                          Vector3(1e-3f));
            auto* box = new btBoxShape(ToBt(half));
            // Bullet counts the margin inside a box's extents, so it must shrink with a thin box:
            // half extents of (1, 0.05, 1) give min(0.04, 0.01) = 0.01.
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            p.shape.reset(box);
            break;
        }
        case Collider::Shape::Sphere:
            // A sphere cannot be stretched, so the largest scale axis wins: radius 0.5 at scale
            // (1, 3, 2) becomes 1.5.
            p.shape.reset(new btSphereShape(std::max(1e-3f, std::fabs(p.desc.radius) * MaxAbs(s))));
            break;
        case Collider::Shape::Capsule: {
            int axis = p.desc.direction;
            if (axis < 0 || axis > 2) {
                Log::Warning("CapsuleCollider on '{}': direction {} is not 0, 1 or 2; using 1 (Y)",
                             p.go->name, axis);
                axis = 1;
            }
            const float sAxis = s[axis];
            const float sRad  = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r     = std::max(1e-3f, std::fabs(p.desc.radius) * sRad);
            // Bullet wants the distance between the cap centres, not the full height. With radius
            // 0.5, height 2, axis Y and scale (1, 2, 3), r is 1.5 and cyl is 4 - 3 = 1. A height
            // under two radii clamps to 0, which leaves a sphere.
            const float cyl   = std::max(0.0f, std::fabs(p.desc.height) * sAxis - 2 * r);
            if (axis == 0)
                p.shape.reset(new btCapsuleShapeX(r, cyl));
            else if (axis == 2)
                p.shape.reset(new btCapsuleShapeZ(r, cyl));
            else
                p.shape.reset(new btCapsuleShape(r, cyl));
            break;
        }
        case Collider::Shape::Mesh: {
            if (!p.desc.vertices || !p.desc.triangles) break;
            const auto& verts = *p.desc.vertices;
            const auto& tris  = *p.desc.triangles;
            // An odd number of negative scale axes mirrors the mesh and reverses its winding.
            // Swapping the last two corners of each triangle restores it, which backface filtering
            // in ray queries depends on.
            const bool  flip  = p.scale.x * p.scale.y * p.scale.z < 0;
            p.meshVertices.reserve(verts.size());
            // The scale is baked into the vertices. A non-finite vertex becomes the origin instead
            // of being left out, so the indices of those after it still match.
            for (Vector3 v : verts)
                p.meshVertices.push_back(ToBt(Finite(v) ? v * p.scale : Vector3(0)));
            int bad = 0;
            // The bound leaves out one or two trailing indices: 7 indices give two triangles.
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                const int a = tris[i], b = tris[i + 1], d = tris[i + 2];
                const int n = static_cast<int>(verts.size());
                if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) {
                    ++bad;
                    continue;
                }
                p.meshIndices.insert(p.meshIndices.end(), {a, flip ? d : b, flip ? b : d});
            }
            if (bad) {
                Log::Warning(
                    "MeshCollider on '{}': {} triangles index past the {} vertices; skipped",
                    p.go->name, bad, verts.size());
            }
            if (tris.size() % 3 != 0) {
                Log::Warning("MeshCollider on '{}': {} triangle indices is not a multiple of 3",
                             p.go->name, tris.size());
            }
            if (p.meshIndices.empty()) break;
            // This reads p.body, so callers must set it before building. A solid mesh on a body
            // becomes the convex hull of the vertices its triangles use; triggers and meshes
            // without a body keep their triangles.
            const bool onBody = p.body != nullptr && !p.trigger;
            if (onBody) {
                auto* hull = new btConvexHullShape();
                for (int idx : p.meshIndices) hull->addPoint(p.meshVertices[size_t(idx)], false);
                hull->recalcLocalAabb();
                p.shape.reset(hull);
            } else {
                // Bullet stores these pointers without copying the data, so meshIndices and
                // meshVertices must not be resized while the shape lives.
                p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    int(p.meshIndices.size() / 3), p.meshIndices.data(), int(3 * sizeof(int)),
                    int(p.meshVertices.size()), p.meshVertices[0].m_floats, int(sizeof(btVector3)));
                p.shape.reset(new btBvhTriangleMeshShape(p.meshArray.get(), true));
            }
            // The vertices already stand in the object's scaled space, so the centre offset
            // computed above must not shift them.
            p.shapeOffset = Vector3(0);
            break;
        }
        default:
            break;
    }
    if (p.shape) p.shape->setUserPointer(&p);
}

bool PhysicsWorld::ReadPose(Transform& t, const GameObject& go, bool& warned, Vector3& pos,
                            Quaternion& rot) {
    // On failure pos and rot are left alone, so the caller keeps its last good pose. The warned
    // flag limits a lasting fault to one message, and a good read rearms it.
    const Vector3    p = t.position();
    const Quaternion q = t.rotation();
    if (Finite(p) && Finite(q)) {
        pos    = p;
        rot    = q;
        warned = false;
        return true;
    }
    if (!warned)
        Log::Warning(
            "'{}': its position or rotation is not finite; physics keeps the last good "
            "pose",
            go.name);
    warned = true;
    return false;
}

void PhysicsWorld::AddOwnObject(Proxy& p) {
    if (p.inWorld || !p.shape) return;
    // The proxy keeps its shape meanwhile; SyncProxyShape adds the object once detectCollisions is
    // switched on.
    if (p.character && !static_cast<CharacterController*>(p.collider)->detectCollisions) return;
    if (!p.object) p.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *p.object;
    o.setCollisionShape(p.shape.get());
    o.setUserPointer(&p);
    // The index tells readers of the user pointer its type: Proxy for kProxyObject, Body for
    // kBodyObject. A wrong index would lead to a cast to the wrong type.
    o.setUserIndex(kProxyObject);
    const bool mover = p.body != nullptr || p.character;
    int        flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // An object made here is never dynamic. Bullet does not move it; its pose comes from the
    // transform by way of SyncProxyPose or PlaceCharacter.
    flags |= mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    o.setFriction(p.collider->friction);
    o.setRestitution(p.collider->bounciness);
    // The result can be ignored, because a bad transform leaves the last good pose in p.pos and
    // p.rot. Resetting poseSeen makes the next sync read the transform again.
    ReadPose(p.go->GetTransform(), *p.go, p.warnedPose, p.pos, p.rot);
    p.poseSeen = Proxy::kPoseUnseen;
    o.setWorldTransform(OwnPose(p));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    world_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // The forced variant is needed because setActivationState does not leave DISABLE_DEACTIVATION,
    // and the same object is reused when a collider changes from mover to still.
    o.forceActivationState(mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world_->updateSingleAabb(&o);
    p.inWorld = true;
}

void PhysicsWorld::RemoveOwnObject(Proxy& p) {
    if (!p.inWorld) return;
    // Waking comes first, while the object still has its shape and place to search around. The
    // object itself is kept for a later AddOwnObject.
    WakeAround(*p.object);
    world_->removeCollisionObject(p.object.get());
    p.inWorld = false;
}

// Bodies asleep on or against something that moves or goes must not hang in the air.
void PhysicsWorld::WakeAround(const btCollisionObject& obj) {
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* self;
        explicit Waker(const btCollisionObject* s) : self(s) {}
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o != self && o->getUserIndex() == kBodyObject && !o->isStaticOrKinematicObject())
                o->activate(true);
            return true;
        }
    } waker(&obj);
    btVector3 lo, hi;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
    // Resting bodies may keep a small gap to what carries them, so the search box is widened
    // beyond the shape's own bounds.
    const btVector3 pad(kContactOffset * 4, kContactOffset * 4, kContactOffset * 4);
    broadphase_->aabbTest(lo - pad, hi + pad, waker);
}

// The search starts at the collider's own object and the nearest Rigidbody with a live body wins.
// One without a body is passed over and the walk goes on upward.
Body* PhysicsWorld::FindOwner(const Collider& c) const {
    for (Transform* t = &c.Owner().GetTransform(); t; t = t->Parent()) {
        for (const Ref<Component>& comp : t->Owner().Components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
                if (rb->slot_.body) return rb->slot_.body;
            }
        }
    }
    return nullptr;
}

// Solid colliders join the body's compound, which is brought up to date when the dirty body is
// flushed. Triggers and characters keep an object of their own and are merely listed in attached.
void PhysicsWorld::Attach(Proxy& p, Body* b) {
    p.body   = b;
    p.member = b && !p.trigger && !p.character;
    if (p.desc.kind == Collider::Shape::Mesh) BuildShape(p);  // a hull on a body
    if (p.member) {
        b->members.push_back(&p);
        MarkDirty(*b);
        return;
    }
    if (b) b->attached.push_back(&p);
    AddOwnObject(p);
}

// Undoes Attach by the member flag and body it left. Both are cleared last, because
// DropMemberShape still reads p.body.
void PhysicsWorld::Detach(Proxy& p) {
    Body* b = p.body;
    if (p.member && b) {
        std::erase(b->members, &p);
        DropMemberShape(p);
        MarkDirty(*b);
    } else {
        RemoveOwnObject(p);
        if (b) std::erase(b->attached, &p);
    }
    p.body   = nullptr;
    p.member = false;
}

// The body lets go of a member's shape before it is rebuilt or freed (the rebuild follows).
void PhysicsWorld::DropMemberShape(Proxy& p) {
    Body* b = p.body;
    if (!b || !p.shape) return;
    // A body can carry a member's shape directly instead of the compound. It must go back to the
    // compound first, or Bullet would hold a pointer to a freed shape.
    if (b->body && b->body->getCollisionShape() == p.shape.get())
        b->body->setCollisionShape(b->compound.get());
    if (b->compound) b->compound->removeChildShape(p.shape.get());
    MarkDirty(*b);
}

bool PhysicsWorld::MemberPose(const Proxy& p, btTransform& pose) const {
    const Body* b = p.body;
    if (!p.member || !b || !b->body || !p.shape) return false;
    if (b->body->getCollisionShape() == p.shape.get()) {
        pose = b->body->getWorldTransform();
        return true;
    }
    // removeChildShape moves the last child into the gap, so another member's childIndex can be
    // stale until the rebuild. Comparing the shape pointer turns that into "no pose" instead of a
    // wrong one.
    const int i = p.childIndex;
    if (i < 0 || i >= b->compound->getNumChildShapes() ||
        b->compound->getChildShape(i) != p.shape.get())
        return false;
    pose = b->body->getWorldTransform() * b->compound->getChildTransform(i);
    return true;
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.slot_.proxy) return;
    auto   p      = std::make_unique<Proxy>();
    // The proxy lives on the heap, so its address survives growth of proxies_. The component's
    // slot, Bullet's user pointers and the body lists all keep it as a raw pointer.
    Proxy& px     = *p;
    px.collider   = &c;
    px.go         = &c.Owner();
    // Contact pairs copy this reference, which lets an exit still name the collider after its
    // proxy is gone.
    px.hold       = Ref<Collider>(&c);
    px.id         = c.GetInstanceID();
    px.character  = dynamic_cast<CharacterController*>(&c) != nullptr;
    px.parentSeen = px.go->GetTransform().Parent();
    px.slot       = static_cast<int>(proxies_.size());
    c.slot_.proxy = &px;
    proxies_.push_back(std::move(p));
    Body* owner = FindOwner(c);
    px.body     = owner;  // BuildShape reads it
    px.trigger  = c.isTrigger;
    BuildShape(px);
    Attach(px, owner);
    recheck_.push_back(&px);  // fields set right after AddComponent count for queries
}

// A proxy may be queued more than once; a later entry finds nothing left to change.
void PhysicsWorld::Recheck(Collider& c) {
    if (c.slot_.proxy) recheck_.push_back(c.slot_.proxy);
}

void PhysicsWorld::Prepare() {
    // Callbacks wait until the queue is empty and the bodies are rebuilt, since user code may add
    // or remove colliders. As queries call Prepare, a query can deliver exits before it looks at
    // the world.
    ++deferExits_;
    for (size_t i = 0; i < recheck_.size(); ++i) {
        SyncProxyShape(*recheck_[i]);
        if (!recheck_[i]->member) SyncProxyPose(*recheck_[i]);
    }
    recheck_.clear();
    FlushDirty();
    --deferExits_;
    FlushExits();
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    Proxy* p = c.slot_.proxy;
    if (!p) return;
    ++deferExits_;
    // Takes out every queued entry, duplicates included; Prepare would otherwise touch a freed
    // proxy.
    std::erase(recheck_, p);
    EndPairsOf(*p);
    Detach(*p);
    FlushDirty();  // the compound must drop the shape before it goes
    c.slot_.proxy     = nullptr;
    const size_t slot = static_cast<size_t>(p->slot);
    // The last proxy fills the gap and takes over its slot number: with five proxies, removing
    // slot 1 moves slot 4 there. Exits are flushed only after this, and they carry no proxy
    // pointers.
    std::swap(proxies_[slot], proxies_.back());
    proxies_[slot]->slot = static_cast<int>(slot);
    proxies_.pop_back();
    --deferExits_;
    FlushExits();
}

// --- Sync ----------------------------------------------------------------------------------

// Shape, trigger flag, layer and ownership; membership may change, poses are not touched.
void PhysicsWorld::SyncProxyShape(Proxy& p) {
    Collider&  c      = *p.collider;
    Transform& t      = p.go->GetTransform();
    Transform* parent = t.Parent();
    if (parent != p.parentSeen || c.isTrigger != p.trigger) {
        p.parentSeen = parent;
        Body* owner  = FindOwner(c);
        if (owner != p.body || c.isTrigger != p.trigger) {
            // Existing pairs remember the old body and trigger kind, so they end here, and a
            // contact that persists enters anew.
            EndPairsOf(p);
            Detach(p);
            p.body    = owner;
            p.trigger = c.isTrigger;
            BuildShape(p);
            Attach(p, owner);
        }
    }
    // After a re-attach above, these comparisons find no difference, because BuildShape has just
    // stored the description, scale and layer.
    const Collider::Shape desc  = Described(c);
    const Vector3         scale = p.character ? Vector3(1, 1, 1) : t.lossyScale();
    const bool            shapeChanged =
        !SameShape(desc, p.desc) || !(Near(scale, p.scale, 1e-5f) || Same(scale, p.scale));
    const bool layerChanged = p.go->layer != p.layer;
    if (p.member) {
        if (shapeChanged) {
            DropMemberShape(p);
            BuildShape(p);
        }
        if (shapeChanged || layerChanged) {
            p.layer = p.go->layer;
            MarkDirty(*p.body);
        }
        return;
    }
    if (shapeChanged || layerChanged) {
        // Removal must come before BuildShape, because WakeAround reads the old shape. It also
        // clears Bullet's cached pairs, so a layer change starts with fresh ones.
        RemoveOwnObject(p);
        if (shapeChanged) BuildShape(p);
        p.layer = p.go->layer;
        AddOwnObject(p);
    }
    if (p.character) {
        const bool detect = static_cast<CharacterController&>(c).detectCollisions;
        if (detect && !p.inWorld) AddOwnObject(p);
        if (!detect && p.inWorld) {
            EndPairsOf(p);
            RemoveOwnObject(p);
        }
    }
}

void PhysicsWorld::SyncProxyPose(Proxy& p) {
    if (!p.inWorld) return;
    Transform& t = p.go->GetTransform();
    if (t.poseStamp() == p.poseSeen) return;  // unmoved since it was last read
    Vector3    pos  = p.pos;
    Quaternion rot  = p.rot;
    const bool read = ReadPose(t, *p.go, p.warnedPose, pos, rot);
    // A failed read leaves the stamp unseen, so the transform is tried again at the next sync even
    // if it has not moved.
    p.poseSeen      = read ? t.poseStamp() : Proxy::kPoseUnseen;
    if (!read || (pos == p.pos && rot == p.rot)) return;
    p.pos            = pos;
    p.rot            = rot;
    const bool still = !p.body && !p.character;
    // Sleepers are woken around both the old and the new place: those that lost their support and
    // those now overlapped.
    if (still) WakeAround(*p.object);  // where it was
    p.object->setWorldTransform(OwnPose(p));
    if (still) p.object->setInterpolationWorldTransform(p.object->getWorldTransform());
    world_->updateSingleAabb(p.object.get());
    if (still) WakeAround(*p.object);
}

void PhysicsWorld::PlaceCharacter(CharacterController& cc, Vector3 worldPos) {
    Transform& t = cc.Owner().GetTransform();
    t.SetPosition(worldPos);
    Proxy* p = cc.slot_.proxy;
    if (!p) return;
    // The pose is read back from the transform so that the cache holds exactly what a later sync
    // will read. That sync then finds nothing moved.
    p->pos      = t.position();
    p->rot      = t.rotation();
    p->poseSeen = Proxy::kPoseUnseen;
    if (!p->object) return;
    p->object->setWorldTransform(OwnPose(*p));
    if (p->inWorld) world_->updateSingleAabb(p->object.get());
}

}  // namespace engine::physics
