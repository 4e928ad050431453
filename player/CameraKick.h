#pragma once
// The main camera's placement: every frame it follows the player with smoothing and carries the
// weapons' view kick, the walking bob, lean and strafe roll and the landing dip; once the player
// dies it moves to a death viewpoint. Its playerObj and weaponObj are how other code finds the
// player and the weapon holder.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

class FPSRigidBodyWalker;
class Ironsights;
class FPSPlayer;
class WorldRecenter;

class CameraKick : public Behaviour {
    COMPONENT(CameraKick, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    CameraKick();
    CameraKick(const CameraKick&);
    ~CameraKick() override;

    Ref<GameObject>         gun, playerObj, weaponObj;  // scene
    Ref<FPSRigidBodyWalker> FPSWalkerComponent;         // from playerObj at the first frame
    Ref<Ironsights>         IronsightsComponent;
    Ref<FPSPlayer>          FPSPlayerComponent;
    Ref<WorldRecenter>      WorldRecenterComponent;

    float   CameraYawAmt = 0, CameraPitchAmt = 0, CameraRollAmt = 0;  // driven by the camera clips
    Vector3 bobAngles{0, 0, 0};                                       // written by VerticalBob
    float   returnSpeed = 4;  // 1/s the kick decays at; 32 in the first second of a scene

    // --- Landing dip
    bool  landState     = false;
    float landStartTime = 0, landElapsedTime = 0;
    float landTime  = 0.35f;  // s
    float landAmt   = 20;     // degrees per s
    float landValue = 0, gunDown = 0;

    // --- Placement
    float   dampOriginX = 0, dampOriginY = 0;  // bob offsets, from the bobs
    Vector3 tempLerpPos{0, 0, 0}, dampVel{0, 0, 0}, targetPos{0, 0, 0};
    float   camSmoothSpeed = 0.075f;  // s of smoothing on firm ground
    float   lerpSpeedAmt   = 0;
    float   strafeRollAmt  = 0;

    // --- Death camera
    float                       deadTimer1 = 10;  // speed toward the viewpoint, 1/s
    int                         index      = 0;   // the chosen viewpoint
    bool                        dead       = false;
    std::vector<Ref<Transform>> deathTransform;

  protected:
    void Start() override;
    void Update() override;

  private:
    void           Place();
    void           DecayKick();
    void           ApplyAngles();
    void           LandingDip();
    void           DeathCamera();
    Ref<Transform> Rig() const;  // the camera's parent
};
