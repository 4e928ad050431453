#pragma once
// The player's look on the object named "Player": turns the touch drag it is handed into yaw and
// pitch of its object, with the look sensitivity of the settings, a third of each frame's drag at
// a time. Next to a character motor, whose inputs it offers to other scripts.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

class Camera;
class InputControl;
class SmoothMouseLook;
class CharacterMotor;

class FPSController : public Behaviour {
    COMPONENT(FPSController, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    FPSController();
    FPSController(const FPSController&);
    ~FPSController() override;

    Vector2           mouseDirection{0, 0};  // this frame's drag, pixels
    bool              mouseUsed = true;    // the drag is a per-frame delta (true) or a rate (false)
    Ref<Camera>       FPSCamera, GunView;  // scene, else the first child camera
    float             sensitivityXMult = 1, sensitivityYMult = 1;
    float             sensitivityX = 15, sensitivityY = 15;  // overwritten every frame
    float             minimumX = -360, maximumX = 360;       // yaw limits, degrees
    float             minimumY = -60, maximumY = 60;         // pitch limits, degrees
    float             delayMouse = 3;                        // smoothing divisor
    float             noiseX = 0.1f, noiseY = 0.1f;
    bool              Noise = false;  // view sway
    Ref<InputControl> InputComponent;
    Ref<GameObject>   playerObj;
    float             senstFiring = 0, senstNotFiring = 0;   // not read
    float             rotationX = 0, rotationY = 0;          // yaw and pitch, degrees
    float             rotationXtemp = 0, rotationYtemp = 0;  // working values
    Quaternion        originalRotation = Quat::identity();
    float             noisedeltaX = 0, noisedeltaY = 0, stunY = 0;
    float      breathHolderValtarget = 1, breathHolderVal = 1;  // sway scale and its eased value
    Vector3    direction{0, 0, 0};
    Quaternion rotationDif = Quat::identity(), lastRotation = Quat::identity();
    Vector3    positionDif{0, 0, 0}, lastPosition{0, 0, 0};
    Vector3    localCameraPositionTemp{0, 0, 0}, localCameraRotationTemp{0, 0, 0};
    Vector3    localCameraRotationOffset{0, 0, 0};

    void  Aim(Vector2 direction, bool used);
    void  Move(Vector3 dir);
    void  Jump(bool jump);
    void  Boost(float factor);
    void  CameraForceRotation(Vector3 offset) { localCameraRotationOffset = offset; }
    void  Holdbreath(float target) { breathHolderValtarget = target; }
    void  Stun(float pitch) { stunY = pitch; }
    void  HideGun(bool hide);
    float ClampAngle(float angle) const { return angle; }

  protected:
    void OnDestroy() override;  // lets go of the cached handles
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    float                Sensitivity() const;
    void                 Sway();
    void                 Turn();
    void                 TakeBackClimb(float degrees);
    float                TakeBackSideClimb(float degrees);
    Ref<SmoothMouseLook> RecoilLook();
    Ref<CharacterMotor>  motor_;
    Ref<SmoothMouseLook> climb_;  // the recoil look on the camera's parent
};
