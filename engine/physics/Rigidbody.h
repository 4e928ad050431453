#pragma once
// Rigidbody: puts its object under the simulation. Its colliders (on the object and on children
// without a body of their own) form one body; after each fixed step the object's transform takes
// the body's pose. A transform moved by code is honoured at the next step (teleport; overlaps are
// pushed apart by the solver). Kinematic bodies follow their transform and push dynamic ones.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace engine::physics {
struct Body;
class PhysicsWorld;
// The world's record of a body; a copied Rigidbody starts without one.
struct BodySlot {
    Body* body = nullptr;
    BodySlot() = default;
    BodySlot(const BodySlot&) {}
    BodySlot& operator=(const BodySlot&) { return *this; }
};
}  // namespace engine::physics

enum class ForceMode {
    Force,           // N, continuous: integrated over the step, scaled by 1/mass
    Acceleration,    // m/s², continuous, mass ignored
    Impulse,         // N·s, at once, scaled by 1/mass
    VelocityChange,  // m/s, at once, mass ignored
};

// Position and rotation freeze flags, combinable.
enum class RigidbodyConstraints : int {
    None            = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition  = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation  = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll       = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr int operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<int>(a) & static_cast<int>(b);
}

class Rigidbody : public Behaviour {
    COMPONENT(Rigidbody, Behaviour)
  public:
    // --- Settings (read by the world at every fixed step)
    float                mass               = 1;      // kg
    float                drag               = 0;      // 1/s, linear velocity lost per second
    float                angularDrag        = 0.05f;  // 1/s, angular velocity lost per second
    bool                 useGravity         = true;
    bool                 isKinematic        = false;  // moved by its transform only
    RigidbodyConstraints constraints        = RigidbodyConstraints::None;
    float                maxAngularVelocity = 7;  // rad/s

    // --- State
    Vector3 velocity() const;         // m/s
    void    SetVelocity(Vector3 v);   // ignored while kinematic
    Vector3 angularVelocity() const;  // rad/s, world axes
    void    SetAngularVelocity(Vector3 w);
    // Centre of mass in the object's local space; by default the centre of its colliders.
    Vector3 centerOfMass() const;
    void    SetCenterOfMass(Vector3 local);
    void    ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Velocity of the body at a world point (m/s).
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // A kinematic body glides there during the next fixed step (pushing what is in the way, and
    // carrying what rests on it); its transform follows after the step. A dynamic body is
    // placed there at once, like a moved transform.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // --- Forces (world space unless "Relative"); continuous modes act over the next fixed step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // A push away from `position` that fades linearly to 0 at `radius` (m) from it, applied at the
    // body's surface point nearest to it. upwardsModifier (m) lowers the apparent centre, which
    // lifts the body. Nothing happens to a body out of reach.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class engine::physics::PhysicsWorld;
    engine::physics::BodySlot slot_;
    // State kept while the body is not in the world (inactive object).
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    Vector3 centerOfMass_{0, 0, 0};
    bool    customCenterOfMass_ = false;
};
