/*
 * Drives an armed enemy through coroutines. OnEnable decides whether it spawns, finds the player
 * and starts Patrol or StandWatch; both look for the target at intervals and, on seeing it, wait
 * in AttackPlayer until the chase ends. AttackPlayer calls Shoot and SearchPlayer, and walking
 * goes through MoveTowards, which takes its pace from speedAmt. CanSeeTarget must run before
 * targetDistance or pursueTarget is read, as it is what refreshes them.
 */
#include "enemies/AI.h"

#include <algorithm>
#include <cmath>

#include "core/GameState.h"
#include "enemies/AutoWayPoint.h"
#include "engine/anim/Animation.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "player/CameraKick.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

namespace {

// Layers 10 and 19: only colliders on these block the line of sight.
constexpr int   kSightMask       = (1 << 10) | (1 << 19);
constexpr int   kIgnoredLayer    = 9;  // a brain that hunts no player
constexpr int   kPlayerLayer     = 11;
constexpr float kHearingFactor   = 6;      // the attack range once a shot is heard
constexpr float kProneShare      = 0.75f;  // of the sneaking range against a prone player
constexpr float kLeaning         = 0.1f;   // lean input beyond which the lean object is seen
constexpr float kLookInterval    = 0.75f;  // s between looks on watch and on patrol
constexpr float kSearchTime      = 3;      // s a lost player is searched for
constexpr float kChaseDrop       = 0.25f;  // m the chased point lies below the player
constexpr float kArrivedRadius   = 0.5f;   // m: MoveTowards is there
constexpr float kTurnRadius      = 0.1f;   // m: RotateTowards stops turning
constexpr float kTurnBoost       = 10;     // RotateTowards turns this much faster
constexpr float kShotExtraSpread = 0.75f;  // s of random extra wait after a shot
constexpr float kFade            = 0.3f;   // s of the clip cross-fades
constexpr float kHitFromAbove    = -0.3f;  // a contact moving down more steeply pushes nothing

}  // namespace

AI::AI()          = default;
AI::AI(const AI&) = default;
AI::~AI()         = default;

// --- Set-up

void AI::OnEnable() {
    // The first waypoint's parent is taken as the whole path, which DestroyWaypoint later removes
    // as one object.
    if (firstWayPoint) {
        const Ref<Transform> parent = firstWayPoint->transform()->parent();
        waypointgroup               = parent ? parent->gameObject() : Ref<GameObject>();
    }
    timeout = kSearchTime;
    // A chance of 1 keeps every enemy, as the random value does not exceed 1; 0.3 keeps about
    // three in ten.
    if (Random::value() > randomSpawnChance) {
        Destroy(gameObject());
        return;
    }
    myTransform = transform();
    searchMask  = kSightMask;
    SetUpAnimation();
    FindPlayer();
    controller     = GetComponent<CharacterController>();
    attackRangeAmt = attackRange;
    CrossFade("idle");
    if (!target && targetPlayer && playerObj) target = playerObj->transform();
    if (!targetPlayer) gameObject()->layer = kIgnoredLayer;
    if (doPatrol) {
        curWayPoint = firstWayPoint;
        StartCoroutine(Patrol());
    } else {
        StartCoroutine(StandWatch());
    }
}

void AI::SetUpAnimation() {
    Ref<Animation> anims = Anims();
    if (!anims) {
        Log::Warning("AI on '{}': no clip animation (objectWithAnims); it moves without clips",
                     name());
        return;
    }
    anims->SetWrapMode(WrapMode::Loop);
    anims->GetState("shoot").wrapMode = WrapMode::Once;
    // The movement clips share layer -1 and shoot is left out of it, so the idle that Shoot asks
    // for does not fade out the shot.
    for (const char* clip : {"idle", "walk", "run"}) anims->GetState(clip).layer = -1;
    anims->GetState("walk").speed  = walkAnimSpeed;
    anims->GetState("shoot").speed = shootAnimSpeed;
    anims->GetState("run").speed   = runAnimSpeed;
}

// Goes through the main camera, whose CameraKick holds the player and the weapon object. Without
// one the fields stay as they are, and Listen tries again when it lacks the weapons.
void AI::FindPlayer() {
    Ref<GameObject> camera = GameObject::FindWithTag("MainCamera");
    Ref<CameraKick> kick   = camera ? camera->GetComponent<CameraKick>() : Ref<CameraKick>();
    if (!kick) return;
    playerObj = kick->playerObj;
    if (kick->weaponObj)
        PlayerWeaponsComponent = kick->weaponObj->GetComponentInChildren<PlayerWeapons>(true);
    if (playerObj) FPSWalker = playerObj->GetComponent<FPSRigidBodyWalker>();
}

// --- Perception

// No view cone: anything in range and in a clear line is seen. A heard shot widens the range
// from the next look.
bool AI::CanSeeTarget() {
    // Worked out afresh on each look, so a player who stands up is seen at full range again. With
    // attackRange 20 and sneakRangeMod 0.4 a crouched player is seen within 8 m and a prone one,
    // whose line comes last and wins, within 6 m.
    attackRangeAmt = attackRange;
    if (FPSWalker && FPSWalker->crouched) attackRangeAmt = attackRange * sneakRangeMod;
    if (FPSWalker && FPSWalker->prone) attackRangeAmt = attackRange * sneakRangeMod * kProneShare;
    if (!target) return false;
    targetDistance = Vec3::Distance(transform()->position(), target->position());
    Listen();
    if (targetDistance > attackRangeAmt) return false;
    // A leaning player counts as seen if the lean object is in a clear line, even when the body is
    // hidden; pursueTarget then tells AttackPlayer to chase the lean object.
    if (FPSWalker && std::abs(FPSWalker->leanAmt) > kLeaning && FPSWalker->leanObj &&
        !Physics::Linecast(Eye(), FPSWalker->leanObj->transform()->position(), searchMask)) {
        pursueTarget = true;
        return true;
    }
    pursueTarget = false;
    return !Physics::Linecast(Eye(), target->position(), searchMask);
}

void AI::Listen() {
    // heardPlayer lets the range grow only once; without it each look during a burst would
    // multiply again, 20 m to 120 m to 720 m.
    if (heardPlayer || targetDistance >= listenRange) return;
    if (!PlayerWeaponsComponent) FindPlayer();
    if (PlayerWeaponsComponent)
        WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
    if (!WeaponBehaviorComponent || !WeaponBehaviorComponent->shooting ||
        WeaponBehaviorComponent->silentShots ||
        GameState::GetInstance().currentWeapon == GameState::AllGuns::M1911S)
        return;
    heardPlayer = true;
    attackRange *= kHearingFactor;
}

Vector3 AI::Eye() const {
    return transform()->position() + transform()->up() * (eyeHeight + 1);
}

// --- Sequences

Routine AI::StandWatch() {
    while (true) {
        CrossFade("idle");
        if (!Grounded()) {
            Fall();
        } else if (LookDue() && CanSeeTarget()) {
            co_await AttackPlayer();
        }
        co_await WaitForFixedUpdate{};
    }
}

Routine AI::Patrol() {
    AutoWayPoint::EnsureGraph();
    while (true) {
        // Without a waypoint, or once it has been destroyed, the patrol hands over to StandWatch
        // and ends, so the two sequences do not run side by side.
        if (!curWayPoint) {
            StartCoroutine(StandWatch());
            co_return;
        }
        const Vector3 waypoint = curWayPoint->transform()->position();
        const bool    reached =
            Vec3::Distance(transform()->position(), waypoint) < pickNextWaypointDistance;
        // With patrolOnce the last node ends the patrol; it is not passed to PickNextWaypoint,
        // which would turn back.
        if (patrolOnce && curWayPoint->IsLastOfPath()) {
            if (reached) {
                StartCoroutine(StandWatch());
                co_return;
            }
        } else if (reached) {
            curWayPoint = PickNextWaypoint(curWayPoint);
        }
        if (!Grounded()) {
            Fall();
        } else if (target && LookDue() && CanSeeTarget()) {
            co_await AttackPlayer();
        }
        // Set again on every pass, since AttackPlayer leaves speedAmt at walkSpeed.
        speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
        if (curWayPoint) MoveTowards(curWayPoint->transform()->position());
        co_await WaitForFixedUpdate{};
    }
}

// Chases the seen player to within dontComeCloserRange and shoots when near and facing it; a lost
// player is searched for at its last seen place for a while.
Routine AI::AttackPlayer() {
    while (true) {
        if (!target) break;
        // Looks on every pass, without the LookDue interval, so the chase keeps up with the
        // player.
        if (CanSeeTarget()) {
            const Vector3 seen        = pursueTarget && FPSWalker && FPSWalker->leanObj
                                            ? FPSWalker->leanObj->transform()->position()
                                            : target->position();
            lastVisiblePlayerPosition = seen - Vec3::up * kChaseDrop;
            if (targetDistance > attackRangeAmt) break;
            speedAmt             = runSpeed;
            timeout              = kSearchTime;
            const Vector3 offset = lastVisiblePlayerPosition - transform()->position();
            if (Vec3::Magnitude(offset) > dontComeCloserRange)
                MoveTowards(lastVisiblePlayerPosition);
            else
                RotateTowards(lastVisiblePlayerPosition);
            // Height is left out of the facing test, so a player above or below can still be shot
            // at.
            const Vector3 flat(offset.x, 0, offset.z);
            if (targetDistance < shootRange &&
                Vec3::Angle(transform()->forward(), flat) < shootAngle)
                co_await Shoot();
        } else if (timeout > 0) {
            speedAmt = runSpeed;
            co_await SearchPlayer(lastVisiblePlayerPosition);
        } else {
            break;
        }
        co_await NextFrame{};
    }
    speedAmt = walkSpeed;
}

// Makes at most one step per call and does not wait itself; AttackPlayer's NextFrame sets the
// pace. The look comes before the move, so an enemy that sees the player again takes no further
// step.
Routine AI::SearchPlayer(Vector3 position) {
    if (timeout > 0 && !CanSeeTarget() && !MoveTowards(position)) timeout -= Time::deltaTime();
    co_return;
}

Routine AI::Shoot() {
    CrossFade("shoot");
    SetSpeed(0);
    co_await WaitForSeconds{delayShootTime};
    BroadcastMessage("Fire", {}, SendMessageOptions::DontRequireReceiver);
    // What is left of the clip plus a random pause. A 1 s clip with a delay of 0.35 s and
    // shotDuration 0 gives 0.65 to 1.4 s; without a clip the sum can fall below zero, so the wait
    // is held at 0.
    const float rest = ClipLength("shoot") - delayShootTime +
                       Random::Range(shotDuration, shotDuration + kShotExtraSpread);
    co_await WaitForSeconds{std::max(rest, 0.0f)};
}

// --- Moves

bool AI::MoveTowards(Vector3 position) {
    Vector3 offset = position - transform()->position();
    // Height is ignored, so a point straight above or below counts as reached.
    offset.y       = 0;
    if (Vec3::Magnitude(offset) < kArrivedRadius) {
        SetSpeed(0);
        return true;
    }
    FaceYaw(offset, rotationSpeed * Time::deltaTime());
    const Vector3 forward = transform()->forward();
    // Slows the walk while the body still turns: full speed when facing the point, half at 60
    // degrees off, none from 90 degrees on, where it turns in place.
    const float   s       = Mathf::Clamp01(Vec3::Dot(forward, Vec3::Normalize(offset)));
    if (controller) controller->SimpleMove(forward * speedAmt * s);
    SetSpeed(speedAmt * s);
    return false;
}

void AI::RotateTowards(Vector3 position) {
    SetSpeed(0);
    Vector3 offset = position - transform()->position();
    offset.y       = 0;
    if (Vec3::Magnitude(offset) < kTurnRadius) return;
    FaceYaw(offset, rotationSpeed * Time::deltaTime() * kTurnBoost);
}

// Turns the share t of the way towards the offset and keeps only the yaw, so the body stays
// upright.
void AI::FaceYaw(Vector3 offset, float t) {
    const Quaternion turned = Quat::Slerp(transform()->rotation(), Quat::LookRotation(offset), t);
    transform()->SetEulerAngles(Vector3(0, Quat::EulerAngles(turned).y, 0));
}

// Picks the clip by the slowed speed, so a runner in a turn may show walk: with walkSpeed 1 and
// runSpeed 6, a share of 0.1 gives 0.6. Exactly walkSpeed is still walk.
void AI::SetSpeed(float speed) {
    if (speed > walkSpeed)
        CrossFade("run");
    else if (speed > 0)
        CrossFade("walk");
    else
        CrossFade("idle");
}

// The path back and forth: forward to its last node, then back to node 1, and forward again.
Ref<AutoWayPoint> AI::PickNextWaypoint(const Ref<AutoWayPoint>& currentWaypoint) {
    if (!currentWaypoint) return currentWaypoint;
    const int number = currentWaypoint->waypointNumber;
    // On a path of four nodes the picks from node 1 run 2, 3, 4, 3, 2, 1, 2. The wanted number is
    // looked up among the links from the back; if none has it, the enemy keeps its current node.
    int       wanted = 0;
    if (countBackwards) {
        if (number == 1) {
            countBackwards = false;
            wanted         = 2;
        } else {
            wanted = number - 1;
        }
    } else if (currentWaypoint->IsLastOfPath()) {
        countBackwards = true;
        wanted         = number - 1;
    } else {
        wanted = number + 1;
    }
    const auto& connected = currentWaypoint->connected;
    for (auto it = connected.rbegin(); it != connected.rend(); ++it)
        if (*it && (*it)->waypointNumber == wanted) return *it;
    return currentWaypoint;
}

void AI::DestroyWaypoint() {
    if (firstWayPoint && waypointgroup) Destroy(waypointgroup);
}

// Pushes loose bodies only: kinematic ones and the player's layer are left alone. The velocity is
// replaced, not added to, and has no vertical part.
void AI::OnControllerColliderHit(const ControllerColliderHit& hit) {
    if (!hit.rigidbody || hit.rigidbody->isKinematic || !hit.gameObject ||
        hit.gameObject->layer == kPlayerLayer || hit.moveDirection.y < kHitFromAbove)
        return;
    hit.rigidbody->SetVelocity(Vector3(hit.moveDirection.x, 0, hit.moveDirection.z) * pushPower);
}

// --- Helpers

bool AI::Grounded() const {
    // An enemy without a controller counts as grounded, so it skips Fall and goes on looking for
    // its target.
    return !controller || controller->isGrounded();
}

void AI::Fall() {
    if (controller) controller->SimpleMove(-transform()->up());
}

// A true answer starts the next interval, so ask only when a look will follow. After a look at 10
// s the next is due at 10.75 s.
bool AI::LookDue() {
    if (Time::time() < lastSearchTime + kLookInterval) return false;
    lastSearchTime = Time::time();
    return true;
}

void AI::CrossFade(const std::string& clip, float fade) {
    if (Ref<Animation> anims = Anims()) anims->CrossFade(clip, fade);
}

float AI::ClipLength(const std::string& clip) {
    Ref<Animation>        anims = Anims();
    const AnimationState* state = anims ? anims->FindState(clip) : nullptr;
    return state ? state->length() : 0;
}

Ref<Animation> AI::Anims() const {
    return objectWithAnims ? objectWithAnims->GetComponent<Animation>() : Ref<Animation>();
}

// Lists what can be reached by name; the state of a running chase, such as timeout and
// heardPlayer, is left out.
REGISTER_COMPONENT(AI) {
    type.Field("waypointgroup", &AI::waypointgroup)
        .Field("weaponObj", &AI::weaponObj)
        .Field("objectWithAnims", &AI::objectWithAnims)
        .Field("randomSpawnChance", &AI::randomSpawnChance)
        .Field("runSpeed", &AI::runSpeed)
        .Field("walkSpeed", &AI::walkSpeed)
        .Field("walkAnimSpeed", &AI::walkAnimSpeed)
        .Field("runAnimSpeed", &AI::runAnimSpeed)
        .Field("pushPower", &AI::pushPower)
        .Field("rotationSpeed", &AI::rotationSpeed)
        .Field("targetPlayer", &AI::targetPlayer)
        .Field("shootRange", &AI::shootRange)
        .Field("attackRange", &AI::attackRange)
        .Field("listenRange", &AI::listenRange)
        .Field("shotDuration", &AI::shotDuration)
        .Field("shootAnimSpeed", &AI::shootAnimSpeed)
        .Field("sneakRangeMod", &AI::sneakRangeMod)
        .Field("shootAngle", &AI::shootAngle)
        .Field("dontComeCloserRange", &AI::dontComeCloserRange)
        .Field("delayShootTime", &AI::delayShootTime)
        .Field("eyeHeight", &AI::eyeHeight)
        .Field("pickNextWaypointDistance", &AI::pickNextWaypointDistance)
        .Field("target", &AI::target)
        .Field("doPatrol", &AI::doPatrol)
        .Field("patrolOnce", &AI::patrolOnce)
        .Field("walkOnPatrol", &AI::walkOnPatrol)
        .Field("firstWayPoint", &AI::firstWayPoint)
        .Field("countBackwards", &AI::countBackwards)
        .Method("Patrol", &AI::Patrol)
        .Method("StandWatch", &AI::StandWatch)
        .Method("AttackPlayer", &AI::AttackPlayer)
        .Method("Shoot", &AI::Shoot)
        .Method("SetSpeed", &AI::SetSpeed)
        .Method("DestroyWaypoint", &AI::DestroyWaypoint);
}
