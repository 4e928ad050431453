#pragma once
// The sideways half of the walking bob, on the camera rig: the same wave as VerticalBob, without
// footsteps, smoothed into CameraKick.dampOriginX.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class FPSRigidBodyWalker;
class CameraKick;

class HorizontalBob : public Behaviour {
    COMPONENT(HorizontalBob, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    HorizontalBob();
    HorizontalBob(const HorizontalBob&);
    ~HorizontalBob() override;

    float           bobbingSpeed  = 8;      // radians of wave per s at full input
    float           bobbingAmount = 0.04f;  // m
    float           timer = 0, waveslice = 0, translateChange = 0, dampOrg = 0, dampTo = 0;
    float           dampVelocity = 0, totalAxes = 0, horizontal = 0, vertical = 0;
    Ref<GameObject> playerObj;

  protected:
    void OnDestroy() override;  // lets go of the cached handles
    void Start() override;
    void Update() override;

  private:
    Ref<FPSRigidBodyWalker> walker_;
    Ref<CameraKick>         kick_;
};
