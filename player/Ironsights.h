#pragma once
// The sights: every frame they place the weapon in hand in the view (hip, aimed, sprinting,
// crouched, prone, switching, climbing, jumping, reloading), set the main and weapon camera fields
// of view (the aiming zoom and the sniper scope), hand the view bobs their amounts and speeds, and
// halve the look while aiming. Whether the player aims is the vitals' zoomed flag; GunSway feeds
// side and raise. Split: Ironsights.cpp (first frame, the frame step, field of view, aimed and hip
// poses), Ironsights_Pose.cpp (the moving and standing poses, bob weights, jump),
// Ironsights_Bob.cpp (bob amounts).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

class Camera;
class FPSPlayer;
class FPSRigidBodyWalker;
class HorizontalBob;
class InputControl;
class PlayerWeapons;
class SmoothMouseLook;
class VerticalBob;
class WeaponBehavior;

class Ironsights : public Behaviour {
    COMPONENT(Ironsights, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    Ironsights();
    Ironsights(const Ironsights&);
    ~Ironsights() override;

    enum class zoomType : int { hold = 0, toggle = 1, both = 2 };

    // --- Components and objects (scene; found at the first frame when unset)
    Ref<::SmoothMouseLook>  SmoothMouseLook;
    Ref<PlayerWeapons>      PlayerWeaponsComponent;
    Ref<FPSRigidBodyWalker> FPSWalker;
    Ref<::VerticalBob>      VerticalBob;
    Ref<::HorizontalBob>    HorizontalBob;
    Ref<FPSPlayer>          FPSPlayerComponent;
    Ref<InputControl>       InputComponent;
    Ref<WeaponBehavior>     WeaponBehaviorComponent;  // the weapon in hand, set by each selection
    Ref<GameObject>         playerObj, weaponObj, CameraObj;  // not read
    Ref<Camera>             WeapCameraObj;                    // draws the weapon
    Ref<GameObject>         gunObj;                           // the weapon in hand's object
    Ref<Transform>          gun;                              // and its transform
    Ref<Transform>          mainCamTransform;                 // first frame

    // --- Gun position, m
    float   nextPosX = 0, nextPosY = 0, nextPosZ = 0;  // target local position
    float   zPosRecNext = 0;                           // target kick-back along the depth
    float   newPosX = 0, newPosY = 0, newPosZ = 0;     // current, smoothed
    float   zPosRec = 0;                               // current kick-back
    Vector3 dampVel{0, 0, 0};
    float   recZDamp = 0;
    Vector3 tempGunPos{0, 0, 0};  // applied to the gun

    // --- Field of view, degrees
    float    defaultFov = 75, sprintFov = 85;  // main camera at the hip and sprinting forward
    float    weaponCamFovDiff = 20;            // the weapon camera's is the main one minus this
    float    nextFov = 75, newFov = 75;        // target and current
    float    FovSmoothSpeed  = 0.15f;          // s
    float    dampFOV         = 0;
    zoomType zoomMode        = zoomType::both;  // read by the vitals
    float    zoomSensitivity = 0.5f;            // look sensitivity factor while aiming

    // --- Sounds (clip names) and state
    std::string sightsUpSnd, sightsDownSnd;
    bool        zoomSfxState = true;   // the sights are down: the sights-up sound is due
    bool        reloading    = false;  // a reload is under way

    // --- Camera roll and bob switches, read by the camera
    float sprintStrafeRoll = 2;  // degrees of camera roll per unit of sideways input
    float walkStrafeRoll   = 1;
    bool  cameraIdleBob    = true;  // the camera breathes while standing still
    bool  cameraSwimBob    = true;  // the camera bobs while swimming

    // --- Bob amounts by pose: horizontal, vertical (m), pitch, roll, yaw, speed
    float WalkHorizontalBobAmount = 0.11f, WalkVerticalBobAmount = 0.075f;
    float WalkBobPitchAmount = 0.0175f, WalkBobRollAmount = 0.01f, WalkBobYawAmount = 0.01f;
    float WalkBobSpeed              = 12;
    float CrouchHorizontalBobAmount = 0.11f, CrouchVerticalBobAmount = 0.075f;
    float CrouchBobPitchAmount = 0.025f, CrouchBobRollAmount = 0.055f, CrouchBobYawAmount = 0.055f;
    float CrouchBobSpeed           = 8;
    float ProneHorizontalBobAmount = 0.25f, ProneVerticalBobAmount = 0.075f;
    float ProneBobPitchAmount = 0.04f, ProneBobRollAmount = 0.03f, ProneBobYawAmount = 0.1f;
    float ProneBobSpeed           = 8;
    float ZoomHorizontalBobAmount = 0.016f, ZoomVerticalBobAmount = 0.0075f;
    float ZoomBobPitchAmount = 0.001f, ZoomBobRollAmount = 0.008f, ZoomBobYawAmount = 0.008f;
    float ZoomBobSpeed              = 8;
    float SprintHorizontalBobAmount = 0.135f, SprintVerticalBobAmount = 0.16f;
    float SprintBobPitchAmount = 0.12f, SprintBobRollAmount = 0.075f, SprintBobYawAmount = 0.075f;
    float SprintBobSpeed = 19;

    // --- Pose state
    float horizontalGunPosAmt      = -0.02f;  // current sideways base position
    float weaponSprintXPositionAmt = 0;       // current sideways sprint offset
    float HBamt = 0.075f, HRamt = 0.125f, HYamt = 0.125f, HPamt = 0.1f, GBamt = 0.075f;  // bobs
    float gunup      = 0.015f;                                  // lift added to the sprint pose
    float gunRunSide = 1, gunRunUp = 1;                         // bob weights of the gun
    float sprintBob = 0, sprintBobAmtX = 0, sprintBobAmtY = 0;  // bob divisor and its quotients
    float yDampSpeed = 0, zDampSpeed = 0;                       // s, smoothing of the gun position
    float bobDir = 0, bobMove = 0, sideMove = 0;                // bob sign, the pose's offsets
    float switchMove = 0;                                       // m the gun drops while switching
    float climbMove  = 0;                                       // m the gun drops while climbing
    float jumpmove   = 0;                                       // jump offset
    float jumpAmt    = 0;                  // landing dip of the gun, written by the camera
    float idleX = 0, idleY = 0;            // breathing
    float side = 0, raise = 0;             // sway offsets written by GunSway
    float gunAnimTime = 0;                 // normalized time of the weapon's sprint clip
    float proneSwayX = 1, proneSwayY = 1;  // bob weights while crawling

  protected:
    void Start() override;
    void Update() override;

  private:
    // Frame steps (Ironsights.cpp)
    bool FindParts();  // the components the frame needs; false stops the frame
    void FieldOfView();
    void MoveGun();
    void KickBack();
    bool AimedPose() const;  // the aimed pose's conditions
    void Aimed();
    void Hip();
    void ShowScope(bool shown);

    // Poses (Ironsights_Pose.cpp)
    void Moving();
    void SprintPose();
    void OtherMovement();
    void StandingStill();
    void BobWeights();
    void Jump();
    void SprintClipTime();

    // Bob amounts (Ironsights_Bob.cpp)
    void BobAmounts(bool aimed);
    void BobToward(float horizontal, float vertical, float pitch, float roll, float yaw);
    void DecayBob();
    void SetBobSpeed(float vertical, float horizontal);
    void HandToBobs();

    // Shared
    bool Gun() const;               // the weapon in hand is not melee
    bool Zoomed() const;            // the vitals aim
    bool SprintingForward() const;  // the hip's sprint bob
    bool FullHeight() const;
    bool Low() const;  // crouched or below 0.85 of standing height

    bool  scopeShown_ = false;
    float dt_         = 0;  // this frame's time
};
