#pragma once
// The sights of the weapon holder: zoom mode, the reload pose and the roll and bob settings the
// camera reads, the weapon in hand the holder points them at, and the gun's drop while switching
// and climbing. Placing the gun and the zoom come with the sights code.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class WeaponBehavior;

class Ironsights : public Behaviour {
    COMPONENT(Ironsights, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    Ironsights();
    Ironsights(const Ironsights&);
    ~Ironsights() override;

    enum class zoomType : int { hold = 0, toggle = 1, both = 2 };

    Ref<WeaponBehavior> WeaponBehaviorComponent;  // the weapon in hand, set by each selection
    Ref<GameObject>     gunObj;                   // its object
    Ref<Transform>      gun;                      // and its transform

    zoomType zoomMode         = zoomType::both;
    bool     reloading        = false;  // the reload pose is up
    float    jumpAmt          = 0;      // landing dip of the gun, written by the camera
    float    sprintStrafeRoll = 2;      // degrees of camera roll per unit of sideways input
    float    walkStrafeRoll   = 1;
    bool     cameraIdleBob    = true;  // the camera breathes while standing still
    bool     cameraSwimBob    = true;  // the camera bobs while swimming
    float    switchMove       = 0;     // m the gun drops while switching
    float    climbMove        = 0;     // m the gun drops while climbing
};
