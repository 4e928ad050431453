#pragma once
// The older soldier brain: patrols a waypoint path back and forth or stands watch, sees the player
// within its attack range (shorter while the player crouches or lies prone), hears an unsilenced
// shot once, chases and shoots by sending "Fire" to its own object and children, with clip
// animations ("idle", "walk", "run", "shoot"). Nothing in the game creates or calls it; it runs
// only where a level object carries it. Moves go through its character controller.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/LayerMask.h"

class Animation;
class AutoWayPoint;
class CharacterController;
class FPSRigidBodyWalker;
class PlayerWeapons;
class WeaponBehavior;
struct ControllerColliderHit;

class AI : public Behaviour {
    COMPONENT(AI, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    AI();
    AI(const AI&);
    ~AI() override;

    // --- The player and own parts
    Ref<GameObject>          waypointgroup;  // parent of firstWayPoint
    Ref<GameObject>          playerObj;      // CameraKick.playerObj of the main camera
    Ref<GameObject>          weaponObj;      // not read
    Ref<FPSRigidBodyWalker>  FPSWalker;
    Ref<PlayerWeapons>       PlayerWeaponsComponent;   // below CameraKick.weaponObj
    Ref<WeaponBehavior>      WeaponBehaviorComponent;  // the gun in hand at the last check
    Ref<CharacterController> controller;
    Ref<Transform>           objectWithAnims;  // holds the clip animation

    // --- Moves
    float randomSpawnChance = 1;  // chance of staying in the scene when enabled
    float runSpeed          = 6;  // m/s
    float walkSpeed         = 1;  // m/s
    float walkAnimSpeed = 1, runAnimSpeed = 1;
    float speedAmt      = 1;  // m/s of the moves now
    float pushPower     = 5;  // m/s given to loose bodies walked into
    float rotationSpeed = 5;  // turn rate factor

    // --- Attack
    bool  targetPlayer             = true;  // no target set: the player; false moves it to layer 9
    float shootRange               = 15;    // m
    float attackRange              = 30;    // m of sight; x 6 once a shot is heard
    float listenRange              = 30;    // m within which a shot is heard
    float shotDuration             = 0;     // s, least extra wait after a shot
    float shootAnimSpeed           = 1;
    float attackRangeAmt           = 30;     // m, of the current sight check
    float sneakRangeMod            = 0.4f;   // share of the range against a crouching player
    float shootAngle               = 3;      // degrees of facing error a shot may start at
    float dontComeCloserRange      = 5;      // m
    float delayShootTime           = 0.35f;  // s from aiming to "Fire"
    float eyeHeight                = 0.4f;   // m above the object's position, plus 1
    float pickNextWaypointDistance = 2;      // m

    // --- Perception
    Ref<Transform> target;
    float          lastSearchTime = 0;      // game time of the last look
    float          targetDistance = 0;      // m, of the last sight check
    bool           pursueTarget   = false;  // the lean object was seen, not the player
    Vector3        lastVisiblePlayerPosition{0, 0, 0};
    float          timeout     = 3;      // s of search left
    bool           heardPlayer = false;  // once
    Ref<Transform> myTransform;

    // --- Patrol
    bool              doPatrol     = true;
    bool              patrolOnce   = false;
    bool              walkOnPatrol = true;
    Ref<AutoWayPoint> curWayPoint, firstWayPoint;
    LayerMask         searchMask     = 0;      // 10 and 19 once enabled
    bool              countBackwards = false;  // walking the path backwards

    // --- Sequences and moves
    Routine           Patrol();
    Routine           StandWatch();
    Routine           AttackPlayer();
    Routine           Shoot();
    Routine           SearchPlayer(Vector3 position);  // one step
    bool              CanSeeTarget();
    void              RotateTowards(Vector3 position);
    bool              MoveTowards(Vector3 position);  // true when there
    void              SetSpeed(float speed);
    Ref<AutoWayPoint> PickNextWaypoint(const Ref<AutoWayPoint>& currentWaypoint);
    void              DestroyWaypoint();

  protected:
    void OnEnable() override;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override;

  private:
    void           SetUpAnimation();
    void           FindPlayer();
    void           Listen();
    bool           Grounded() const;
    void           Fall();
    bool           LookDue();  // 0.75 s since the last look; the look is then recorded
    void           FaceYaw(Vector3 offset, float t);
    void           CrossFade(const std::string& clip, float fade = 0.3f);
    float          ClipLength(const std::string& clip);
    Vector3        Eye() const;
    Ref<Animation> Anims() const;
};
