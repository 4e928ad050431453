#pragma once
// A car's wheel mesh: every frame it takes the world pose of its wheel collider.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class WheelCollider;

class CarWheel : public Behaviour {
    COMPONENT(CarWheel, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    CarWheel();
    CarWheel(const CarWheel&);
    ~CarWheel() override;

    Ref<WheelCollider> targetWheel;
    Vector3            wheelPosition{0, 0, 0};  // the collider's last world pose
    Quaternion         wheelRotation{1, 0, 0, 0};

  protected:
    void Update() override;
};
