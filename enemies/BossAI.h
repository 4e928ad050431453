#pragma once
// The brain of the terrorist leader of mission 10. It never fights: from the start it walks a
// numbered waypoint path on the navigation mesh, runs while the player is near or for 5 s after
// each hit, and when it reaches the last waypoint of its path the mission is lost at once. Its hit
// points and death are its CharacterDamage's, which calls EnableFlee on every hit that leaves it
// alive. In every other mission the boss switches itself off as it wakes. Its navigation agent
// moves it through its character controller.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/LayerMask.h"

class Animator;
class AutoWayPoint;
class CharacterController;
class FPSRigidBodyWalker;
class NavMeshAgent;

class BossAI : public Behaviour {
    COMPONENT(BossAI, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    BossAI();
    BossAI(const BossAI&);
    ~BossAI() override;

    enum class EnemyState : int { Idle = 0, Patrol = 1, Attack = 2, LookAround = 3, Shoot = 4 };

    // --- The path and the player
    Ref<GameObject>          waypointgroup;  // parent of firstWayPoint, set at start
    Ref<CharacterController> controller;     // grounding: it falls while not grounded
    Ref<GameObject>          playerObj;      // CameraKick.playerObj of the main camera
    Ref<FPSRigidBodyWalker>  FPSWalker;      // looked up at start; not used further
    Ref<Transform>           target;         // the player unless set

    // --- Pace
    float runSpeed      = 6;                    // m/s of the agent when running
    float walkSpeed     = 1;                    // m/s when walking
    float walkAnimSpeed = 1, runAnimSpeed = 1;  // not read
    float speedAmt                 = 1;         // m/s last given to the agent
    float pushPower                = 5;         // not read
    float rotationSpeed            = 5;         // turn rate of MoveTowards
    float runDistance              = 25;        // m: a nearer player makes it run
    float pickNextWaypointDistance = 2;         // m at which a waypoint counts as reached

    // --- Patrol
    bool              doPatrol     = true;   // not read
    bool              patrolOnce   = false;  // at the last waypoint stop quietly, no escape
    bool              walkOnPatrol = true;   // walking (false: running)
    Ref<AutoWayPoint> curWayPoint;
    Ref<AutoWayPoint> firstWayPoint;                 // set on the object
    LayerMask         searchMask           = 0;      // 10 and 19 at start; CanSeeTarget only
    bool              countBackwards       = false;  // nothing sets it
    bool              nextWaypointIsHigher = false;  // not read
    Ref<Transform>    shootPointObject;              // eye of CanSeeTarget

    // --- State
    EnemyState        enemyState = EnemyState::Idle;
    Ref<NavMeshAgent> agent;            // cleared when this component is disabled
    NavMeshPath       path;             // made at start; not used further
    Ref<Animator>     objectWithAnims;  // "state": -1 idle, 1 or 2 walk, 4 run; own unless set
    float             fleeSec = 0;      // s of forced running left

    void              StartPatrol();
    Ref<AutoWayPoint> PickNextWaypoint(const Ref<AutoWayPoint>& currentWaypoint);
    void              EnableFlee();  // a hit that leaves it alive: run for 5 s
    // Unused moves and checks.
    bool MoveTowards(Vector3 position);  // true within 0.5 m
    bool CanSeeTarget();
    void SetSpeed(float speed);  // does nothing
    void DestroyWaypoint();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    void PatrolStep();
    void Pace();
    void Fall();
    void Escape();
    void SetAnimState(int value);
    void SetRandomWalk();
};
