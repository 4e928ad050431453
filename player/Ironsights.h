#pragma once
// The sights of the weapon holder: zoom mode, the reload pose and the roll and bob settings the
// camera reads. Aiming itself comes with the weapon code.

#include "engine/core/Component.h"

class Ironsights : public Behaviour {
    COMPONENT(Ironsights, Behaviour)
  public:
    enum class zoomType : int { hold = 0, toggle = 1, both = 2 };

    zoomType zoomMode         = zoomType::both;
    bool     reloading        = false;  // the reload pose is up
    float    jumpAmt          = 0;      // landing dip of the gun, written by the camera
    float    sprintStrafeRoll = 2;      // degrees of camera roll per unit of sideways input
    float    walkStrafeRoll   = 1;
    bool     cameraIdleBob    = true;  // the camera breathes while standing still
    bool     cameraSwimBob    = true;  // the camera bobs while swimming
};
