// EnemyAI: the fighting sequences. The attack chases the target on the navigation mesh and starts
// bursts within the shooting range; the burst aims, fires through NPCAttack and may throw a
// grenade; the bomber's suicide run closes in and blows itself up.

#include <algorithm>
#include <cmath>

#include "core/GameState.h"
#include "enemies/CharacterDamage.h"
#include "enemies/EnemyAI.h"
#include "enemies/NPCAttack.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "hud/CanvasBloodEffects.h"
#include "hud/GUIManagerInGame.h"
#include "player/GrenadeThrow.h"

namespace {

constexpr float kChaseAcceleration = 8;          // m/s^2 while running at the target
constexpr float kHoldAcceleration  = 60;         // m/s^2 of the brake that holds a soldier still
constexpr float kAimLowering       = 0.25f;      // m the chase point sits below the target
constexpr float kDegreesPerRadian  = 57.32484f;  // 180 / 3.14, as the aiming poses were tuned
constexpr float kSelfBlast         = 999;        // a bomber's damage to itself

}  // namespace

// --- Chase helpers

void EnemyAI::HoldAgent() {
    if (!agent) return;
    agent->speed        = 0;
    agent->acceleration = kHoldAcceleration;
}

// Before an attack: a target out of full reach sends the chase to where it last was reachable.
void EnemyAI::ReachabilityFix() {
    Vector3 goal;
    if (!agent || !TargetPosition(goal)) return;
    if (agent->CalculatePath(goal, updatePath) &&
        updatePath.status != NavMeshPathStatus::PathComplete)
        SetChasePoint(lastValidPostion);
}

void EnemyAI::SetChasePoint(Vector3 point) {
    lastVisiblePlayerPosition = point;
    chaseFloor_               = point.y - kAimLowering;
}

// The chase point sits a little below the point it was taken from. While the target is out of
// reach the point is kept from pass to pass, and lowering it on every pass would sink it off the
// navigation mesh within a second, ending the chase short of where the target was reachable; so
// it is lowered once per point taken.
void EnemyAI::LowerChasePoint() {
    lastVisiblePlayerPosition.y = std::max(lastVisiblePlayerPosition.y - kAimLowering, chaseFloor_);
}

void EnemyAI::ChaseDestinationUpdate() {
    Vector3 goal;
    if (!TargetPosition(goal)) return;
    if (agent && !isStaticEnemy && agent->CalculatePath(goal, path)) {
        agent->SetPath(path);
        if (agent->pathStatus() == NavMeshPathStatus::PathComplete)
            SetChasePoint(goal);
        else if (agent->CalculatePath(lastVisiblePlayerPosition, path))
            agent->SetPath(path);
        return;
    }
    SetChasePoint(goal);
}

void EnemyAI::RunToLastVisiblePosition() {
    if (!agent) return;
    agent->SetDestination(lastVisiblePlayerPosition);
    agent->speed        = runSpeed;
    agent->acceleration = kChaseAcceleration;
    SetSpeed(runSpeed);
}

// The target is lost for good (a used-up chase, a dead player): the soldier stops and stands watch.
void EnemyAI::StopAndStandWatch(int animState) {
    if (agent) {
        agent->acceleration = kHoldAcceleration;
        agent->speed        = 0;
    }
    enemyState = EnemyState::Idle;
    SetAnimState(animState);
    StartCoroutine(StandWatch());
    speedAmt = walkSpeed;
}

// --- Attack: one pass per frame until the soldier dies or loses the target for good.

Routine EnemyAI::AttackPlayer() {
    while (true) {
        if (!Alive()) co_return;
        if (MissionFailed()) {
            enemyState = EnemyState::Idle;
            SetAnimState(-1);
            co_await StandWatch();
        }

        if (!CanSeeTarget()) {
            if (isStaticEnemy && !isStealthMode) {
                enemyState = EnemyState::Idle;
                SetAnimState(-1);
                co_await StandWatch();
                co_await NextFrame{};
            } else if (timeout > 0) {
                ChaseDestinationUpdate();
                RunToLastVisiblePosition();
                co_await NextFrame{};
                co_await NextFrame{};
            } else {
                StopAndStandWatch(0);
                co_return;
            }
            continue;
        }
        if (TargetPlayerDead()) {
            StopAndStandWatch(-1);
            co_return;
        }

        Vector3 goal;
        TargetPosition(goal);
        ChaseDestinationUpdate();
        LowerChasePoint();
        const float distance = Vec3::Distance(transform()->position(), goal);
        enemyState           = EnemyState::Attack;
        speedAmt             = runSpeed;
        timeout              = 3;

        if (isStaticEnemy) {
            RotateTowards(goal);
            if (distance > shootRange) {
                enemyState = EnemyState::Idle;
                SetAnimState(-1);
                co_await StandWatch();
            }
        } else if (distance > dontComeCloserRange) {
            RunToLastVisiblePosition();
        } else if (isSuicideBomber) {
            enemyState = EnemyState::SuicideAttack;
            SetAnimState(9);
            StartCoroutine(SuicideAttack());
            co_return;
        } else {
            RotateTowards(goal);
        }

        if (!isSuicideBomber && TargetPosition(goal)) {
            Vector3 level        = goal - transform()->position();
            level.y              = 0;
            const float yawError = Vec3::Angle(transform()->forward(), level);
            if (distance < shootRange && yawError < shootAngle) {
                HoldAgent();
                RotateTowards(goal);
                co_await Shoot();
            }
        }
        co_await NextFrame{};
    }
}

// --- Shoot: one burst.

Routine EnemyAI::Shoot() {
    Vector3 goal;
    if (!TargetPosition(goal)) co_return;
    const Vector3 muzzle = ShootPoint();
    const float   reach  = Vec3::Distance(muzzle, goal);
    // At no distance from the muzzle the aim is level.
    const float pitch =
        reach > 0
            ? std::asin(Mathf::Clamp((goal.y - muzzle.y) / reach, -1.0f, 1.0f)) * kDegreesPerRadian
            : 0.0f;
    const int pose = AnimState();
    if (reach > 2 && pitch < -22) {
        if (pose != 15 && pose != 115) SetAnimState(15);
    } else if (reach <= 2 || pitch <= 1) {
        SetAnimState(5);
    } else if (pose != 25 && pose != 125) {
        SetAnimState(25);
    }

    speedAmt = 0;
    SetSpeed(0);
    HoldAgent();
    co_await WaitForSeconds{delayShootTime};

    inShoot = true;
    gameObject()->BroadcastMessage("Fire", {}, SendMessageOptions::DontRequireReceiver);
    const float burst = Random::Range(shootDurationMin, shootDurationMax);

    // Developer chord: grenades at any distance every 5 s of bursts.
    if (Input::GetKey(KeyCode::LeftShift) && Input::GetKey(KeyCode::LeftControl))
        grenadeConfig.SetGrenadeConfig(true, 5, 99, 0, 5, 1);

    if (grenadeThrowScript && grenadeConfig.grenadeEnabled && targetTag == "Player") {
        if (grenadeConfig.throwDistanceDeActivate < reach &&
            reach < grenadeConfig.throwDistanceActivate) {
            if (lastGrenadeTime >= grenadeConfig.throwTime) {
                lastGrenadeTime = 0;
                grenadeThrowScript->ThrowGrenade(target, grenadeConfig.damageRadius,
                                                 grenadeConfig.damageRadius);
            } else {
                lastGrenadeTime += burst;
            }
        } else {
            lastGrenadeTime = 0;
        }
    }

    co_await WaitForSeconds{burst};
    inShoot = false;

    // The damage-direction ring: degrees from the player's facing to this soldier, negative to
    // the left.
    Ref<CanvasBloodEffects> ring = CanvasBloodEffects::instance;
    if (targetTag != "Player" || !ring || !TargetPosition(goal)) co_return;
    const Vector3 forward = target->forward();
    const Vector3 self    = transform()->position();
    float         angle   = Vec3::Angle(forward, self - goal);
    if ((self.x - goal.x) * forward.z - (self.z - goal.z) * forward.x < 0) angle = -angle;
    ring->EnableIndicator(angle);
}

// --- Suicide run: one pass per frame while the bomber runs and lives.

Routine EnemyAI::SuicideAttack() {
    suicideTimeCounter = suicideTimer;
    while (enemyState == EnemyState::SuicideAttack && isSuicideBomber && Alive()) {
        Vector3 goal;
        if (!CanSeeTarget()) {
            if (timeout <= 0) {
                StopAndStandWatch(0);
                co_return;
            }
            if (agent && TargetPosition(goal)) {
                agent->SetDestination(goal);
                agent->speed        = runSpeed;
                agent->acceleration = kChaseAcceleration;
            }
            SetSpeed(runSpeed);
            timeout -= Time::deltaTime();
            co_await NextFrame{};
            continue;
        }
        if (TargetPlayerDead()) {
            StopAndStandWatch(0);
            suicideTimeCounter = suicideTimer;
            co_return;
        }

        TargetPosition(goal);
        if (agent && agent->CalculatePath(goal, path)) {
            agent->SetPath(path);
            if (agent->pathStatus() == NavMeshPathStatus::PathComplete)
                SetChasePoint(goal);
            else if (agent->CalculatePath(lastVisiblePlayerPosition, path))
                agent->SetPath(path);
        }
        LowerChasePoint();
        enemyState = EnemyState::SuicideAttack;
        speedAmt   = runSpeed;
        timeout    = 3;

        if (suicideTimeCounter > 0 && Vec3::Distance(transform()->position(), goal) > shootRange) {
            if (agent) {
                agent->stoppingDistance = shootRange;
                agent->SetDestination(lastVisiblePlayerPosition);
                agent->speed        = runSpeed;
                agent->acceleration = kChaseAcceleration;
                SetSpeed(runSpeed);
            } else {
                MoveTowards(lastVisiblePlayerPosition);
            }
            suicideTimeCounter -= Time::deltaTime();
            co_await NextFrame{};
            continue;
        }

        Ref<CharacterDamage> damage = Damage();
        if (damage && damage->hitPoints > 0) {
            damage->ApplyDamage(kSelfBlast, Vec3::zero, Vec3::zero, false);
            suicideTimeCounter = kSelfBlast;
            if (auto screens = GUIManagerInGame::instance) screens->EnableSuicideWarning(false);
        }
        co_return;
    }
}

// Nothing starts it: while the chase time lasts, an unseen target's point is walked to.
Routine EnemyAI::SearchPlayer(Vector3 position) {
    if (timeout > 0 && !CanSeeTarget() && !MoveTowards(position)) timeout -= Time::deltaTime();
    co_return;
}
