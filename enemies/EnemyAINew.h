#pragma once
// The brain of the soldiers that fight from cover: the "Cover" presets and the bazooka soldiers.
// A per-frame state machine: every frame one logic step of the current state runs. On sighting
// its target it asks the scene's CoverPointsManager for a free cover between itself and the
// target, runs there, hides for coverTime and leans out for a volley of bursts, then hides again;
// without a usable cover it chases and shoots from the open. Rifle soldiers shoot by sending
// "Fire" to their object (NPCAttack) and may throw grenades; bazooka soldiers fire rockets through
// BazookaFire. It moves only by its navigation agent; CharacterDamage hits and kills it.
// Split by concern: EnemyAINew.cpp (set-up, frame step, perception, moves, targets),
// EnemyAINew_States.cpp (state entries and the logic of each state, the cover request, bursts),
// EnemyAINew_Kill.cpp (the kill statistics).

#include <string>
#include <vector>

#include "enemies/EnemyAI.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/LayerMask.h"

class Animator;
class BazookaFire;
class CarDamage;
class CoverParent;
class FPSPlayer;
class GrenadeThrow;
class NavMeshAgent;
class NPCAttack;
class PlayerWeapons;
class TargetScript;
class WeaponBehavior;

class EnemyAINew : public Behaviour {
    COMPONENT(EnemyAINew, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    EnemyAINew();
    EnemyAINew(const EnemyAINew&);
    ~EnemyAINew() override;

    enum class EnemyState : int {
        Idle       = 0,
        Attack     = 1,
        CoverMove  = 2,
        Cover      = 3,
        Shoot      = 4,
        CoverShoot = 5,
    };

    // --- Kind and target (the spawner writes the preset values before the first frame)
    bool                bazookaEnemy = false;     // fires rockets (set on the template)
    Ref<Transform>      target;                   // what it attacks; found at start
    std::string         targetTag    = "Player";  // "Player" or "Target1"
    bool                targetPlayer = true;      // no target at start: the player
    Vector3             aimTarget{0, 0, 0};       // the target, or 0.5 m above it (sight test)
    Ref<TargetScript>   targetScript;             // a "Target1" protected object
    Ref<CarDamage>      carDamageScript;          // a "Target1" friendly car
    Ref<GameObject>     playerObj;                // CameraKick.playerObj of the main camera
    Ref<PlayerWeapons>  PlayerWeaponsComponent;   // under CameraKick.weaponObj
    Ref<WeaponBehavior> WeaponBehaviorComponent;  // the gun in hand, at the last hearing test

    // --- Own components
    Ref<NavMeshAgent> agent;  // all movement; cleared when this component is disabled
    NavMeshPath       path, updatePath;
    Ref<Animator>     objectWithAnims;  // body animator; own animator unless set

    // --- Movement and ranges
    float runSpeed            = 6;    // m/s running; "Speed"
    float rotationSpeed       = 5;    // turn rate factor
    float attackRange         = 30;   // m of sight; "ActivateRange"; not clamped
    float listenRange         = 30;   // m within which the player's shots are heard
    float shootRange          = 15;   // m of shooting and of the cover search; "ShootRange"
    float dontComeCloserRange = 5;    // m, stopping distance in sight; grenade radius
    float deathRange          = 15;   // m; "DeathAlertRadius"; not read
    float viewAngle           = 360;  // degrees of field of view
    float shootAngle          = 3;    // degrees of yaw error a burst may start at
    float targetAngle         = 360;  // degrees, of the last sight test
    float targetDistance      = 0;    // m, of the last sight test

    // --- Bursts and volleys
    float shootDurationMin = 0.8f;  // s, bounds of a burst's length
    float shootDurationMax = 1.7f;
    int   minBurstsInCover = 1;  // bursts of a volley from cover: [min, max)
    int   maxBurstsInCover = 3;

    // --- Cover
    float            coverTime          = 2;     // s hidden before a volley; "stayInCover"
    float            minCoverPercentage = 25;    // % of shootRange within which it seeks no cover
    bool             canTakeCover       = true;  // may use cover points
    Ref<CoverParent> coverPoint;                 // the cover it holds
    Vector3          coverPosition{0, 0, 0};     // the point of that cover it occupies
    float            coverCount = 0;             // s spent hidden

    // --- Shooting clock
    float delayShootTime = 0.2f;   // s from entering a shooting state to the burst
    float delay          = 0;      // s since the last burst ended (or the state began)
    float wait           = 0;      // s into the current burst
    bool  inShoot        = false;  // a burst is in progress

    // --- Perception
    float     lastSearchTime = 0;                  // game time of the last throttled sight test
    Vector3   lastVisiblePlayerPosition{0, 0, 0};  // where the chase goes
    Vector3   lastValidPostion{0, 0, 0};           // last target position reachable in full
    LayerMask searchMask;                          // sight blockers: layers 10 and 19 at start

    // --- Grenades and the launcher
    EnemyAI::GrenadeConfig grenadeConfig;
    Ref<GrenadeThrow>      grenadeThrowScript;   // own launcher, found at start
    float                  lastGrenadeTime = 0;  // s of bursts towards the next grenade
    Ref<GameObject>        bazookaTip;           // the rocket shown on the launcher between shots

    // --- State, hits and the kill
    EnemyState      enemyState       = EnemyState::Idle;
    int             hitHeadShotCount = 0, hitBodyShotCount = 0;
    float           timeTakenToKillFromFirstHit = 0;      // s
    bool            dead                        = false;  // the kill was scored; the brain stops
    Ref<GameObject> enemyMarker;                          // shown over it in some missions

    // --- State entries
    void GoToIdle();
    void GoToAttack();  // also the first-shot alert, hits and alarms
    void GoToCoverMove();
    void GoToCover();
    void GoToShoot();
    void GoToCoverShoot();

    // --- Logic, one step per frame in its state
    void IdleLogic();
    void AttackLogic();
    void CoverMoveLogic();
    void CoverLogic();
    void ShootLogic();
    void CoverShootLogic();

    // --- Perception and moves
    // From the cover point when lowerPos, else from the shoot point. Hearing multiplies
    // attackRange by 6 on every test made while the player fires within listenRange.
    bool CanSeeTarget(bool lowerPos);
    bool GrenadeDetected();
    void RotateTowards(Vector3 position);

    // Targets an object with the tag; nothing when none has it.
    void SetTarget(const std::string& tag, bool enableAttack);
    // The kill statistics, the release of its cover and mission 31's count (EnemyAINew_Kill.cpp).
    void DieStats();
    // The enabled cover brains on active objects, in the order they were enabled; what the
    // first-shot alert scans. A copy: alerting may start sequences.
    static std::vector<Ref<EnemyAINew>> Roster();

  protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Set-up and frame steps (EnemyAINew.cpp)
    void FindPlayer();
    void TrackReachability();
    void HoldIfMissionFailed();
    void RunLogic();
    void Listen();

    // Target helpers
    bool           TargetPosition(Vector3& out) const;
    Vector3        TargetPos() const;  // own position without a target
    Ref<FPSPlayer> TargetHealth() const;
    bool           TargetPlayerDead() const;
    bool           TargetGone() const;
    bool           MissionFailed() const;
    float          DistanceToTarget() const;
    float          CoverSeekRange() const;  // m within which it seeks no cover
    Vector3        ShootPoint();

    // Moves
    void Stop();
    void SetChasePoint(Vector3 point);
    void LowerChasePoint();

    // Cover and bursts (EnemyAINew_States.cpp)
    bool TakeCover();
    void LeaveCover();
    bool CoverLost();
    void Fire(bool volley);
    void StartBurst(float reach, float length, bool volley);
    void EndBurst();
    void ThrowGrenadeRule(float reach, float length);
    void AimPose(float reach);
    void LightDamageRing();

    // Own components, found when first needed
    Ref<NPCAttack>   Weapon();
    Ref<BazookaFire> Launcher();
    void             SetAnimState(int value);
    int              AnimState() const;

    Ref<NPCAttack>   weapon_;
    Ref<BazookaFire> launcher_;
    Ref<CoverParent> uselessCover_;  // abandoned on arrival; not taken again until another is
    float            chaseFloor_ = -0.25f;  // m, lastVisiblePlayerPosition sinks no lower
};
