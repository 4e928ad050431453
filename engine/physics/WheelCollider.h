#pragma once
// WheelCollider: a wheel of the nearest Rigidbody above it, simulated as a ray down the body's up
// axis with a spring-damper suspension and tyre grip along and across the wheel. Motor and brake
// torques drive it; steerAngle turns it about the body's up axis. It takes no part in queries.

#include "engine/physics/Collider.h"

// The ground contact of a wheel in the last fixed step.
struct WheelHit {
    Ref<Collider> collider;
    Vector3       point{0, 0, 0};        // world
    Vector3       normal{0, 1, 0};       // of the ground
    Vector3       forwardDir{0, 0, 1};   // rolling direction on the ground
    Vector3       sidewaysDir{1, 0, 0};  // across the wheel, to its right
    float         force        = 0;      // N, suspension load
    float         forwardSlip  = 0;      // m/s, ground speed along the wheel minus its rolling
    float         sidewaysSlip = 0;      // m/s, ground speed across the wheel
};

class WheelCollider : public Collider {
    COMPONENT(WheelCollider, Collider)
  public:
    Vector3 center                = {0, 0, 0};  // m, local: the wheel's centre at full compression
    float   radius                = 0.5f;       // m
    float   suspensionDistance    = 0.3f;       // m of travel below center
    float   suspensionSpring      = 35000;      // N/m
    float   suspensionDamper      = 4500;       // N·s/m
    float   targetPosition        = 0.5f;   // rest point of the travel: 0 extended, 1 compressed
    float   mass                  = 20;     // kg
    float   wheelDampingRate      = 0.25f;  // N·m·s, spin lost while in the air
    float   forwardFriction       = 1;      // grip coefficient along the wheel
    float   sidewaysFriction      = 1;      // grip coefficient across the wheel
    float   forceAppPointDistance = 0;      // m above the contact where the forces act
    float   motorTorque           = 0;      // N·m, positive drives forward
    float   brakeTorque           = 0;      // N·m
    float   steerAngle            = 0;      // degrees about the body's up, positive turns right

    bool  isGrounded() const { return grounded_; }
    float rpm() const;  // revolutions per minute, positive rolling forward
    // The wheel's centre and rotation (steer and spin) in world space.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // The ground contact; false in the air.
    bool GetGroundHit(WheelHit& hit) const;

    Shape DescribeShape() const override { return Shape{}; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class engine::physics::PhysicsWorld;
    bool     grounded_        = false;
    bool     stepped_         = false;  // simulated at least once since enabled
    float    compression_     = 0;      // m
    float    angularVelocity_ = 0;      // rad/s
    float    spin_            = 0;      // degrees
    Vector3  wheelCenter_{0, 0, 0};     // world
    WheelHit hit_;
};
