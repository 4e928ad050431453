#pragma once
// A lift on the moving-platform layer: from its start height (the top) it rides down to pointB's
// height and back up, for ever, at speed x 60 m per s of game time.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class MovingElevator : public Behaviour {
    COMPONENT(MovingElevator, Behaviour)
  public:
    Ref<Transform> pointB;           // the lower end
    Vector3        pointA{0, 0, 0};  // the start position, taken when it starts moving
    float          speed     = 1;
    float          direction = 1;  // +1 up, -1 down

    Routine Move();

  protected:
    void Start() override;
};
