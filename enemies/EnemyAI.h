#pragma once
// The brain of the ordinary enemy soldier: the normal soldier (patrols or stands watch, chases on
// the navigation mesh, shoots bursts, may throw grenades), the static soldier (never moves, attacks
// only within its shooting range), the stealth soldier (a narrow field of view) and the suicide
// bomber (runs at its target and blows itself up), chosen by the preset the spawner writes before
// the component starts. It perceives its target by sight, by hearing the player's unsilenced gun
// and by grenades lying close by; it shoots by sending "Fire" to its own object (NPCAttack) and is
// hit and killed through CharacterDamage, which calls back into it.
//
// The brain is a set of timed sequences, one per behaviour (stand watch, patrol, look around,
// attack, shoot, suicide run), which start and wait for each other; several can run side by side.
// Its agent moves it whenever it has a path and a speed, so the sequences hold it still by giving
// the agent speed 0 and acceleration 60; patrols walk by the character controller's own moves.
// Split by concern: EnemyAI.cpp (set-up, frame step, perception, moves), _Patrol (stand watch,
// patrol, look around, waypoints), _Attack (attack, shoot, suicide run), _Kill (the kill
// statistics), _Roster (the enabled soldiers).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/MathTypes.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/LayerMask.h"

class Animator;
class AutoWayPoint;
class CharacterController;
class CharacterDamage;
class FPSPlayer;
class GameObject;
class GrenadeThrow;
class NavMeshAgent;
class NPCAttack;
class PlayerWeapons;
class WeaponBehavior;
struct ControllerColliderHit;

class EnemyAI : public Behaviour {
    COMPONENT(EnemyAI, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    EnemyAI();
    EnemyAI(const EnemyAI&);
    ~EnemyAI() override;

    enum class EnemyState : int {
        Idle          = 0,
        Attack        = 1,
        LookAround    = 2,
        Shoot         = 3,  // never entered
        Patrol        = 4,
        SuicideAttack = 5,
    };

    // Grenade settings; the cover brain keeps the same record.
    struct GrenadeConfig {
        bool  grenadeEnabled          = false;
        float throwTime               = 8;   // s of bursts between two throws
        float throwDistanceActivate   = 30;  // m: a throw needs the target nearer
        float throwDistanceDeActivate = 15;  // m: and farther than this
        float damageRadius            = 6;   // m of the blast, also its damage multiplier
        float DMG                     = 1;   // stored, not read

        // The six values in the order of the fields.
        void        SetGrenadeConfig(bool enabled, float throwT, float throwDActivate,
                                     float throwDDeActivate, float damageR, float dMG);
        static void DescribeFields(RecordBuilder<GrenadeConfig>& r);
    };

    // --- Target and the player
    Ref<Transform>      target;                   // perceived and attacked
    std::string         targetTag    = "Player";  // "Player", "Hostage" or "Target1"
    bool                targetPlayer = true;      // no target at start: the player
    Ref<GameObject>     playerObj;                // CameraKick.playerObj of the main camera
    Ref<PlayerWeapons>  PlayerWeaponsComponent;   // under CameraKick.weaponObj
    Ref<WeaponBehavior> WeaponBehaviorComponent;  // the gun in hand, at the last hearing check

    // --- Own components
    Ref<CharacterController> controller;  // patrol walking, gravity
    Ref<NavMeshAgent>        agent;       // chasing; cleared when this component is disabled
    NavMeshPath              path, updatePath;
    Ref<Animator>            objectWithAnims;  // body animator; own animator unless set

    // --- Movement
    float randomSpawnChance        = 1;      // chance of staying in the scene at start
    float walkSpeed                = 1;      // m/s on patrol; above it the run pose shows
    float runSpeed                 = 6;      // m/s chasing (agent speed)
    float speedAmt                 = 1;      // m/s of walking moves now
    float rotationSpeed            = 5;      // turn rate factor
    float pushPower                = 5;      // m/s given to loose bodies walked into
    float shootAngle               = 3;      // degrees of yaw error a burst may start at
    float delayShootTime           = 0.35f;  // s from aiming to the burst
    float pickNextWaypointDistance = 2;      // m at which a waypoint counts as reached

    // --- Ranges
    float attackRange         = 30;  // m within which the target can be seen
    float attackRangeAmt      = 30;  // m, the attack range of the current sight check
    int   minAttackRange      = 0;   // m, clamp bounds of attackRange, set at start
    int   maxAttackRange      = 0;
    float listenRange         = 30;      // m within which the player's shots are heard
    float shootRange          = 15;      // m within which it shoots; a bomber's blast distance
    float dontComeCloserRange = 5;       // m the chase stops at; a bomber's run starts within
    float deathRange          = 15;      // m within which hits and deaths of others alert it
    float viewAngle           = 360;     // degrees of field of view
    float targetAngle         = 360;     // degrees, of the last sight check
    float targetDistance      = 0;       // m, of the last sight check
    float shootDurationMin    = 0.097f;  // s, bounds of a burst's length
    float shootDurationMax    = 0.097f;

    // --- Perception
    bool      heardPlayer    = false;  // once per life
    float     timeout        = 3;      // s of chase left for an unseen target (suicide runs only)
    float     lastSearchTime = 0;      // game time of the last throttled sight check
    Vector3   lastVisiblePlayerPosition{0, 0, 0};  // where the chase goes
    Vector3   lastValidPostion{0, 0, 0};           // last target position reachable in full
    LayerMask searchMask = 0;                      // layers that block sight; 10 and 19 at start

    // --- Patrol
    bool              doPatrol     = true;   // patrol from firstWayPoint instead of standing watch
    bool              walkOnPatrol = true;   // at walkSpeed, else at runSpeed
    bool              patrolOnce   = false;  // stop at the end of the route
    Ref<AutoWayPoint> firstWayPoint, curWayPoint;
    Ref<GameObject>   waypointgroup;           // parent of firstWayPoint, found at start
    bool              countBackwards = false;  // walking the route backwards
    int               patrolCount    = 0;      // patrols started; an older one ends when it changes

    // --- Kind (spawner presets)
    bool  isStaticEnemy      = false;
    bool  isStealthMode      = false;
    bool  isSuicideBomber    = false;
    float suicideTimer       = 3;  // s a bomber may run before it detonates
    float suicideTimeCounter = 0;  // s left of the current run

    // --- Grenades
    GrenadeConfig     grenadeConfig;
    Ref<GrenadeThrow> grenadeThrowScript;   // own launcher, found at start
    float             lastGrenadeTime = 0;  // s of bursts towards the next grenade

    // --- State, hits and the kill
    EnemyState      enemyState       = EnemyState::Idle;
    bool            inShoot          = false;  // a burst is in progress
    int             hitHeadShotCount = 0, hitBodyShotCount = 0;
    float           timeTakenToKillFromFirstHit = 0;      // s
    bool            dead                        = false;  // the kill has been counted
    std::string     enemyDifficulty;                      // preset name, not read here
    Ref<GameObject> enemyMarker;                          // shown over the soldier in some missions

    // --- Alerts and presets
    // Attack at once, unless in a suicide run; running sequences are not stopped.
    void GoToAttack();
    // Look around, unless attacking or in a suicide run.
    void LookingAround();
    // Targets an object with the tag; nothing when none has it.
    void SetTarget(const std::string& tag, bool enableAttack);
    // Removes the patrol's waypoint group (the soldier's death).
    void DestroyWaypoint();
    void StateNone();
    // The kill statistics, once per soldier; called by the killing hit.
    void DieStats();
    // The enabled soldiers on active objects, in the order they were enabled; what the alerts
    // scan. A copy: alerting may start sequences.
    static std::vector<Ref<EnemyAI>> Roster();

    // --- Perception
    bool CanSeeTarget();
    bool GrenadeDetected();

    // --- Moves
    void              RotateTowards(Vector3 position);
    bool              MoveTowards(Vector3 position);  // true when there
    void              SetSpeed(float speed);
    Ref<AutoWayPoint> PickNextWaypoint(const Ref<AutoWayPoint>& current);

    // --- Sequences
    Routine StandWatch();
    Routine Patrol();
    Routine LookAround();
    Routine AttackPlayer();
    Routine Shoot();
    Routine SuicideAttack();
    Routine SearchPlayer(Vector3 position);

  protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override;

  private:
    // Set-up and frame steps
    void FindPlayer();
    void LeaveRoster();
    void DecayAttackRange();
    void TrackReachability();
    void WarnOfBomber();

    // Perception helpers
    void    Listen();
    Vector3 ShootPoint();
    bool    TargetPosition(Vector3& out) const;
    // The player's health when the target is the player and has one; none otherwise.
    Ref<FPSPlayer> TargetHealth() const;
    bool           TargetPlayerDead() const;
    bool           MissionFailed() const;

    // Chase helpers
    void ReachabilityFix();
    void SetChasePoint(Vector3 point);
    void LowerChasePoint();
    void ChaseDestinationUpdate();
    void RunToLastVisiblePosition();
    void HoldAgent();
    void StopAndStandWatch(int animState);
    void FaceYaw(Vector3 offset, float t);

    // Own components, found when first needed
    Ref<CharacterDamage> Damage();
    Ref<NPCAttack>       Weapon();
    bool                 Alive();

    // Animator "state"
    void SetAnimState(int value);
    int  AnimState() const;
    void SetRandomWalk();

    Ref<CharacterDamage> damage_;
    Ref<NPCAttack>       weapon_;
    float                chaseFloor_ = -0.25f;  // m, lastVisiblePlayerPosition sinks no lower
};
