/*
 * Forwards a Rigidbody component's calls to the Bullet body that PhysicsWorld keeps for it. Nearly
 * every method goes through Live, which brings the body up to date before handing it out, so
 * settings changed just before a call already count. While there is no body, reads fall back on
 * the component's own stored values and pushes do nothing. Kinematic bodies ignore velocities and
 * forces; MovePosition and MoveRotation leave a target in the shared Body record instead. The
 * relative and explosion variants work out a world vector and pass it to the plain force methods.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

using engine::physics::Body;
using engine::physics::FromBt;
using engine::physics::PhysicsWorld;
using engine::physics::ToBt;

namespace {

// The live body, built; null while the Rigidbody is not in the world.
btRigidBody* Live(const Rigidbody& rb, Body** out = nullptr) {
    // Even const getters come through here, so a simple read can trigger a flush of pending
    // changes.
    if (!PhysicsWorld::Exists()) return nullptr;
    PhysicsWorld& w = PhysicsWorld::Get();
    Body*         b = w.BodyOf(rb);
    if (!b) return nullptr;
    if (b->dirty) w.FlushDirty();
    w.ApplySettings(*b);  // mass or kinematic set just before a push
    // Written only when a record exists, so callers start their pointer at null. A non-null return
    // implies a non-null record, which is why they test the body before reading rec->kinematic.
    if (out) *out = b;
    return b->body.get();
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Does nothing once the world is gone, so components may be disabled after it.
    if (PhysicsWorld::Exists()) PhysicsWorld::Get().RemoveBody(*this);
}

Vector3 Rigidbody::velocity() const {
    btRigidBody* b = Live(*this);
    return b ? FromBt(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!Finite(v)) {
        Log::Warning("Rigidbody on '{}': velocity is not finite; ignored", Owner().name);
        return;
    }
    Body*        rec = nullptr;
    btRigidBody* b   = Live(*this, &rec);
    // Stored even without a body or on a kinematic one, as velocity() returns it while there is no
    // live body.
    velocity_        = v;
    if (!b || rec->kinematic) return;
    b->setLinearVelocity(ToBt(v));
    b->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* b = Live(*this);
    return b ? FromBt(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!Finite(w)) {
        Log::Warning("Rigidbody on '{}': angular velocity is not finite; ignored", Owner().name);
        return;
    }
    Body*        rec = nullptr;
    btRigidBody* b   = Live(*this, &rec);
    angularVelocity_ = w;
    if (!b || rec->kinematic) return;
    b->setAngularVelocity(ToBt(w));
    b->activate(true);
}

Vector3 Rigidbody::centerOfMass() const {
    Body* rec = nullptr;
    Live(*this, &rec);
    return rec ? rec->com : centerOfMass_;
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    // Only marks the body; the new centre takes effect at the next flush, which the next Live call
    // brings about if nothing else has.
    centerOfMass_       = local;
    customCenterOfMass_ = true;
    if (!PhysicsWorld::Exists()) return;
    if (Body* b = PhysicsWorld::Get().BodyOf(*this)) PhysicsWorld::Get().MarkDirty(*b);
}

void Rigidbody::ResetCenterOfMass() {
    // The stored vector stays; only the flag that says to use it is dropped.
    customCenterOfMass_ = false;
    if (!PhysicsWorld::Exists()) return;
    if (Body* b = PhysicsWorld::Get().BodyOf(*this)) PhysicsWorld::Get().MarkDirty(*b);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    btRigidBody* b = Live(*this);
    if (b) return FromBt(b->getCenterOfMassPosition());
    const Transform& t = Owner().GetTransform();
    // The local offset is turned by the rotation but not scaled.
    return t.position() + Quat::Rotate(t.rotation(), centerOfMass_);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    btRigidBody* b = Live(*this);
    // Without a body the turning part is left out, and each point reports the stored linear
    // velocity.
    if (!b) return velocity_;
    return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Live(*this);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    Body*        rec = nullptr;
    btRigidBody* b   = Live(*this, &rec);
    if (!b || rec->kinematic) return;
    // The velocities are cleared first, so the body does not resume its old motion when it is
    // woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Live(*this)) b->activate(true);
}

void Rigidbody::MovePosition(Vector3 position) {
    Body* rec = nullptr;
    Live(*this, &rec);
    if (rec && rec->kinematic) {
        // The first move fills in the other half of the target from the current pose. If
        // MoveRotation has already set a target, its rotation is kept, so the two calls combine in
        // either order.
        if (!rec->moveTarget) rec->targetRot = Owner().GetTransform().rotation();
        rec->moveTarget = true;
        rec->targetPos  = position;
        return;
    }
    // A body that is not kinematic, or not in the world, is moved at once through its transform.
    Owner().GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    Body* rec = nullptr;
    Live(*this, &rec);
    if (rec && rec->kinematic) {
        if (!rec->moveTarget) rec->targetPos = Owner().GetTransform().position();
        rec->moveTarget = true;
        rec->targetRot  = rotation;
        return;
    }
    Owner().GetTransform().SetRotation(rotation);
}

// --- Forces --------------------------------------------------------------------------------

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    Body*        rec = nullptr;
    btRigidBody* b   = Live(*this, &rec);
    if (!b || rec->kinematic) return;
    if (!Finite(force)) {
        Log::Warning("Rigidbody on '{}': AddForce with a non-finite force; ignored", Owner().name);
        return;
    }
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels Bullet's division by it. For mass 2, a VelocityChange of
            // 3 becomes an impulse of 6 and alters the speed by 3. Forces build up until the step,
            // while impulses change the velocity at once.
            b->applyCentralForce(f * rec->mass);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(f * rec->mass);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(Quat::Rotate(Owner().GetTransform().rotation(), force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    Body*        rec = nullptr;
    btRigidBody* b   = Live(*this, &rec);
    if (!b || rec->kinematic) return;
    if (!Finite(torque)) {
        Log::Warning("Rigidbody on '{}': AddTorque with a non-finite torque; ignored",
                     Owner().name);
        return;
    }
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:  // mass ignored: the change of angular velocity over a step
            // Inertia plays no part here. An acceleration of 10 with a step of 0.02 s adds 0.2
            // rad/s at once. The angular factor is multiplied in by hand because
            // setAngularVelocity does not apply it, and an axis with factor 0 must not start
            // turning.
            b->setAngularVelocity(b->getAngularVelocity() +
                                  t * b->getAngularFactor() * Time::fixedDeltaTime());
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(Quat::Rotate(Owner().GetTransform().rotation(), torque), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    Body*        rec = nullptr;
    btRigidBody* b   = Live(*this, &rec);
    if (!b || rec->kinematic) return;
    if (!Finite(force) || !Finite(position)) {
        Log::Warning("Rigidbody on '{}': AddForceAtPosition with non-finite values; ignored",
                     Owner().name);
        return;
    }
    // Bullet wants the lever arm from the centre of mass, in world axes; passing the world
    // position itself would give a wrong torque.
    const btVector3 rel = ToBt(position) - b->getCenterOfMassPosition();
    btVector3       f   = ToBt(force);
    // This makes the linear change independent of mass; the turn still depends on the body's
    // inertia.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= rec->mass;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyForce(f, rel);
    else
        b->applyImpulse(f, rel);
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    Body*        rec = nullptr;
    btRigidBody* b   = Live(*this, &rec);
    if (!b || rec->kinematic) return;
    // The point of the body nearest to the blast: its colliders' surfaces, else its centre.
    Vector3 at      = FromBt(b->getCenterOfMassPosition());
    float   nearest = Vec3::SqrMagnitude(at - explosionPosition);
    // Any collider point then beats the centre of mass, even where that centre lies closer to the
    // blast.
    if (!rec->members.empty()) nearest = Mathf::Infinity;
    for (const auto* p : rec->members) {
        const Vector3 c = p->collider->ClosestPoint(explosionPosition);
        const float   d = Vec3::SqrMagnitude(c - explosionPosition);
        if (d < nearest) {
            nearest = d;
            at      = c;
        }
    }
    const float distance = std::sqrt(nearest);
    // A radius of zero or less means no limit and full strength at any distance. Otherwise the
    // push fades linearly: radius 10 and distance 4 leave 0.6 of the force. The distance is from
    // the real blast point, not the lowered centre.
    if (explosionRadius > 0 && distance > explosionRadius) return;
    const float falloff = explosionRadius > 0 ? 1 - distance / explosionRadius : 1;
    // The apparent centre sits upwardsModifier below the blast, so the push lifts.
    const Vector3 centre = explosionPosition - Vector3(0, upwardsModifier, 0);
    // With the blast at the origin, at = (3, 0, 0) and a modifier of 4, the centre is (0, -4, 0)
    // and the direction (0.6, 0.8, 0).
    Vector3       dir    = Vec3::Normalize(at - centre);
    // A blast exactly at the nearest point with no modifier has no direction, so it pushes
    // straight up.
    if (Vec3::SqrMagnitude(dir) == 0) dir = Vec3::up;
    AddForceAtPosition(dir * (explosionForce * falloff), at, mode);
}

// Registers the plain settings by name; the velocities and the custom centre of mass are not among
// them.
REGISTER_COMPONENT(Rigidbody) {
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
}
