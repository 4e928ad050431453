#pragma once
// The roof detector that hides the rain under cover: every detectDelay seconds, while doDetect,
// it looks straight up and shows the rain only when nothing on detectMask is above it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

class ChattDetector : public Behaviour {
    COMPONENT(ChattDetector, Behaviour)
  public:
    Ref<GameObject> rainObj;
    LayerMask       detectMask;
    float           detectDelay = 0.5f;   // s
    bool            doDetect    = false;  // a stopped sequence does not start again
    RaycastHit      hit;                  // not read

    void    Detect();
    Routine DetectRoutine(float delay);

  protected:
    void Start() override;
};
