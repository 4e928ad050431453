// Wheels: per fixed step, a suspension ray for each wheel, then spring, drive, brake and grip
// forces on the wheel's body at the contact.

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"

namespace engine::physics {

void PhysicsWorld::AddWheel(WheelCollider& w) {
    wheels_.Add(&w);
    w.stepped_  = false;
    w.grounded_ = false;
}

void PhysicsWorld::RemoveWheel(WheelCollider& w) {
    wheels_.Remove(&w);
    w.grounded_ = false;
}

namespace {

// Spin of a wheel in the air: motor torque against brake and damping.
void SpinFree(WheelCollider& w, float& omega, float radius, float dt, float motor, float brake,
              float damping, float mass) {
    const float inertia = std::max(0.01f, 0.5f * mass * radius * radius);
    omega += motor / inertia * dt;
    const float slow = (std::fabs(brake) + damping * std::fabs(omega)) / inertia * dt;
    omega            = std::fabs(omega) <= slow ? 0 : omega - std::copysign(slow, omega);
    (void)w;
}

}  // namespace

void PhysicsWorld::StepWheels(float dt) {
    if (wheels_.Items().empty()) return;
    wheelContacts_.clear();
    // Suspension rays first: each body's mass is shared by its grounded wheels.
    for (WheelCollider* w : wheels_.Items()) {
        if (!w) continue;  // removed meanwhile
        Body*         b      = FindOwner(*w);
        Transform&    wt     = w->Owner().GetTransform();
        const float   travel = std::max(0.0f, w->suspensionDistance);
        const float   radius = std::max(0.01f, w->radius);
        const Vector3 up     = b ? b->go->GetTransform().up() : wt.up();
        const Vector3 top    = wt.TransformPoint(w->center);
        w->stepped_          = true;
        RaycastHit hit;
        const bool ground = b && b->body && !b->kinematic &&
                            RaycastFirst(top, -up, travel + radius,
                                         static_cast<int>(b->collideUnion), false, &hit, b);
        if (!ground) {
            w->grounded_    = false;
            w->compression_ = 0;
            w->wheelCenter_ = top - up * travel;
            SpinFree(*w, w->angularVelocity_, radius, dt, w->motorTorque, w->brakeTorque,
                     w->wheelDampingRate, w->mass);
            w->spin_ = std::fmod(w->spin_ + w->angularVelocity_ * dt * Mathf::Rad2Deg, 360.0f);
            continue;
        }
        WheelContact c;
        c.wheel  = w;
        c.body   = b;
        c.hit    = hit;
        c.up     = up;
        c.top    = top;
        c.travel = travel;
        c.radius = radius;
        wheelContacts_.push_back(std::move(c));
    }
    for (WheelContact& c : wheelContacts_) {
        int grounded = 0;
        for (const WheelContact& o : wheelContacts_) grounded += o.body == c.body;
        WheelCollider& w      = *c.wheel;
        btRigidBody&   body   = *c.body->body;
        const float    shared = 1.0f / float(std::max(1, grounded));

        // Suspension: a spring about the rest point and a damper on the compression speed.
        const float compression = std::clamp(c.travel + c.radius - c.hit.distance, 0.0f, c.travel);
        const Vector3 mount =
            FromBt(body.getVelocityInLocalPoint(ToBt(c.top) - body.getCenterOfMassPosition()));
        const float speed = -Vec3::Dot(mount, c.up);  // of the compression, m/s
        const float rest  = std::clamp(w.targetPosition, 0.0f, 1.0f) * c.travel;
        const float load =
            std::max(0.0f, w.suspensionSpring * (compression - rest) + w.suspensionDamper * speed);
        w.compression_ = compression;
        w.grounded_    = true;
        w.wheelCenter_ = c.top - c.up * (c.hit.distance - c.radius);

        // The tyre's frame on the ground.
        const Vector3 n = c.hit.normal;
        const Vector3 heading =
            Quat::Rotate(Quat::AngleAxis(w.steerAngle, c.up), c.body->go->GetTransform().forward());
        const Vector3   fwd  = Vec3::Normalize(heading - n * Vec3::Dot(heading, n));
        const Vector3   side = Vec3::Cross(n, fwd);
        const Vector3   at   = c.hit.point + c.up * w.forceAppPointDistance;
        const btVector3 rel  = ToBt(at) - body.getCenterOfMassPosition();
        const Vector3   v    = FromBt(
                 body.getVelocityInLocalPoint(ToBt(c.hit.point) - body.getCenterOfMassPosition()));
        const float vLong = Vec3::Dot(v, fwd);
        const float vLat  = Vec3::Dot(v, side);

        // Drive and brake along the wheel; grip across it; both within the friction circle. The
        // force that stops the contact's slip in one step uses the body's mass as felt at the
        // contact (its turning included), shared among the grounded wheels.
        const btVector3 contact  = ToBt(c.hit.point);
        const float     massLong = 1 / body.computeImpulseDenominator(contact, ToBt(fwd));
        const float     massLat  = 1 / body.computeImpulseDenominator(contact, ToBt(side));
        const float     drive    = w.motorTorque / c.radius;
        const float     brakeMax = std::fabs(w.brakeTorque) / c.radius;
        const float     brake    = std::clamp(-vLong * massLong * shared / dt, -brakeMax, brakeMax);
        float           fLong    = drive + brake;
        float           fLat     = -vLat * massLat * shared / dt;
        const float     gripLong = std::max(0.0f, w.forwardFriction) * load;
        const float     gripLat  = std::max(0.0f, w.sidewaysFriction) * load;
        const float ratio = std::sqrt((gripLong > 0 ? fLong * fLong / (gripLong * gripLong) : 0) +
                                      (gripLat > 0 ? fLat * fLat / (gripLat * gripLat) : 0));
        if (gripLong <= 0) fLong = 0;
        if (gripLat <= 0) fLat = 0;
        if (ratio > 1) {
            fLong /= ratio;
            fLat /= ratio;
        }
        body.applyForce(ToBt(c.up * load + fwd * fLong + side * fLat), rel);
        body.activate(true);

        // The wheel rolls with the ground, or locks under a brake that holds it.
        const bool locked =
            brakeMax > 0 && std::fabs(brake) < brakeMax && drive == 0 && std::fabs(vLong) < 0.05f;
        w.angularVelocity_ = locked ? 0 : vLong / c.radius;
        w.spin_            = std::fmod(w.spin_ + w.angularVelocity_ * dt * Mathf::Rad2Deg, 360.0f);

        WheelHit& h    = w.hit_;
        h.collider     = c.hit.collider;
        h.point        = c.hit.point;
        h.normal       = n;
        h.forwardDir   = fwd;
        h.sidewaysDir  = side;
        h.force        = load;
        h.forwardSlip  = vLong - w.angularVelocity_ * c.radius;
        h.sidewaysSlip = vLat;
    }
}

}  // namespace engine::physics
