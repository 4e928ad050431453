// EnemyAI: the calm sequences. Stand watch and patrol test for the target (sight every 0.75 s, or
// every physics step for a static soldier within its shooting range) and for grenades nearby;
// look-around turns to the target after an alert and then attacks, patrols or stands watch.

#include "enemies/AutoWayPoint.h"
#include "enemies/EnemyAI.h"
#include "engine/base/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "player/FPSPlayer.h"

namespace {

constexpr float kSearchInterval = 0.75f;  // s between two sight checks of a calm soldier
constexpr float kWaypointPause  = 1;      // s at each waypoint reached
constexpr float kLookDelay      = 0.25f;  // s from the alert to turning round
constexpr float kLookTime       = 1.75f;  // s of looking around
constexpr float kLookRangeGain  = 1.75f;  // attackRange x1.75 while looking around

}  // namespace

// --- Stand watch: one pass per physics step while Idle.

Routine EnemyAI::StandWatch() {
    while (enemyState == EnemyState::Idle) {
        if (agent && MissionFailed()) HoldAgent();
        Vector3     goal;
        const bool  hasTarget = TargetPosition(goal);
        const float distance =
            hasTarget ? Vec3::Distance(transform()->position(), goal) : Mathf::Infinity;
        // A static soldier's target other than the player has no health to read: it counts as
        // standing, so the soldier goes on watching by range and sight.
        Ref<FPSPlayer> health       = TargetHealth();
        const bool     targetStands = !health || health->hitPoints > 1;

        if (controller && !controller->isGrounded()) {
            controller->SimpleMove(-transform()->up());
        } else if (isStaticEnemy && targetStands) {
            if (distance < shootRange && CanSeeTarget()) {
                ReachabilityFix();
                enemyState = EnemyState::Attack;
                co_await AttackPlayer();
            }
        } else if (Time::time() > lastSearchTime + kSearchInterval) {
            lastSearchTime = Time::time();
            if (CanSeeTarget() || GrenadeDetected()) {
                ReachabilityFix();
                enemyState = EnemyState::Attack;
                co_await AttackPlayer();
            }
        }
        co_await WaitForFixedUpdate{};
    }
}

// --- Patrol: one pass per physics step while this is the newest patrol and the state is Patrol.
// A waypoint that is gone (its group removed with a dead soldier) counts as none.

Routine EnemyAI::Patrol() {
    const int mine = ++patrolCount;
    AutoWayPoint::EnsureGraph();
    if (!curWayPoint) {
        enemyState = EnemyState::Idle;
        StartCoroutine(StandWatch());
        SetAnimState(-1);
        co_return;
    }
    while (enemyState == EnemyState::Patrol && patrolCount == mine) {
        if (!curWayPoint) {
            enemyState = EnemyState::Idle;
            StartCoroutine(StandWatch());
            SetAnimState(-1);
            co_return;
        }
        const Vector3 waypoint = curWayPoint->transform()->position();
        const bool    reached =
            Vec3::Distance(transform()->position(), waypoint) < pickNextWaypointDistance;
        if (patrolOnce && curWayPoint->IsLastOfPath()) {
            if (reached) {
                enemyState = EnemyState::Idle;
                SetAnimState(-1);
                StartCoroutine(StandWatch());
                co_return;
            }
        } else if (reached) {
            curWayPoint = PickNextWaypoint(curWayPoint);
            SetAnimState(-1);
            co_await WaitForSeconds{kWaypointPause};
            SetRandomWalk();
        }

        if (controller && !controller->isGrounded()) {
            controller->SimpleMove(-transform()->up());
        } else if (target && Time::time() > lastSearchTime + kSearchInterval) {
            lastSearchTime = Time::time();
            if (CanSeeTarget() || GrenadeDetected()) {
                ReachabilityFix();
                enemyState = EnemyState::Attack;
                co_await AttackPlayer();
            }
        }

        speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
        MoveTowards(waypoint);
        co_await WaitForFixedUpdate{};
    }
}

// The route runs 1, 2, ..., N, N-1, ..., 1, 2, ...: the connected nodes are scanned from the last
// for the neighbour in the walking direction; the current node when none matches.
Ref<AutoWayPoint> EnemyAI::PickNextWaypoint(const Ref<AutoWayPoint>& current) {
    if (!current) return current;
    AutoWayPoint::EnsureGraph();
    const int number = current->waypointNumber;
    const int count  = static_cast<int>(current->connected.size());
    for (size_t i = current->connected.size(); i-- > 0;) {
        const Ref<AutoWayPoint>& node = current->connected[i];
        if (!node) continue;
        if (countBackwards) {
            if (number == 1) {
                if (node->waypointNumber == 2) {
                    countBackwards = false;
                    return node;
                }
            } else if (node->waypointNumber == number - 1) {
                return node;
            }
        } else if (number == count) {
            if (node->waypointNumber == number - 1) {
                countBackwards = true;
                return node;
            }
        } else if (node->waypointNumber == number + 1) {
            return node;
        }
    }
    return current;
}

// --- Look around after an alert.

Routine EnemyAI::LookAround() {
    if (enemyState == EnemyState::Attack) co_return;
    if (isSuicideBomber && CanSeeTarget()) {
        ReachabilityFix();
        enemyState = EnemyState::Attack;
        StartCoroutine(AttackPlayer());
        co_return;
    }
    co_await WaitForSeconds{kLookDelay};
    if (enemyState == EnemyState::Attack) co_return;

    enemyState = EnemyState::LookAround;
    Vector3 goal;
    if (TargetPosition(goal)) RotateTowards(goal);
    SetAnimState(6);
    attackRange *= kLookRangeGain;
    co_await WaitForSeconds{kLookTime};

    if (CanSeeTarget() && !isStaticEnemy) {
        ReachabilityFix();
        if (TargetPosition(goal) && Vec3::Distance(transform()->position(), goal) < shootRange) {
            enemyState = EnemyState::Attack;
            co_await AttackPlayer();
            co_return;
        }
    } else if (doPatrol && !isStaticEnemy) {
        SetRandomWalk();
        enemyState = EnemyState::Patrol;
        StartCoroutine(Patrol());
        co_return;
    }
    enemyState = EnemyState::Idle;
    StartCoroutine(StandWatch());
    SetAnimState(-1);
}
