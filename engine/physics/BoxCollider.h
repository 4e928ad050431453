#pragma once
// BoxCollider: an oriented box around `center` in the object's space, scaled with the object.

#include "engine/physics/Collider.h"

class BoxCollider : public Collider {
    COMPONENT(BoxCollider, Collider)
  public:
    Vector3 center = {0, 0, 0};  // m, local
    Vector3 size   = {1, 1, 1};  // m, full size, local

    Shape DescribeShape() const override;
};
