#pragma once
// The player's physics body on the player object: a capsule with a rigid body that applies extra
// gravity, jumps, runs at sprint speed on stamina, finds the ground and its slope, measures falls
// and hurts the player on long ones and while drowning, and rides moving platforms. It keeps the
// stance, lean and camera-height state the camera, weapons and enemies read. The crouch, prone,
// lean and climbing inputs have no source, so those states stay at rest.
// Split: FPSRigidBodyWalker.cpp (first frame and frame step), FPSRigidBodyWalker_Physics.cpp
// (physics step and contacts).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/LayerMask.h"

class Rigidbody;
class CapsuleCollider;
class InputControl;
class FPSPlayer;
class Footsteps;
class SmoothMouseLook;
class Animation;

class FPSRigidBodyWalker : public Behaviour {
    COMPONENT(FPSRigidBodyWalker, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    FPSRigidBodyWalker();
    FPSRigidBodyWalker(const FPSRigidBodyWalker&);
    ~FPSRigidBodyWalker() override;

    enum class sprintType : int { hold = 0, toggle = 1, both = 2 };

    // --- Speeds and sprint
    float      InputLerpSpeed      = 3;  // smoothing rate of the inputs, 1/s
    float      walkSpeed           = 4;  // m/s
    float      sprintSpeed         = 9;
    float      swimSpeed           = 4;
    float      climbSpeed          = 4;
    sprintType sprintMode          = sprintType::both;
    float      sprintDelay         = 0.4f;  // s; set at the first frame by the mode
    bool       limitedSprint       = true;  // stamina limits sprinting
    bool       sprintRegenWait     = true;  // depleted stamina waits before refilling
    float      sprintRegenTime     = 3;  // s after the sprint stops before depleted stamina refills
    float      staminaForSprint    = 5;  // s of sprint
    float      staminaForSprintAmt = 5;  // s left

    // --- Jump, gravity, falls and water
    float jumpSpeed            = 3;      // jump height factor
    int   gravity              = 15;     // m/s² of extra downward acceleration
    int   maxVelocityChange    = 5;      // m/s per physics step, each horizontal axis
    int   slopeLimit           = 50;     // degrees; steeper ground is too steep
    float fallDamageThreshold  = 5.5f;   // m of fall that cost nothing
    float fallDamageMultiplier = 2;      // health per m of a longer fall
    float holdBreathDuration   = 15;     // s of breath under water
    float drownDamage          = 7;      // health per drowning tick
    float antiBunnyHopFactor   = 0.35f;  // s after landing before the next jump

    // --- Speed factors
    float diagonalStrafeAmt       = 0.7071f;
    float backwardSpeedPercentage = 0.6f;
    float crouchSpeedPercentage   = 0.35f;
    float proneSpeedPercentage    = 0.45f;
    float strafeSpeedPercentage   = 0.8f;
    float zoomSpeedPercentage     = 0.6f;
    bool  zoomSpeed               = true;  // the zoom slows the walk

    // --- Stance geometry (recomputed at the first frame), m
    float standingCamHeight = 0.9f, crouchingCamHeight = 0.45f, proneCamHeight = -0.3f;
    float standingCapsuleheight = 2, crouchingCapsuleHeight = 1.25f, crouchHeightPercentage = 0.5f;
    float capsuleCastHeight = 0.75f, capsuleCastDist = 0.4f, rayCastHeight = 2.6f;
    float playerHeightMod = 0;  // added to the capsule height

    bool  allowProne = true, allowLeaning = true;
    float leanDistance     = 0.75f;
    bool  lowerGunForClimb = true, lowerGunForSwim = true, lowerGunForHold = true;
    // Layers of the ground and obstacle probes: all but ignore-raycast, the player's body, the
    // full-screen overlays and the lean collider.
    LayerMask       clipMask = ~((1 << 2) | (1 << 11) | (1 << 14) | (1 << 20));
    Ref<GameObject> leanObj;  // carries the lean collider

    // --- State read by others
    float   inputX = 0, inputY = 0;                  // movement input, -1..1
    float   inputXSmoothed = 0, inputYSmoothed = 0;  // the same, eased
    bool    moving = false, grounded = false, jumping = false;
    bool    sprintActive = false, canRun = false, cancelSprint = false;
    float   sprintStopTime = 0;  // game time running last stopped
    bool    crouched = false, prone = false, proneMove = false;
    bool    proneRisen = false;  // rising from prone to standing height; prone has no input
    bool    hideWeapon = false, holdingObject = false;
    float   leanAmt = 0, leanPos = 0;  // lean input and the eased sideways offset, m
    bool    inWater = false, swimming = false, belowWater = false, holdingBreath = false;
    bool    drowning = false, climbing = false, falling = false, canWaterJump = true;
    bool    noClimbingSfx   = false;
    float   midPos          = 0.9f;  // current camera height, m
    float   camDampSpeed    = 0.1f;  // s, smoothing time of the camera height
    float   landStartTime   = 0;     // game time of the last landing
    float   fallingDistance = 0;     // m fallen since leaving the ground
    float   fallStartLevel = 0, airTime = 0, jumpTimer = 0;
    float   swimStartTime = 0;  // stamped by the water zones
    float   diveStartTime = 0;  // game time the breath hold began
    bool    rayTooSteep = false, capsuleTooSteep = false;
    float   lowpos       = 0;  // lowest contact height, m
    float   speed        = 4;  // m/s wanted now
    float   zoomSpeedAmt = 1, crouchSpeedAmt = 1, proneSpeedAmt = 1, speedAmtX = 1, speedAmtY = 1;
    Vector3 velocity{0, 0, 0};  // the body's velocity at the start of the step

    // Fall damage: fallDamageMultiplier x the distance, as a fall, when the multiplier is set.
    void CalculateFallingDamage(float fallDistance);
    // Running stops at once (a use action, autofire, death).
    void CancelSprint();
    // The death: inputs zeroed and the sprint cancelled.
    void StopForDeath();

  protected:
    void OnDestroy() override;  // lets go of the cached handles
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

  private:
    // Frame steps (FPSRigidBodyWalker.cpp)
    void UpdateMoving();
    void TryJump();
    void CheckLanding();
    void PlayCameraClip(const char* clip);

    // Physics steps (FPSRigidBodyWalker_Physics.cpp)
    void  ReadInput();
    void  TrackFall();
    void  UpdateSprint();
    void  UpdateSpeed();
    void  UpdateStance();
    void  UpdateLean();
    void  KeepClimbSwimVelocity();
    void  UpdateDrowning();
    void  ProbeGround();
    void  TurnToCamera();
    void  Move();
    void  ApplyGravity();
    float StepToward(float value, float target, float rate) const;

    Ref<Rigidbody>       body_;
    Ref<CapsuleCollider> capsule_;
    Ref<CapsuleCollider> leanCollider_;
    Ref<InputControl>    input_;
    Ref<FPSPlayer>       vitals_;
    Ref<Footsteps>       footsteps_;
    Ref<Transform>       camera_;                // the main camera, for the heading and its clips
    bool                 wasGrounded_   = true;  // an airborne start counts as leaving the ground
    bool                 jumpBtn_       = true;  // the jump latch
    bool                 wasHolding_    = false;
    float                lastDrownTick_ = 0;
    float                leaveTime_     = 0;     // game time the ground was left
    float                restHeight_   = -1e9f;  // m, the body's height resting on the ground found
    float                leanVelocity_ = 0;
    float                inputRate_    = 3;
    bool                 started_      = false;
};
