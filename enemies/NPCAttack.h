#pragma once
// The foot soldiers' rifle, beside the soldier's brain (EnemyAI or EnemyAINew) on its object. A
// brain starts a burst by sending the message "Fire" to the soldier's object; the rifle then fires
// one hitscan shot per fireRate seconds until the burst is complete. Each shot casts a ray from
// the shoot point, shifted sideways at random by the spread of its accuracy, applies
// distance-dependent damage to what it hits (player, hostage, props, bombs, protected targets,
// friendly cars) and plays the shot sound; after the frame the muzzle flash flickers and a tracer
// leaves the scene's pool. The first shot of a rifle's life alerts the soldiers within the
// mission's action range. The rifle never runs out of ammunition.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

class EnemyAI;
class EnemyAINew;
class ParticleSystem;
class Renderer;
struct RaycastHit;

class NPCAttack : public Behaviour {
    COMPONENT(NPCAttack, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    NPCAttack();
    NPCAttack(const NPCAttack&);
    ~NPCAttack() override;

    // --- Brain and muzzle
    Ref<EnemyAI>    AIComponent;     // own soldier brain, found at start (looked for first)
    Ref<EnemyAINew> AIComponentNew;  // own cover brain, when there is no EnemyAI
    Ref<Transform>  myTransform;
    Ref<Transform>  shootPointObject;  // muzzle point: origin of the rays; local position rewritten

    // --- Shot (the spawner writes the preset values before the first frame)
    float range      = 100;     // m of the shot ray
    int   burstShots = 0;       // shots per burst before the fixed extra shots; "BurstShots"
    float damage     = 10;      // one shot; "DMG"
    float damageX    = 15;      // % bonus at point blank; "DistanceDMGX"
    float fireRate   = 0.097f;  // s between shots; "FireRate"
    float accuracy   = 100;     // %; "Accuracy"
    float force      = 20;      // push on a hit rigid body
    float damageAmt  = 0;       // damage of the last hit after distance scaling

    // --- Ammunition and burst
    int   bulletsPerClip   = 50;     // copied into bulletsLeft at start
    int   bulletsLeft      = 0;      // 0 never fires; no shot lowers it
    bool  doneShooting     = true;   // no burst in progress
    int   shotsFired       = 0;      // of the current burst
    int   randShotsAmt     = 0;      // extra shots per burst; 5 from a burst's first continuation
    bool  randBurstState   = false;  // randShotsAmt was set in the current burst
    bool  shooting         = false;  // a shot less than fireRate ago
    float shootStartTime   = 0;      // game time of the last shot; -2 x fireRate at start
    float shootElapsedTime = 0;      // s since the last shot, every frame
    bool  mFlashState      = false;  // a shot's flash and tracer are still due

    // --- Effects
    Ref<ParticleSystem> hitParticles;  // impact effect, the first among the children
    Ref<Renderer>       muzzleFlash;
    std::string         firesnd;                   // clip name of the shot
    float               fireSndRandPitch = 0.86f;  // lower bound of the shot's pitch

    // --- Spread of the last shot, m
    Vector3 inAccuracy{0, 0, 0};          // x only
    float   targetWidth          = 0.7f;  // width of the target's box (else capsule); kept without
    float   inAccuracyFactor     = 0;     // half-width of the spread
    float   inAccuracyFactorRand = 0;     // the sideways offset drawn
    Vector3 targetDir{0, 0, 0};           // from the centred shoot point to the aim point
    Vector3 rayOrigin{0, 0, 0};
    float   distanceFromPlayer = 0;  // m, shoot point to aim point, after every frame

    // --- Alerts
    bool  alertOthers       = false;  // the first-shot alert was given
    float alarmTimer        = 0;      // s since this rifle first hit the player in stealth
    bool  alarmTimerStarted = false;

    void Fire();  // the message "Fire"; also each continuation of a burst
    void FireOneShot();
    void DisableShootBurst();  // the cover brain taking cover: the burst ends next frame
    int  GetBulletsLeft() const { return bulletsLeft; }

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    // Shot steps
    void  AlertOthers();
    float Spread();
    void  Hit(const RaycastHit& hit);
    void  HitPlayer(const Ref<GameObject>& hitObj, bool alarms);
    void  StealthAlarm();
    void  PlayShotSound();
    float ShotDamage() const;
    // After-frame steps
    void Flicker();
    void FlashAndTracer();
    // The brain's view
    bool    AimPoint(Vector3& out) const;  // false without a brain target
    bool    Attacking() const;
    bool    AimsAtPlayer() const;
    float   BrainShootRange() const;
    Vector3 TracerGoal() const;

    bool missingPointLogged_ = false;
};
