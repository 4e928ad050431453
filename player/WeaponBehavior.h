#pragma once
// One slot of the weapon holder (the no-weapon slot, the knife, a gun or the grenade and goggles
// hands). The weapon in hand turns the fire input into shots: gated by fire mode, fire rate,
// readiness, sprinting, swimming and reloading, one ray per projectile (three sphere casts and a
// ray for the knife) toward a spray point, with camera kick, muzzle effects, the stealth alarms and
// the HUD ammo numbers. Split by concern: WeaponBehavior.cpp (first frame, activation, frame and
// physics steps), WeaponBehavior_Fire.cpp (fire gates, the shot, spray, kick, flash, shells),
// WeaponBehavior_Gating.cpp (sprint gating, empty click, fire modes, barrel smoke, sprint clip).
// WeaponBehavior_Reload.cpp (reload key, automatic reload, the reload sequence),
// WeaponBehavior_Hit.cpp (the resolution of each hit).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

class Animation;
class AudioSource;
class CapsuleCollider;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Ironsights;
class Light;
class ParticleSystem;
class PlayerWeapons;
class SmoothMouseLook;
class Text;
class WeaponEffects;

class WeaponBehavior : public Behaviour {
    COMPONENT(WeaponBehavior, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    WeaponBehavior();
    WeaponBehavior(const WeaponBehavior&);
    ~WeaponBehavior() override;

    // --- Objects
    Ref<GameObject> playerObj;          // scene: carries FPSPlayer
    Ref<GameObject> weaponObj;          // first frame: the parent, the weapon holder
    Ref<GameObject> weaponDropObj;      // template thrown when dropped
    Ref<GameObject> cameraObj;          // not read
    bool            isGrenade = false;  // a hands slot (grenade or goggles)
    Ref<GameObject> weaponMesh;  // its Animation holds "Fire", "Reload", "Ready", "Neutral", swings

    // --- Ownership and ammunition
    bool  haveWeapon      = false;
    int   weaponNumber    = 0;    // slot index, a GameState::AllGuns value
    int   ammo            = 150;  // reserve outside the magazine
    int   bulletsPerClip  = 30;
    int   bulletsToReload = 50;   // equal to bulletsPerClip: a magazine reload
    int   maxAmmo         = 999;  // reserve cap
    int   damage          = 10;
    float damageX         = 15;      // % bonus at point blank
    int   force           = 200;     // push on loose bodies
    float range           = 100;     // m of the aim ray and every shot ray
    float fireRate        = 0.097f;  // s between shots
    int   projectileCount = 1;       // rays per shot
    int   hitCount        = 0;       // flesh hits of the current shot

    // --- Fire modes
    bool  fireModeSelectable = false;
    bool  fireModeState      = false;  // the mode key was released since the last switch
    bool  semiAuto           = false;
    bool  semiState          = false;  // this press fired its semi-automatic shot
    bool  burstFire          = false;
    bool  burstAndAuto       = false;  // the cycle includes burst
    int   burstShots         = 3;
    bool  burstState         = false;  // a burst runs
    int   burstShotsFired    = 0;
    bool  burstHold          = false;  // this press started its burst
    bool  silentShots        = false;  // soldiers do not hear it
    bool  fireableUnderwater = true;
    bool  waterFireState     = false;  // the under-water click played for this press
    bool  unarmed            = false;  // the no-weapon slot
    float meleeSwingDelay    = 0;      // s from swing to hit; not 0 for a melee weapon
    bool  swingSide          = false;  // the next swing comes from the right
    float shootStartTime     = -1;     // game time of the last shot

    // --- HUD and components, found at the first frame
    Ref<GameObject>         ammoGuiObj;
    Ref<Text>               AmmoText1;
    std::vector<Ref<Text>>  AmmoText2;
    Ref<Transform>          myTransform, mainCamTransform;
    Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    Ref<PlayerWeapons>      PlayerWeaponsComponent;
    Ref<Ironsights>         IronsightsComponent;
    Ref<FPSPlayer>          FPSPlayerComponent;
    Ref<InputControl>       InputComponent;
    Ref<SmoothMouseLook>    MouseLookComponent;
    Ref<WeaponEffects>      WeaponEffectsComponent;

    bool showAimingCrosshair = true;
    bool droppable = true, addsToTotalWeaps = true, dropWillDupe = false;

    // --- Placement (the sights' use), m
    float weaponUnzoomXPosition = -0.02f, weaponUnzoomYPosition = 0.0127f,
          weaponUnzoomZPosition = 0;
    float weaponZoomXPosition = -0.07f, weaponZoomYPosition = 0.032f, weaponZoomZPosition = 0;
    float weaponSprintXPosition = 0.075f, weaponSprintYPosition = 0.0075f,
          weaponSprintZPosition = 0;
    bool    canZoom             = true;
    float   zoomFOV             = 55;  // degrees
    float   swayAmountUnzoomed = 1, swayAmountZoomed = 1;
    bool    PistolSprintAnim = false;  // pistol sprint clip and timings
    float   sprintBobAmountX = 1, sprintBobAmountY = 1, walkBobAmountX = 1, walkBobAmountY = 1;
    float   proneBobAmountX = 1, proneBobAmountY = 1;
    Vector3 gunAnglesTarget{0, 0, 0}, gunAngles{0, 0, 0}, gunAngleVel{0, 0, 0};  // degrees

    // --- Sprint state
    bool  canShoot        = true;
    bool  shooting        = false;       // a shot within the last 0.4 s
    bool  sprintAnimState = false;       // the sprint clip played forward
    bool  sprintState     = false;       // latch of a sprint's end
    float recoveryTime    = 0;           // game time the last sprint ended
    float horizontal = 0, vertical = 0;  // the walker's input, each physics step
    float fireAnimSpeed = 1;

    LayerMask bulletMask;  // layers the rays hit
    LayerMask liquidMask;  // bulletMask without the water surface (18)

    // --- Reload and readiness
    int   bulletsNeeded = 0, bulletsLeft = 0, bulletsReloaded = 0;  // bulletsLeft: the magazine
    float reloadTime          = 1.75f;                              // s
    float reloadStartTime     = 0;
    bool  reloadState         = false;
    bool  sprintReloadState   = false;
    float reloadEndTime       = 0;
    float reloadAnimSpeed     = 1.15f;
    float shellRldAnimSpeed   = 0.7f;
    float readyAnimSpeed      = 1;
    float readyTime           = 0.6f;  // s after a switch before the weapon fires
    float recoveryTimeAmt     = 0;     // s after a sprint before it fires
    float startTime           = 0;     // game time of the last switch to it
    float reloadLastTime      = 1.2f;  // s the last cartridge step blocks firing and aiming
    float reloadLastStartTime = 0;
    bool  lastReload          = false;
    bool  cantFireState       = false;  // latch of the empty click

    // --- Muzzle
    Ref<Transform>      muzzleFlash;                   // also the tracer origin
    float               muzzleFlashReduction = 6.5f;   // alpha per s
    Color               muzzleFlashColor{1, 1, 1, 0};  // alpha: the flash's life left
    Ref<GameObject>     muzzleLightObj;
    float               muzzleLightDelay     = 0.1f;  // s
    float               muzzleLightReduction = 100;   // intensity per s
    bool                useBarrelSmoke       = true;
    int                 barrelSmokeShots     = 0;
    Ref<ParticleSystem> barrelSmokeParticles;
    Ref<Transform>      barrelSmokePos;
    int                 bulletsJustFired = 0;  // shots of this run
    bool                emitBarrelSmoke  = false;
    float               barrelSmokeTime  = 0;
    Ref<ParticleSystem> muzzleSmokeParticles;
    Color               muzzleSmokeColor{1, 1, 1, 1};
    float               muzzleSmokeAlpha = 0.25f;
    float               shotSpread = 0, shotSpreadAmt = 0;

    // --- Kick, degrees
    Quaternion kickRotation = Quat::identity();
    float      kickUp = 7, kickSide = 2, kickUpAmt = 0, kickSideAmt = 0;
    float      kickBackAmtUnzoom = -0.025f, kickBackAmtZoom = -0.0175f;  // m
    bool       useViewClimb = false;
    float      viewClimbUp = 1, viewClimbSide = 1, viewClimbRight = 0.75f;
    bool       useRecoilIncrease    = false;
    int        shotsBeforeRecoil    = 4;
    float      viewKickIncrease     = 1.75f;
    float      aimDirRecoilIncrease = 2;  // not read

    // --- Shells
    Ref<GameObject> shellPrefabRB, shellPrefabMesh;  // templates: physical and visible shell
    Vector3         shellEjectDirection{0, 0, 0};
    Ref<Transform>  shellEjectPosition;
    Vector3         shellScale{1, 1, 1};
    float           shellEjectDelay = 0;  // s
    float           shellForce = 0.2f, shellUp = 0.75f, shellSide = 1, shellForward = 0.1f;
    float           shellRotateUp = 0.25f, shellRotateSide = 0.25f;
    int             shellDuration = 5;  // s

    // --- Sounds (clip names) and sources
    std::vector<Ref<AudioSource>> aSources;
    Ref<AudioSource>              firefx, otherfx;  // shots; clicks, reloads, ready
    std::string                   fireSnd, reloadSnd, reloadLastSnd, noammoSnd, readySnd;

    Ref<CapsuleCollider> capsule;  // the player's; sizes the knife's casts
    Ref<Transform>       knifeLeftLimit, knifeRightLimit;

    // --- Shooting while sprinting (set by the movement code)
    bool isSprinting = false, sprintingAndShooting = false, shootInSprint = false;

    // --- Aim
    float   timerTargetCheck = 0.1f;   // not read
    bool    targetlock       = false;  // a soldier or head under the crosshair
    float   aimDistance      = 0;      // whole m to the point under the crosshair
    Vector3 hitPoint{0, 0, 0};         // the point under the crosshair
    bool    hitObject = false;         // the aim ray hit this frame
    float   accuracy  = 100;           // 100 is perfect
    Vector3 inAccuracy{0, 0, 0};
    float   targetWidth          = 0.7f;             // m the spray is scaled from
    float   inAccuracyFactor     = 0;                // spray half-width
    float   inAccuracyFactorRand = 0;                // sideways offset
    Vector3 rayOrigin{0, 0, 0}, direction{0, 0, 0};  // of the current shot ray
    bool    onceHit       = true;                    // the current shot may still count a hit
    bool    lastZoomState = false;                   // aiming when a reload started

    // --- Operations
    void    Fire();
    Routine FireOneShot();
    Routine Reload();  // the reload sequence; started and stopped by its name
    Routine SpawnShell();
    void    ShootInSprintAfter(float seconds);
    Routine ShootAfter(float seconds);
    void    ResetSprintShootVariables();
    Vector3 SprayDirection();
    void    HitObject(const RaycastHit& hit, Vector3 shotDirection);  // one hit of a shot
    void    WeaponKick();
    void    MuzzFlash();

    bool Melee() const { return meleeSwingDelay != 0; }
    bool ShellReload() const { return bulletsToReload != bulletsPerClip; }  // one by one

  protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    // First frame and activation (WeaponBehavior.cpp)
    void FindReferences();
    void PrepareWeapon();
    void ReadyAfterSwitch();

    // Frame steps
    void AimRay();
    void FadeMuzzle();
    void ReadFireInput();
    void ContinueBurst();
    void TurnGun();
    void DeveloperSprayRay();

    // Physics steps
    void ShowAmmo();
    void OfferAmmo();
    void GateSprint();  // WeaponBehavior_Gating.cpp
    void EmptyClick();
    void SwitchFireMode();
    void BarrelSmoke();
    void SprintClip();

    // Reload (WeaponBehavior_Reload.cpp)
    void           ReloadKey();   // every frame
    void           AutoReload();  // every physics step
    bool           ReloadAllowed() const;
    void           ReloadClips();  // a magazine's sound and clips
    void           LoadMagazine();
    bool           LoadCartridges();  // one step; false once the magazine is full
    void           PlayReloadSound(const std::string& clip, float pitch);
    Ref<Animation> MeshClips() const;

    // Shared
    bool  Reloading() const;
    bool  Switching() const;
    bool  FireHeld() const;
    bool  Alive() const;           // hitPoints of 1 or more
    float SprintClipTime() const;  // normalized time of this object's sprint clip
    void  Click(const std::string& clip);
    void  RaiseStealthAlarm();
    void  CastMelee();
    void  CastGun();

    // Hit resolution (WeaponBehavior_Hit.cpp)
    float HitDamage() const;
    void DeliverHit(const RaycastHit& hit, const Transform& root, Vector3 shotDirection, float dmg);
    void CountHit();  // once per shot
    void AlertNearMiss(Vector3 point) const;

    bool aimPointSet_ = false;  // the aim ray has hit something since the first frame
};
