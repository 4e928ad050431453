#pragma once
// A platform on the moving-platform layer that carries the player back and forth between
// pointA's and pointB's z, diagonally: x falls as z rises, at speed x 60 m per s of game time on
// each axis.

#include "engine/core/Component.h"

class MovingPlatform : public Behaviour {
    COMPONENT(MovingPlatform, Behaviour)
  public:
    Ref<Transform> pointA, pointB;
    float          speed     = 1;
    float          direction = 1;  // +1 toward pointB's z, -1 back

    Routine Move();

  protected:
    void Start() override;
};
