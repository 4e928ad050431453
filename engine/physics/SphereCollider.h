#pragma once
// SphereCollider: a sphere around `center`; the object's largest scale axis scales the radius.

#include "engine/physics/Collider.h"

class SphereCollider : public Collider {
    COMPONENT(SphereCollider, Collider)
  public:
    Vector3 center = {0, 0, 0};  // m, local
    float   radius = 0.5f;       // m

    Shape DescribeShape() const override;
};
