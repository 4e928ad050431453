#pragma once
// The heavy gunner's brain: an enemy behind a mounted gun that never walks. It turns on the spot
// toward the player and fires one hitscan shot per fireRate seconds while the player is in range
// and in sight; it keeps its own hit points and health bar, and at its death counts its kill,
// alerts nearby soldiers and collapses into a ragdoll that fades while its root is removed. It
// sits on the gunner's turning part (tagged "EnemyGunner"), below the rig's root; the spawner
// writes its preset, and enemy cars carry one in their gunner seat.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/LayerMask.h"

class Animator;
class Image;

class EnemyGunnerAI : public Behaviour {
    COMPONENT(EnemyGunnerAI, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    EnemyGunnerAI();
    EnemyGunnerAI(const EnemyGunnerAI&);
    ~EnemyGunnerAI() override;

    enum class EnemyState : int { Idle = 0, Attack = 1, Dead = 2 };

    // --- Aim and sight
    float           shootRange    = 30;          // m of attack and of the shot ray; "ShootRange"
    float           rotationSpeed = 3;           // turn rate factor
    Ref<Transform>  target;                      // the player rig, found at start
    Ref<Transform>  shootPointObject;            // muzzle point; its local x is shifted per shot
    Ref<Animator>   animator;                    // integer "state": 0, 10/11 level, 20/21 down
    float           viewAngle  = 360;            // degrees of the view cone and of the yaw range
    LayerMask       searchMask = 0;              // layers that block sight; 10 and 19 at start
    Ref<GameObject> muzzle;                      // muzzle flash, shown while attacking
    float           upLimit = 0, downLimit = 0;  // +-viewAngle/2, set at start; not read

    // --- The shot
    float       fireRate   = 0.65f;        // s between shots; "FireRate"
    bool        isShooting = false;        // a shot cycle runs
    float       damage     = 10;           // one shot; "DMG"
    float       force      = 20;           // push on a hit rigid body
    std::string firesnd;                   // shot clip
    float       fireSndRandPitch = 0.86f;  // not used by the gunner

    // --- Health
    float           hitPoints = 100;   // "HP"
    std::string     dieSound;          // clip, optional
    float           bodyStayTime = 5;  // not read
    Ref<GameObject> healthBar;         // shown at every hit
    Ref<Image>      healthBarImage;    // its fill
    float           maxHealth = 200;   // the bar's denominator

    // --- The rig's parts at death
    Ref<Transform>              gunnerBody;    // stays as the corpse, under "DeadBodies"
    Ref<Transform>              gunStandBody;  // detached
    Ref<Transform>              gunBody;       // detached
    std::vector<Ref<Behaviour>> scripts;       // every script at or below, captured at start

    // --- Hits and the last shot
    int     hitHeadShotCount = 0, hitBodyShotCount = 0;
    int     hitKillPoints               = 0;   // not read
    float   timeTakenToKillFromFirstHit = 0;   // s
    float   startTime                   = -1;  // game time of the first hit
    Vector3 inAccuracy{0, 0, 0};               // spread of the last shot (x only)
    float   targetWidth          = 1.5f;       // m, the player's box, read per shot
    float   inAccuracyFactor     = 0;          // half-width of the last spread
    float   inAccuracyFactorRand = 0;          // offset drawn for the last shot
    float   accuracy             = 100;        // %; "Accuracy"
    Vector3 targetDir{0, 0, 0};                // from the centred shoot point to the player
    Vector3 rayOrigin{0, 0, 0};                // of the last shot
    float   distanceFromPlayer = 0;            // m, shoot point to player, while attacking
    float   damageX            = 15;           // % bonus at point blank; "DistanceDMGX"

    // --- State
    EnemyState enemyState  = EnemyState::Idle;
    bool       alertOthers = false;  // the soldiers of mission 3 were alerted
    bool       dead        = false;  // the killing hit was taken

    bool    CanSeeTarget();
    Routine StartShooting();  // one shot cycle
    bool    PlayerInLineOfFire();
    // attackDir and attackerPos are not used.
    void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, bool isHeadShot);
    void DieStats();
    // Once per gunner, whoever calls: its delayed invocation or its car's explosion.
    void Die();
    bool Died() const { return died_; }

  protected:
    void Start() override;
    void Update() override;

  private:
    // Frame steps
    bool PlayerAlive() const;
    void AttackStep();
    void IdleStep();
    void Aim(float d);
    void Turn();
    void AlertSoldiers();
    void HideMuzzle();
    void StopSound();
    void SetAimState(int value);
    int  AimState() const;
    // The shot
    void FireShot();
    void PlayShotSound();

    bool died_ = false;
};
