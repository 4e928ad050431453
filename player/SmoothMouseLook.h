#pragma once
// The view rig between the player and the main camera: carries the weapons' recoil on top of the
// look. The look inputs it was made for stay at rest, so its angles change by recoil only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

class InputControl;

class SmoothMouseLook : public Behaviour {
    COMPONENT(SmoothMouseLook, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    SmoothMouseLook();
    SmoothMouseLook(const SmoothMouseLook&);
    ~SmoothMouseLook() override;

    float      sensitivity = 4, sensitivityAmt = 4;  // the second copied from the first at start
    float      minimumX = -360, maximumX = 360;      // yaw limits, degrees
    float      minimumY = -85, maximumY = 85;        // pitch limits, degrees
    float      rotationX = 0, rotationY = 0;
    float      inputY           = 0;      // the resulting pitch: rotationY + recoilY
    float      smoothSpeed      = 0.35f;  // share per 1/60 s of the way to the wanted rotation
    Quaternion originalRotation = Quat::identity();
    float      recoilX = 0, recoilY = 0;  // added by the weapons' kick
    Ref<InputControl> InputComponent;
    Ref<GameObject>   playerObj;  // from the main camera's CameraKick

  protected:
    void Start() override;
    void Update() override;

  private:
    void FoldRecoil();
};
