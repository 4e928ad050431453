#pragma once
// The start camera of a mission scene: it plays its intro animation, follows a target or widens
// its view before play begins. The widening ends by beginning the mission; the end of the intro
// animation is StartCameraAnimationEnd's.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class StartCamScript : public Behaviour {
    COMPONENT(StartCamScript, Behaviour)
  public:
    bool           zoomin        = false;  // a narrowing was requested (it is not animated)
    bool           zoomout       = false;  // widening toward targetFOV runs
    bool           follow        = false;  // the camera turns toward targetObj
    float          rotationSpeed = 2;      // turn rate factor (spherical interpolation per s)
    float          zoomSpeed     = 3;      // degrees of field of view per s while widening
    Ref<Transform> targetObj;              // what the camera follows
    float          currentFOV = 60;        // degrees, when last read
    float          targetFOV  = 60;        // degrees, to reach
    Ref<Animator>  animator;               // the intro animation; integer "animState"

    void StartAnim();  // "animState" 1: the intro animation starts
    void AssignStartCameraTarget(const Ref<Transform>& target);
    void AssignStartCamZoom(float fov);  // a wider view is animated, a narrower one only noted
    void ZoomOutComplete();              // the widening ends and play begins

  protected:
    void Start() override;
    void Update() override;

  private:
    void  Follow();
    void  Widen();
    float FieldOfView() const;  // the camera's, or currentFOV without one
};
