#pragma once
// The weapon holder's sway: the gun turns against the player's looking, with limits by pose, and
// rolls and yaws with the walking and sprinting bob; the sideways and vertical sway offsets go to
// the sights (Ironsights.side, .raise). It follows the turning of cameraObj.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

class FPSPlayer;
class FPSRigidBodyWalker;
class HorizontalBob;
class Ironsights;
class WeaponBehavior;

class GunSway : public Behaviour {
    COMPONENT(GunSway, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    GunSway();
    GunSway(const GunSway&);
    ~GunSway() override;

    // --- Components (first frame; the weapon from the vitals every frame)
    Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    Ref<Ironsights>         IronsightsComponent;
    Ref<WeaponBehavior>     WeaponBehaviorComponent;
    Ref<::HorizontalBob>    HorizontalBob;
    Ref<FPSPlayer>          FPSPlayerComponent;
    Ref<GameObject>         cameraObj;  // scene: the camera whose turning is followed
    Ref<GameObject>         playerObj, weaponObj;
    Ref<Transform>          myTransform;

    float   dampSpeed     = 0.001f;  // s, smoothing of the followed angles
    float   dampVelocity1 = 0, dampVelocity2 = 0, dampVelocity6 = 0;
    Vector3 targetRotation{0, 0, 0};             // degrees: the followed camera this frame
    Vector3 targetRotation2{0, 0, 0};            // smoothed pitch and yaw
    float   targetRotationRoll = 0;              // the slowly smoothed yaw the roll sway reads
    float   zAxis1 = 0, zAxis2 = 0;              // degrees: main and followed camera roll
    float   localSide = 0, localRaise = 0;       // sway offsets before the limit
    float   swingAmt = 0, swingSpeed = 0;        // limit and gain of the current pose
    float   localRoll  = 0;                      // degrees
    float   rollSpeed  = 0;                      // roll gain of the current pose
    float   gunBobRoll = 0, gunBobYaw = 0;       // degrees of walking and sprinting roll and yaw
    float   swayAmount = 1, rollSwayAmount = 1;  // scene: overall gains
    float   walkBobYawAmount = 1, walkBobRollAmount = 1;  // clamped to 0..1 at the first frame
    float   sprintBobYawAmount = 1, sprintBobRollAmount = 1;

  protected:
    void Start() override;
    void Update() override;

  private:
    void PoseGains();
    void Sway();
    void Turn();

    float dt_        = 0;
    float easedRoll_ = 0;  // degrees
};
