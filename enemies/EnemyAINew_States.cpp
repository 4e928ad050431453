// EnemyAINew: the state entries, the logic of each state, the cover request, and the bursts and
// volleys with their rockets, grenades and damage-direction ring.

#include <cmath>

#include "enemies/BazookaFire.h"
#include "enemies/CoverParent.h"
#include "enemies/CoverPointsManager.h"
#include "enemies/EnemyAINew.h"
#include "enemies/NPCAttack.h"
#include "engine/anim/Animator.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "hud/CanvasBloodEffects.h"
#include "player/GrenadeThrow.h"

namespace {

constexpr float kSearchInterval    = 0.75f;      // s between two sight tests of an idle soldier
constexpr float kChaseAcceleration = 8;          // m/s^2 while running at the target
constexpr float kArrivedRadius     = 0.5f;       // m from the cover point that counts as there
constexpr float kRocketDelay       = 0.25f;      // s from the launch animation to the rocket
constexpr float kDegreesPerRadian  = 57.32484f;  // 180 / 3.14, as the aiming poses were tuned

// Animator "state"
constexpr int kPoseIdle = -1, kPoseRun = 4, kPoseShoot = 5, kPoseCover = 900;
constexpr int kPoseAimDown = 15, kPoseDown = 115, kPoseAimUp = 25, kPoseUp = 125;

}  // namespace

// --- State entries

void EnemyAINew::GoToIdle() {
    enemyState = EnemyState::Idle;
    SetAnimState(kPoseIdle);
}

void EnemyAINew::GoToAttack() {
    enemyState = EnemyState::Attack;
    SetAnimState(kPoseRun);
}

void EnemyAINew::GoToCoverMove() {
    enemyState = EnemyState::CoverMove;
    SetAnimState(kPoseRun);
}

void EnemyAINew::GoToShoot() {
    enemyState = EnemyState::Shoot;
    SetAnimState(kPoseShoot);
    delay   = 0;
    inShoot = false;
}

void EnemyAINew::GoToCover() {
    enemyState = EnemyState::Cover;
    SetAnimState(kPoseCover);
    coverCount = 0;
    if (auto weapon = Weapon()) weapon->DisableShootBurst();
}

void EnemyAINew::GoToCoverShoot() {
    enemyState = EnemyState::CoverShoot;
    SetAnimState(kPoseCover);
    delay   = 0;
    inShoot = false;
}

// --- Cover

// The nearest usable cover's point farthest from the target, when a complete path leads there.
// The registry does not judge the point itself; a cover whose point proved to see the target is
// not taken again until another cover has been held, or the soldier would run to it and leave it
// on every frame without ever shooting.
bool EnemyAINew::TakeCover() {
    const auto manager = CoverPointsManager::instance;
    Vector3    goal;
    if (!canTakeCover || !manager || !TargetPosition(goal)) return false;
    Ref<CoverParent> cover =
        manager->CoverValidAndAvailable(transform()->position(), goal, shootRange);
    if (!cover || cover == uselessCover_) return false;
    const Vector3 point = cover->GetValidChild(goal);
    if (!agent || !agent->CalculatePath(point, path) ||
        path.status != NavMeshPathStatus::PathComplete)
        return false;
    LeaveCover();  // a cover left behind on the way is free again, not held for good
    uselessCover_ = nullptr;
    coverPoint    = cover;
    coverPosition = cover->OccupyCoverPoint(goal);
    GoToCoverMove();
    return true;
}

void EnemyAINew::LeaveCover() {
    if (coverPoint) coverPoint->ReleaseCoverPoint();
    coverPoint = nullptr;
}

// A cover removed with its broken prop is never touched again: its soldier holds none.
bool EnemyAINew::CoverLost() {
    if (coverPoint) return false;
    coverPoint = nullptr;
    return true;
}

// --- Logic

void EnemyAINew::IdleLogic() {
    if (TargetGone()) {
        Stop();
        if (targetTag != "Player") GoToIdle();
        return;
    }
    if (Time::time() <= lastSearchTime + kSearchInterval) return;
    lastSearchTime = Time::time();
    if (!CanSeeTarget(false) && !GrenadeDetected()) return;
    const Vector3 goal = TargetPos();
    if (agent && agent->CalculatePath(goal, path))
        SetChasePoint(path.status == NavMeshPathStatus::PathComplete ? goal : lastValidPostion);
    if (!TakeCover()) GoToAttack();
}

void EnemyAINew::AttackLogic() {
    if (!target || TargetPlayerDead()) {
        Stop();
        GoToIdle();
        return;
    }
    const Vector3 goal     = TargetPos();
    const float   distance = DistanceToTarget();
    if (distance > CoverSeekRange() && TakeCover()) return;

    if (agent && agent->CalculatePath(goal, path)) {
        if (agent->pathStatus() == NavMeshPathStatus::PathComplete)
            SetChasePoint(goal);
        else if (agent->CalculatePath(lastVisiblePlayerPosition, path))
            SetChasePoint(lastValidPostion);
        agent->SetPath(path);
    }
    LowerChasePoint();

    if (distance > shootRange || !CanSeeTarget(false)) {
        if (!agent) return;
        agent->SetDestination(lastVisiblePlayerPosition);
        agent->speed        = runSpeed;
        agent->acceleration = kChaseAcceleration;
        return;
    }
    RotateTowards(goal);
    Vector3 level = goal - transform()->position();
    level.y       = 0;
    if (Vec3::Angle(transform()->forward(), level) < shootAngle) {
        Stop();
        RotateTowards(goal);
        GoToShoot();
    }
}

void EnemyAINew::CoverMoveLogic() {
    if (CoverLost()) return GoToAttack();
    const Vector3 goal = TargetPos();
    if (Vec3::Distance(transform()->position(), coverPosition) < kArrivedRadius) {
        Stop();
        if (CanSeeTarget(true)) {
            GoToAttack();  // the cover does not hide it
            uselessCover_ = coverPoint;
            LeaveCover();
        } else {
            RotateTowards(goal);
            GoToCover();
        }
        return;
    }
    if (DistanceToTarget() < CoverSeekRange()) {
        RotateTowards(goal);
        Stop();
        GoToShoot();  // the cover stays held
        return;
    }
    if (agent && agent->CalculatePath(coverPosition, path)) {
        agent->speed            = runSpeed;
        agent->stoppingDistance = 0;
        agent->SetPath(path);
    }
    SetChasePoint(goal);
}

void EnemyAINew::CoverLogic() {
    if (CoverLost()) return GoToShoot();
    if (TargetPlayerDead()) {
        Stop();
        GoToIdle();
        return;
    }
    if (CanSeeTarget(true) || !CanSeeTarget(false)) {
        GoToShoot();
        LeaveCover();
        return;
    }
    coverCount += Time::deltaTime();
    if (coverCount >= coverTime) GoToCoverShoot();
}

void EnemyAINew::ShootLogic() {
    if (TargetGone()) {
        Stop();
        GoToIdle();
        return;
    }
    if (!CanSeeTarget(false)) return GoToAttack();
    if (delay >= delayShootTime) Fire(false);
    delay += Time::deltaTime();
}

void EnemyAINew::CoverShootLogic() {
    if (bazookaEnemy && TargetPlayerDead()) {
        Stop();
        GoToIdle();
        return;
    }
    RotateTowards(TargetPos());
    if (delay >= delayShootTime)
        Fire(true);
    else
        delay += Time::deltaTime();
}

// --- Bursts

// One frame of a burst in the open or of a volley from cover (bursts x their count). Its length
// is drawn anew on every frame; the burst ends on the first frame past that frame's length.
void EnemyAINew::Fire(bool volley) {
    const Vector3 goal = TargetPos();
    if (!volley) RotateTowards(goal);  // a volley has turned already
    const float reach = Vec3::Distance(ShootPoint(), goal);
    AimPose(reach);
    Stop();
    const float burst  = Random::Range(shootDurationMin, shootDurationMax);
    const int   bursts = volley ? Random::Range(minBurstsInCover, maxBurstsInCover) : 1;
    const float length = burst * static_cast<float>(bursts);
    if (wait == 0) StartBurst(reach, length, volley);
    wait += Time::deltaTime();
    if (wait <= length) return;
    EndBurst();
    if (volley) GoToCover();
}

// Aiming down or up, as the soldier brain's burst does; a pose already held is kept.
void EnemyAINew::AimPose(float reach) {
    const Vector3 goal   = TargetPos();
    const Vector3 muzzle = ShootPoint();
    const float   pitch =
        reach > 0
              ? std::asin(Mathf::Clamp((goal.y - muzzle.y) / reach, -1.0f, 1.0f)) * kDegreesPerRadian
              : 0.0f;
    const int pose = AnimState();
    if (reach > 2 && pitch < -22) {
        if (pose != kPoseAimDown && pose != kPoseDown) SetAnimState(kPoseAimDown);
    } else if (reach <= 2 || pitch <= 1) {
        SetAnimState(kPoseShoot);
    } else if (pose != kPoseAimUp && pose != kPoseUp) {
        SetAnimState(kPoseAimUp);
    }
}

// A bazooka soldier launches one rocket, its tip hidden until the burst ends; a rifle soldier
// starts the rifle's burst. A volley leaves inShoot to the rifle.
void EnemyAINew::StartBurst(float reach, float length, bool volley) {
    if (!volley || !bazookaEnemy) inShoot = true;
    if (bazookaEnemy) {
        if (bazookaTip) bazookaTip->SetActive(false);
        if (objectWithAnims) objectWithAnims->SetTrigger("FireBazooka");
        Ref<NPCAttack>       weapon = Weapon();
        const Ref<Transform> point =
            weapon && weapon->shootPointObject ? weapon->shootPointObject : transform();
        if (auto launcher = Launcher()) launcher->FireBazooka(TargetPos(), point, kRocketDelay);
        return;
    }
    gameObject()->BroadcastMessage("Fire", {}, SendMessageOptions::DontRequireReceiver);
    ThrowGrenadeRule(reach, length);
}

void EnemyAINew::EndBurst() {
    inShoot = false;
    if (targetTag == "Player") LightDamageRing();
    wait = delay = 0;
    if (bazookaTip) bazookaTip->SetActive(true);
}

void EnemyAINew::ThrowGrenadeRule(float reach, float length) {
    // Developer chord: grenades at any distance every 5 s of bursts.
    if (Input::GetKey(KeyCode::LeftShift) && Input::GetKey(KeyCode::LeftControl))
        grenadeConfig.SetGrenadeConfig(true, 5, 99, 0, 5, 1);
    if (!grenadeThrowScript || !grenadeConfig.grenadeEnabled || targetTag != "Player") return;
    if (grenadeConfig.throwDistanceDeActivate >= reach ||
        reach >= grenadeConfig.throwDistanceActivate) {
        lastGrenadeTime = 0;
        return;
    }
    if (lastGrenadeTime < grenadeConfig.throwTime) {
        lastGrenadeTime += length;
        return;
    }
    lastGrenadeTime = 0;
    grenadeThrowScript->ThrowGrenade(target, grenadeConfig.damageRadius,
                                     grenadeConfig.damageRadius);
}

// The damage-direction ring: degrees from the player's facing to this soldier, negative to the
// left.
void EnemyAINew::LightDamageRing() {
    Ref<CanvasBloodEffects> ring = CanvasBloodEffects::instance;
    Vector3                 goal;
    if (!ring || !TargetPosition(goal)) return;
    const Vector3 forward = target->forward();
    const Vector3 self    = transform()->position();
    float         angle   = Vec3::Angle(forward, self - goal);
    if ((self.x - goal.x) * forward.z - (self.z - goal.z) * forward.x < 0) angle = -angle;
    ring->EnableIndicator(angle);
}
