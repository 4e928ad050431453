#pragma once
// CapsuleCollider: a capsule around `center` along a local axis; `height` includes both caps and
// is never less than twice the radius.

#include "engine/physics/Collider.h"

class CapsuleCollider : public Collider {
    COMPONENT(CapsuleCollider, Collider)
  public:
    Vector3 center    = {0, 0, 0};  // m, local
    float   radius    = 0.5f;       // m
    float   height    = 2;          // m, end to end
    int     direction = 1;          // axis: 0 X, 1 Y, 2 Z

    Shape DescribeShape() const override;
};
