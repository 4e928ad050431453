#include "enemies/BossAI.h"

#include "core/GameState.h"
#include "enemies/AutoWayPoint.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUI_Controller.h"
#include "mission/GameController_Shared.h"
#include "player/CameraKick.h"
#include "player/FPSRigidBodyWalker.h"

namespace {

using M = GameState::AllMissions;

constexpr int   kSightMask        = (1 << 10) | (1 << 19);
constexpr float kFleeTime         = 5;     // s of running after a hit
constexpr float kStoppingDistance = 1;     // m of the agent
constexpr float kArrivedRadius    = 0.5f;  // m: MoveTowards is there
constexpr int   kIdle = -1, kRun = 4;      // animator "state"

}  // namespace

BossAI::BossAI()              = default;
BossAI::BossAI(const BossAI&) = default;
BossAI::~BossAI()             = default;

// --- Wake-up and set-up

void BossAI::Awake() {
    if (!mission::IsMission({M::k_CompoundNight_Boss})) gameObject()->SetActive(false);
}

void BossAI::Start() {
    if (firstWayPoint) {
        const Ref<Transform> parent = firstWayPoint->transform()->parent();
        waypointgroup               = parent ? parent->gameObject() : Ref<GameObject>();
    }
    searchMask = kSightMask;
    if (!objectWithAnims) objectWithAnims = GetComponent<Animator>();
    enemyState = EnemyState::Idle;

    Ref<GameObject> camera = GameObject::FindWithTag("MainCamera");
    Ref<CameraKick> kick   = camera ? camera->GetComponent<CameraKick>() : Ref<CameraKick>();
    if (kick) playerObj = kick->playerObj;
    if (playerObj) FPSWalker = playerObj->GetComponent<FPSRigidBodyWalker>();
    controller = GetComponent<CharacterController>();
    agent      = GetComponent<NavMeshAgent>();
    if (!agent) Log::Warning("BossAI on '{}': no NavMeshAgent; it stands where it is", name());
    SetAnimState(kIdle);
    path = NavMeshPath();
    AutoWayPoint::EnsureGraph();
    StartPatrol();
}

void BossAI::StartPatrol() {
    if (agent) {
        agent->stoppingDistance = kStoppingDistance;
        agent->speed            = runSpeed;
    }
    if (!target && playerObj) target = playerObj->transform();
    curWayPoint = firstWayPoint;
    SetRandomWalk();
    enemyState = EnemyState::Patrol;
}

void BossAI::OnDisable() {
    agent = nullptr;
}

// --- Frame step

void BossAI::Update() {
    if (enemyState == EnemyState::Patrol) PatrolStep();
    fleeSec = fleeSec > 0 ? fleeSec - Time::deltaTime() : 0;
}

void BossAI::PatrolStep() {
    if (!curWayPoint) {
        enemyState = EnemyState::Idle;
        return SetAnimState(kIdle);
    }
    Pace();
    const Vector3 destination = curWayPoint->transform()->position();
    const bool    reached =
        Vec3::Distance(transform()->position(), destination) < pickNextWaypointDistance;
    if (curWayPoint->IsLastOfPath() && patrolOnce) {
        if (reached) {
            enemyState = EnemyState::Idle;
            return SetAnimState(kIdle);
        }
    } else if (reached) {
        curWayPoint = PickNextWaypoint(curWayPoint);
    }
    Fall();
    const float speed = walkOnPatrol ? walkSpeed : runSpeed;
    speedAmt          = speed;
    if (!agent) return;
    agent->speed = speed;
    agent->SetDestination(destination);
}

// Runs while the player is near or after a hit; the walk picks one of its two poses.
void BossAI::Pace() {
    const bool near =
        target && Vec3::Distance(target->position(), transform()->position()) < runDistance;
    if (near || fleeSec > 0) {
        if (!walkOnPatrol) return;
        walkOnPatrol = false;
        SetAnimState(kRun);
    } else if (!walkOnPatrol) {
        SetRandomWalk();
        walkOnPatrol = true;
    }
}

void BossAI::Fall() {
    if (controller && !controller->isGrounded()) controller->SimpleMove(-transform()->up());
}

// The connected waypoints, last to first: the one numbered next; none past the last of the path,
// where the boss escapes and the mission is lost.
Ref<AutoWayPoint> BossAI::PickNextWaypoint(const Ref<AutoWayPoint>& currentWaypoint) {
    if (!currentWaypoint) return currentWaypoint;
    if (countBackwards) return currentWaypoint;
    const auto& connected = currentWaypoint->connected;
    for (auto it = connected.rbegin(); it != connected.rend(); ++it) {
        if (currentWaypoint->IsLastOfPath()) {
            Escape();
            continue;
        }
        const Ref<AutoWayPoint>& next = *it;
        if (next && next->waypointNumber == currentWaypoint->waypointNumber + 1) {
            nextWaypointIsHigher =
                next->transform()->position().y > currentWaypoint->transform()->position().y;
            return next;
        }
    }
    return currentWaypoint;
}

// The failure flags at once, without the in-mission screen's wait.
void BossAI::Escape() {
    enemyState = EnemyState::Idle;
    SetAnimState(kIdle);
    GUI_Controller::MarkMissionFailed();
    GUIManagerInGame::missionfailed = true;
    if (auto screens = GUIManagerInGame::instance)
        screens->stateGame = GUIManagerInGame::GamePlayState::FAILED;
}

void BossAI::EnableFlee() {
    fleeSec = kFleeTime;
}

// --- Unused moves and checks

bool BossAI::MoveTowards(Vector3 position) {
    Vector3 offset = position - transform()->position();
    offset.y       = 0;
    if (Vec3::Magnitude(offset) < kArrivedRadius) return true;
    const Quaternion turned = Quat::Slerp(transform()->rotation(), Quat::LookRotation(offset),
                                          rotationSpeed * Time::deltaTime());
    transform()->SetEulerAngles(Vector3(0, Quat::EulerAngles(turned).y, 0));
    const Vector3 forward = transform()->forward();
    const float   s       = Mathf::Clamp01(Vec3::Dot(forward, Vec3::Normalize(offset)));
    if (controller) controller->SimpleMove(forward * speedAmt * s);
    return false;
}

bool BossAI::CanSeeTarget() {
    if (!target) return false;
    const Vector3 eye = shootPointObject ? shootPointObject->position() : transform()->position();
    return !Physics::Linecast(eye, target->position(), searchMask);
}

void BossAI::SetSpeed(float) {}

void BossAI::DestroyWaypoint() {
    if (firstWayPoint && waypointgroup) Destroy(waypointgroup);
}

void BossAI::SetAnimState(int value) {
    if (objectWithAnims) objectWithAnims->SetInteger("state", value);
}

void BossAI::SetRandomWalk() {
    SetAnimState(Random::Range(1, 3));
}

REGISTER_COMPONENT(BossAI) {
    using B = BossAI;
    type.Field("waypointgroup", &B::waypointgroup)
        .Field("target", &B::target)
        .Field("runSpeed", &B::runSpeed)
        .Field("walkSpeed", &B::walkSpeed)
        .Field("walkAnimSpeed", &B::walkAnimSpeed)
        .Field("runAnimSpeed", &B::runAnimSpeed)
        .Field("pushPower", &B::pushPower)
        .Field("rotationSpeed", &B::rotationSpeed)
        .Field("runDistance", &B::runDistance)
        .Field("pickNextWaypointDistance", &B::pickNextWaypointDistance)
        .Field("doPatrol", &B::doPatrol)
        .Field("patrolOnce", &B::patrolOnce)
        .Field("walkOnPatrol", &B::walkOnPatrol)
        .Field("firstWayPoint", &B::firstWayPoint)
        .Field("countBackwards", &B::countBackwards)
        .Field("shootPointObject", &B::shootPointObject)
        .Field("objectWithAnims", &B::objectWithAnims)
        .Field("fleeSec", &B::fleeSec)
        .Field("enemyState", &B::enemyState)
        .Method("StartPatrol", &B::StartPatrol)
        .Method("EnableFlee", &B::EnableFlee)
        .Method("SetSpeed", &B::SetSpeed)
        .Method("DestroyWaypoint", &B::DestroyWaypoint);
}
