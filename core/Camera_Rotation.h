#pragma once
// Developer tool: a stub of a touch-driven camera rotation on the touch dispatcher; its start and
// its touch handlers do nothing, and none of its fields is used.

#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "hud/TouchLogic.h"

class Camera_Rotation : public TouchLogic {
    COMPONENT(Camera_Rotation, TouchLogic)
  public:
    float          rotateSpeed = 100;
    int            invertPitch = 1;
    Ref<Transform> player;
    float          pitch = 0, yaw = 0;
    Vector3        oRotation{0, 0, 0};

    // Reached by name from the dispatcher.
    void OnTouchBegan() {}
    void OnTouchMoved() {}
    void OnTouchEndedAnywhere() {}
};
