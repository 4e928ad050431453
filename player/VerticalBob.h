#pragma once
// The walking bob of the camera rig: a wave of height, pitch, roll and yaw while the walker moves
// on the ground, an idle breath while standing; it times the footsteps. CameraKick applies it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

class FPSRigidBodyWalker;
class Ironsights;
class CameraKick;
class Footsteps;

class VerticalBob : public Behaviour {
    COMPONENT(VerticalBob, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    VerticalBob();
    VerticalBob(const VerticalBob&);
    ~VerticalBob() override;

    float bobbingSpeed   = 8;      // radians of wave per s at full input
    float bobbingAmount  = 0.05f;  // m
    float rollingAmount  = 0.5f;   // degrees
    float yawingAmount   = 0.25f;  // degrees
    float pitchingAmount = 0.5f;   // degrees
    float timer = 0, timerRoll = 0, waveslice = 0, wavesliceRoll = 0;
    float translateChange = 0, translateChangeRoll = 0, translateChangePitch = 0,
          translateChangeYaw = 0;
    float           midpoint = 0, idleYBob = 0, dampOrg = 0, dampTo = 0;
    float           dampVelocity = 0;
    Vector3         dampVelocity2{0, 0, 0};
    float           totalAxes = 0, horizontal = 0, vertical = 0, inputSpeed = 0;
    Vector3         tempLocalEulerAngles{0, 0, 0};
    Ref<GameObject> playerObj;  // scene, else the main camera's CameraKick.playerObj

  protected:
    void OnDestroy() override;  // lets go of the cached handles
    void Start() override;
    void Update() override;

  private:
    Ref<FPSRigidBodyWalker> walker_;
    Ref<Ironsights>         sights_;
    Ref<CameraKick>         kick_;
    Ref<Footsteps>          footsteps_;
};
