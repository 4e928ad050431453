#pragma once
// A rate button's sideways shake: the button swings about its rest place along x, one sine
// period per shakeDuration, on real time so that it moves while the game is frozen.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class RateMeShake : public Behaviour {
    COMPONENT(RateMeShake, Behaviour)
  public:
    float shakeStrength = 15;    // local units, either side
    float shakeDuration = 1.5f;  // real s of one period
    float timer         = 0;     // real s

  protected:
    void Start() override;
    void Update() override;

  private:
    Vector3 rest_{0, 0, 0};  // captured on the first frame
};
