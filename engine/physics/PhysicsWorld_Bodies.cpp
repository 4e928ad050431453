// Rigid bodies in the world: building them from their colliders, their settings, the fixed
// step and writing poses back to the transforms.

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

// --- Bodies --------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.slot_.body) return;
    // Contacts ended while colliders change owner are held back until the counter drops again, so
    // no exit is delivered while the body is half built.
    ++deferExits_;
    auto  b       = std::make_unique<Body>();
    Body& bd      = *b;
    bd.rb         = &rb;
    bd.go         = &rb.Owner();
    bd.hold       = Ref<Rigidbody>(&rb);
    rb.slot_.body = &bd;
    bd.slot       = bodies_.size();
    bodies_.push_back(std::move(b));
    // Queued directly: a new Body starts with dirty set, so MarkDirty would return without listing
    // it.
    dirtyBodies_.push_back(&bd);
    // Adopt the colliders below that now have this body as their nearest.
    for (auto& c : rb.GetComponentsInChildren<Collider>()) {
        Proxy* p = c->slot_.proxy;
        // Skips colliders without a proxy, those already attached here and those that belong to
        // another body, such as one further down the hierarchy.
        if (!p || p->body == &bd || FindOwner(*c) != &bd) continue;
        EndPairsOf(*p);
        Detach(*p);
        Attach(*p, &bd);
    }
    FlushDirty();
    --deferExits_;
    FlushExits();
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    Body* b = rb.slot_.body;
    if (!b) return;
    ++deferExits_;
    FlushDirty();
    // The component takes over the velocities. RebuildBody hands them to the next Bullet body, so
    // a dynamic body that is removed and added again goes on moving.
    rb.velocity_              = b->body ? FromBt(b->body->getLinearVelocity()) : Vector3(0);
    rb.angularVelocity_       = b->body ? FromBt(b->body->getAngularVelocity()) : Vector3(0);
    rb.slot_.body             = nullptr;
    // A copy, because the proxies are needed again below to find their new owners, after they have
    // left this body.
    std::vector<Proxy*> moved = b->members;
    moved.insert(moved.end(), b->attached.begin(), b->attached.end());
    for (Proxy* p : moved) {
        EndPairsOf(*p);
        Detach(*p);
    }
    if (b->inWorld) WakeAround(*b->body);
    RemoveBodyFromWorld(*b);
    // The list holds raw pointers. An entry left here would make the FlushDirty below rebuild this
    // body and put it back into the world.
    std::erase(dirtyBodies_, b);
    // A hole, closed before the next walk over the bodies: no search per body.
    std::unique_ptr<Body> hold = std::move(bodies_[b->slot]);
    // The moved-from entry is null and the other slots still match their index. Code that
    // dereferences the entries has to call CompactBodies first, as Step and SetGravity do.
    bodyHoles_                 = true;
    for (Proxy* p : moved) Attach(*p, FindOwner(*p->collider));
    FlushDirty();
    --deferExits_;
    FlushExits();
}

void PhysicsWorld::AddBodyToWorld(Body& b) {
    if (b.inWorld || !b.body) return;
    // The filter groups are given explicitly because Bullet would otherwise put kinematic bodies
    // in its static group, which is masked against other static objects.
    world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
    b.inWorld = true;
}

void PhysicsWorld::RemoveBodyFromWorld(Body& b) {
    if (!b.inWorld) return;
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsWorld::FlushDirty() {
    while (!dirtyBodies_.empty()) {
        Body* b = dirtyBodies_.back();
        dirtyBodies_.pop_back();
        if (b->dirty) RebuildBody(*b);
    }
}

// Rebuilds in two passes: the first finds the member poses and the centre of mass, the second
// places the shapes relative to that centre. The Bullet body itself is kept from one rebuild to
// the next, and with it its velocity.
void PhysicsWorld::RebuildBody(Body& b) {
    b.dirty = false;
    RemoveBodyFromWorld(b);
    Rigidbody& rb = *b.rb;
    ReadPose(b.go->GetTransform(), *b.go, b.warnedPose, b.pos, b.rot);
    const Quaternion inv = Quat::Inverse(b.rot);

    if (!b.compound) b.compound = std::make_unique<btCompoundShape>(true, int(b.members.size()));
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);

    // Member poses in the body's frame and the centre of their volumes.
    b.layerUnion  = 0;
    Vector3 sum   = Vector3(0);
    float   total = 0;
    for (Proxy* p : b.members) {
        Vector3    mp = b.pos;
        Quaternion mr = b.rot;
        ReadPose(p->go->GetTransform(), *p->go, p->warnedPose, mp, mr);
        // Example: with the body at x = 10, turned 180 degrees about y, a member at x = 12 gets
        // the body-frame position (-2, 0, 0). SyncBody later compares against these values to
        // notice members that moved.
        p->pos      = Quat::Rotate(inv, mp - b.pos);
        p->rot      = inv * mr;
        p->poseSeen = Proxy::kPoseUnseen;
        p->layer    = p->go->layer;
        b.layerUnion |= 1u << (p->layer & 31);
        if (!p->shape) continue;
        // The weight is the volume of the bounding box, so a sphere of radius 1 counts as 8.
        // Volumes 1 at x = 0 and 3 at x = 4 put the centre at 12 / 4 = 3.
        const float vol = ShapeVolume(p->shape.get());
        sum += (p->pos + Quat::Rotate(p->rot, p->shapeOffset)) * vol;
        total += vol;
    }
    // Members on layers 0 and 3 give layerUnion 9, and collideUnion becomes collideMask[0] |
    // collideMask[3].
    b.collideUnion = 0;
    for (int l = 0; l < 32; ++l)
        if (b.layerUnion >> l & 1u) b.collideUnion |= collideMask[l];
    // A custom centre wins over the computed one. Without any shaped member the centre is the
    // body's origin.
    b.com = rb.customCenterOfMass_ ? rb.centerOfMass_ : (total > 0 ? sum / total : Vector3(0));
    rb.centerOfMass_ = b.com;
    b.allPrimitive   = true;
    for (Proxy* p : b.members) {
        p->childIndex = -1;
        if (!p->shape) continue;
        const int type = p->shape->getShapeType();
        b.allPrimitive &= type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
                          type == CAPSULE_SHAPE_PROXYTYPE;
        // The count before the add is the index the new child gets. Members without a shape keep
        // -1, so childIndex can be lower than the position in members.
        p->childIndex = b.compound->getNumChildShapes();
        b.compound->addChildShape(
            ToBt(p->pos + Quat::Rotate(p->rot, p->shapeOffset) - b.com, p->rot), p->shape.get());
    }
    // Removing children by index does not shrink the compound's bounds, so a body that lost a
    // member would otherwise keep its old extent.
    b.compound->recalculateLocalAabb();
    // A lone shape at the centre of mass is the body's own shape: Bullet sweeps only convex
    // bodies against tunnelling.
    btCollisionShape* own = b.compound.get();
    if (b.members.size() == 1 && b.members[0]->shape && b.members[0]->shape->isConvex()) {
        const Proxy& m = *b.members[0];
        // Using the bare shape drops its child transform, so this works only if that transform is
        // practically the identity. A custom centre of mass away from the shape's middle keeps the
        // compound.
        if (Near(m.pos + Quat::Rotate(m.rot, m.shapeOffset), b.com, 1e-5f) &&
            Near(m.rot, Quat::identity(), 1e-7f))
            own = m.shape.get();
    }
    // Small fast bodies are swept within a step so that they do not pass through walls.
    if (!b.members.empty()) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size  = hi - lo;
        // A 1 x 0.2 x 2 box gives least 0.2, a swept radius of 0.08 and, further down, a motion
        // threshold of 0.04. The floor of 0.01 keeps flat or empty shapes from getting a zero
        // radius.
        const float     least = std::max(0.01f, std::min({size.x(), size.y(), size.z()}));
        b.ccdRadius           = 0.4f * least;
    }

    const bool fresh = !b.body;
    if (fresh) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, own);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kBodyObject);
        b.body->setSleepingThresholds(0.1f, 0.1f);
        // Bullet's damping stays off because Step applies the component's drag itself.
        b.body->setDamping(0, 0);
        b.kinematic = !rb.isKinematic;  // forces the settings below
    }
    b.body->setCollisionShape(own);
    // Bullet's body origin is the centre of mass, not the transform's origin. WriteBack does the
    // reverse conversion.
    b.body->setWorldTransform(ToBt(b.pos + Quat::Rotate(b.rot, b.com), b.rot));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    if (!b.members.empty()) {
        b.body->setFriction(b.members[0]->collider->friction);
        b.body->setRestitution(b.members[0]->collider->bounciness);
    }
    b.body->setCcdMotionThreshold(0.5f * b.ccdRadius);
    b.body->setCcdSweptSphereRadius(b.ccdRadius);
    ApplyBodySettings(b);
    // Members joined or left since the mass was set: the inertia is theirs now.
    if (!fresh && !b.kinematic) ApplyMassProps(b);
    // Only a new Bullet body takes the component's stored velocities; on a later rebuild they
    // would overwrite the current motion.
    if (fresh && !b.kinematic) {
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    AddBodyToWorld(b);
    if (!b.kinematic) b.body->activate(true);
}

// The mass and the inertia of the body's present members about its centre of mass.
void PhysicsWorld::ApplyMassProps(Body& b) {
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        // Bullet derives a compound's inertia from its bounding box, so a lone shape is asked for
        // its own. A body without members gets 0.1 times its mass per axis, 0.5 for mass 5, since
        // zero inertia would keep it from turning.
        if (b.members.size() == 1 && b.members[0]->shape)
            b.members[0]->shape->calculateLocalInertia(b.mass, inertia);
        else if (!b.members.empty())
            b.compound->calculateLocalInertia(b.mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
    }
    b.body->setMassProps(b.kinematic ? 0 : b.mass, inertia);
    b.body->updateInertiaTensor();
}

void PhysicsWorld::ApplyBodySettings(Body& b) {
    Rigidbody& rb   = *b.rb;
    float      mass = rb.mass;
    // Written as a negation so that NaN is caught as well.
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (!(mass == b.massSeen))
            Log::Warning("Rigidbody on '{}': mass {} is not above 0; using 1", b.go->name, mass);
        mass = 1;
    }
    // Keeps the raw value, not the corrected 1: a mass of -2 is logged when it first appears and
    // then matches massSeen on later calls.
    b.massSeen             = rb.mass;
    const bool massChanged = mass != b.mass;
    const bool kinChanged  = rb.isKinematic != b.kinematic;
    if (massChanged || kinChanged) {
        b.mass         = mass;
        b.kinematic    = rb.isKinematic;
        const bool was = b.inWorld;
        // Bullet sorts a body into its lists when it is added, by its static and kinematic flags,
        // so a change of kind needs a removal and a new add. A change of mass alone does not.
        if (was && kinChanged) RemoveBodyFromWorld(b);
        ApplyMassProps(b);
        // Read after ApplyMassProps, because setMassProps switches the static flag with zero mass;
        // flags read earlier would write the old state back.
        int flags = b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (b.kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        b.body->setCollisionFlags(flags);
        // Forced, since setActivationState cannot leave DISABLE_DEACTIVATION once a body is in
        // that state.
        b.body->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        if (was && kinChanged) AddBodyToWorld(b);
    }
    // Also repeated after a change of mass or kind, because Bullet stores gravity as a force
    // computed from the mass at the time of the call.
    if (rb.useGravity != b.gravity || massChanged || kinChanged) {
        b.gravity = rb.useGravity;
        // Keeps the world from overwriting the body's own gravity when it is added or when the
        // world's gravity changes.
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(b.gravity ? ToBt(gravity) : btVector3(0, 0, 0));
    }
    const int cons = static_cast<int>(rb.constraints);
    if (cons != b.constraints || massChanged || kinChanged) {
        b.constraints = cons;
        auto free     = [cons](RigidbodyConstraints f) { return (cons & int(f)) ? 0.0f : 1.0f; };
        // A factor of 0 blocks an axis: freezing only position y gives (1, 0, 1).
        b.body->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                          free(RigidbodyConstraints::FreezePositionY),
                                          free(RigidbodyConstraints::FreezePositionZ)));
        b.body->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                           free(RigidbodyConstraints::FreezeRotationY),
                                           free(RigidbodyConstraints::FreezeRotationZ)));
    }
}

void PhysicsWorld::CompactBodies() {
    if (!bodyHoles_) return;
    bodyHoles_ = false;
    std::erase(bodies_, nullptr);
    // Entries keep their order: [A, null, C] becomes [A, C] and C's slot goes from 2 to 1.
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot = i;
}

void PhysicsWorld::SetGravity(Vector3 g) {
    CompactBodies();
    gravity = g;
    world_->setGravity(ToBt(g));
    // Bullet's own setGravity skips these bodies because of BT_DISABLE_WORLD_GRAVITY, so each gets
    // the value here. One not built yet takes it in RebuildBody.
    for (auto& b : bodies_) {
        if (!b->body) continue;
        b->body->setGravity(b->gravity ? ToBt(g) : btVector3(0, 0, 0));
        if (!b->kinematic) b->body->activate(true);
    }
}

void PhysicsWorld::MarkDirty(Body& b) {
    // The flag keeps a body from being listed twice.
    if (b.dirty) return;
    b.dirty = true;
    dirtyBodies_.push_back(&b);
}

void PhysicsWorld::SyncBody(Body& b) {
    ApplyBodySettings(b);
    Transform& t   = b.go->GetTransform();
    Vector3    pos = b.pos;
    Quaternion rot = b.rot;
    if (!ReadPose(t, *b.go, b.warnedPose, pos, rot)) return;
    // Members moved against the body (their own transforms) need a new compound.
    if (!b.dirty) {
        const Quaternion inv = Quat::Inverse(rot);
        for (Proxy* p : b.members) {
            Transform& mt = p->go->GetTransform();
            if (&mt == &t || !Finite(mt.position())) continue;
            if (!Near(Quat::Rotate(inv, mt.position() - pos), p->pos, 1e-4f) ||
                !Near(inv * mt.rotation(), p->rot, 1e-6f)) {
                MarkDirty(b);
                break;
            }
        }
    }
    if (b.dirty) return;  // the rebuild places it
    // An exact comparison is enough: Step and WriteBack store the pose as read back from the
    // transform, so their own writes do not look like a move by code.
    if (pos == b.pos && rot == b.rot) return;
    // Moved by code: a teleport.
    b.pos = pos;
    b.rot = rot;
    b.body->setWorldTransform(ToBt(pos + Quat::Rotate(rot, b.com), rot));
    // Bullet derives a kinematic body's velocity from the gap between the two transforms. Setting
    // both makes the jump count as no motion.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    if (!b.kinematic) b.body->activate(true);
    world_->updateSingleAabb(b.body.get());
}

// --- Step ----------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0)) return;
    // Order matters: the flush gives every listed body its Bullet object, and compacting removes
    // the null entries that the loops below would dereference.
    FlushDirty();
    CompactBodies();
    StepWheels(dt);
    for (auto& bp : bodies_) {
        Body&        b  = *bp;
        btRigidBody& rb = *b.body;
        if (b.kinematic) {
            if (b.moveTarget) {
                // The interpolation transform is left alone here, so Bullet sees a velocity and
                // the body pushes what it meets: 0.1 m in a step of 0.02 s is 5 m/s.
                rb.setWorldTransform(
                    ToBt(b.targetPos + Quat::Rotate(b.targetRot, b.com), b.targetRot));
                world_->updateSingleAabb(&rb);
            }
            continue;
        }
        if (!rb.isActive()) continue;
        // Drag 0.5 at dt 0.02 keeps 0.99 of the velocity. Drag 100 would give -1; the clamp makes
        // it 0, so the body stops instead of reversing.
        const float lin = std::clamp(1 - b.rb->drag * dt, 0.0f, 1.0f);
        const float ang = std::clamp(1 - b.rb->angularDrag * dt, 0.0f, 1.0f);
        if (lin != 1) rb.setLinearVelocity(rb.getLinearVelocity() * lin);
        if (ang != 1) rb.setAngularVelocity(rb.getAngularVelocity() * ang);
        // Recorded after drag and before the solver, which changes the velocities when bodies
        // collide.
        b.preVelocity = FromBt(rb.getLinearVelocity());
        b.preAngular  = FromBt(rb.getAngularVelocity());
    }
    // With zero substeps allowed, Bullet advances exactly once by dt and carries no remainder into
    // the next call.
    world_->stepSimulation(dt, 0, dt);
    // Parents first, so a body below another body is placed last.
    order_.clear();
    for (auto& bp : bodies_) {
        int depth = 0;
        for (Transform* t = bp->go->GetTransform().Parent(); t; t = t->Parent()) ++depth;
        order_.push_back({depth, bp.get()});
    }
    // By depth, then in the bodies' order: a stable order without the temporary buffer of a
    // stable sort, so a step allocates nothing.
    std::sort(order_.begin(), order_.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->slot < y.second->slot;
    });
    for (auto& [depth, bp] : order_) {
        Body& b = *bp;
        if (b.kinematic) {
            if (b.moveTarget) {
                // The target is used up after one step; without a new one the body stays where it
                // is.
                b.moveTarget = false;
                Transform& t = b.go->GetTransform();
                t.SetPositionAndRotation(b.targetPos, b.targetRot);
                b.pos = t.position();
                b.rot = t.rotation();
                for (Proxy* p : b.attached) SyncProxyPose(*p);
            }
            continue;
        }
        if (!b.body->isActive()) continue;
        const float     maxW = std::max(0.0f, b.rb->maxAngularVelocity);
        const btVector3 w    = b.body->getAngularVelocity();
        // With a limit of 7, a spin of 14 is halved and its axis kept. The division is sound
        // because the length is above a limit of at least 0.
        if (w.length2() > maxW * maxW) b.body->setAngularVelocity(w * (maxW / w.length()));
        WriteBack(b);
    }
}

void PhysicsWorld::WriteBack(Body& b) {
    const btTransform& wt  = b.body->getWorldTransform();
    const Quaternion   rot = FromBt(wt.getRotation());
    // The offset is turned by the new rotation, since the centre of mass swings around the
    // transform's origin as the body rotates.
    const Vector3      pos = FromBt(wt.getOrigin()) - Quat::Rotate(rot, b.com);
    Transform&         t   = b.go->GetTransform();
    t.SetPositionAndRotation(pos, rot);
    b.pos = t.position();
    b.rot = t.rotation();
    // Attached objects are not part of the compound, so Bullet does not move them with the body;
    // they are placed from their transforms once the body's is written.
    for (Proxy* p : b.attached) SyncProxyPose(*p);
}

}  // namespace engine::physics
