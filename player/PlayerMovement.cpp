#include "player/PlayerMovement.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/AxisJoystick.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/PlayerShared.h"
#include "player/PlayerWeapons.h"

PlayerMovement::PlayerMovement()                      = default;
PlayerMovement::PlayerMovement(const PlayerMovement&) = default;
PlayerMovement::~PlayerMovement()                     = default;

void PlayerMovement::Start() {
    if (!playerObj) playerObj = GameObject::FindWithTag("Player");
    if (!playerObj) return;
    if (!FPSWalkerComponent) FPSWalkerComponent = playerObj->GetComponent<FPSRigidBodyWalker>();
    if (!inputcontrol) inputcontrol = playerObj->GetComponent<InputControl>();
    if (!FPSPlayerComponent) FPSPlayerComponent = playerObj->GetComponent<FPSPlayer>();
    if (!PlayerWeaponsComponent)
        PlayerWeaponsComponent = playerObj->GetComponentInChildren<PlayerWeapons>(true);
}

void PlayerMovement::Update() {
    if (player::MovementBlocked()) {
        movement = Vec3::zero;
        On_JoystickMove();
        On_JoystickMoveEnd();
        prevMov = movement;
        return;
    }
    ReadMovement();
    Boost();
    Translate();
    const bool still = Vec3::SqrMagnitude(movement) < 1e-10f;
    if (still) {
        if (auto weapon = Weapon()) {
            weapon->isSprinting = false;
            weapon->ResetSprintShootVariables();
        }
    } else {
        On_JoystickMove();
    }
    if (Vec3::SqrMagnitude(prevMov) >= 1e-10f && still) On_JoystickMoveEnd();
    prevMov = movement;
}

// The keys win: any key input hides the stick for that frame.
void PlayerMovement::ReadMovement() {
    movement = Vector3(Input::GetAxis("Right"), 0, Input::GetAxis("Forward"));
    if (Vec3::SqrMagnitude(movement) < 1e-10f)
        movement =
            Vector3(AxisJoystick::GetAxis("Horizontal"), 0, AxisJoystick::GetAxis("Vertical"));
}

void PlayerMovement::Boost() {
    if (Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt)) {
        if (NOS < 5) NOS = std::min(NOS + 0.1f, 5.0f);
    } else {
        NOS = 1;
    }
}

// In the player's own horizontal frame: the look's pitch does not lift the walk.
void PlayerMovement::Translate() {
    if (!playerObj) return;
    auto          t   = playerObj->transform();
    const float   dt  = Time::deltaTime();
    const Vector3 own = Vector3(movement.x * speedX * dt * NOS, 0, movement.z * speedZ * dt * NOS);
    const Quaternion heading = Quat::Euler(0, t->eulerAngles().y, 0);
    t->SetPosition(t->position() + Blocked(Quat::Rotate(heading, own)));
}

namespace {

constexpr float kStepLift = 0.35f;  // ground, slopes and low steps below this never block
constexpr float kSkin     = 0.02f;  // kept between the capsule and what it stopped at

}  // namespace

// The rig is placed, not pushed: a step of it into a wall would be undone by the body's push-out
// only partly, and steps repeated against a thin wall or into a corner carry the body through
// it. The player's capsule is swept along the step (its lower end lifted over the ground) and
// stops short of what it meets, sliding along it with the rest of the step.
Vector3 PlayerMovement::Blocked(Vector3 step) const {
    auto capsule = playerObj->GetComponent<CapsuleCollider>();
    if (!capsule || !capsule->enabled() || capsule->isTrigger) return step;
    const int     mask  = FPSWalkerComponent ? static_cast<int>(FPSWalkerComponent->clipMask)
                                             : ~(1 << playerObj->layer);
    auto          t     = playerObj->transform();
    const Vector3 axisL = capsule->direction == 0   ? Vec3::right
                          : capsule->direction == 2 ? Vec3::forward
                                                    : Vec3::up;
    // The body stands upright whatever the look's pitch on the rig: the sweep takes its heading
    // only, or a pitched look would tilt the swept capsule over walls and into the ground.
    const Quaternion upright = Quat::Euler(0, t->eulerAngles().y, 0);
    const Vector3    axis    = Quat::Rotate(upright, axisL);
    const Vector3    centre  = t->position() + Quat::Rotate(upright, capsule->center);
    const float      r       = capsule->radius;
    const float      half    = std::max(capsule->height * 0.5f - r, 0.0f);
    Vector3          top     = centre + axis * half;
    Vector3          bottom  = centre - axis * half;
    if (bottom.y > top.y) std::swap(top, bottom);
    bottom.y = std::min(bottom.y + kStepLift, top.y);
    Vector3 moved(0, 0, 0);
    for (int pass = 0; pass < 2; ++pass) {
        const float len = Vec3::Magnitude(step);
        if (len < 1e-6f) break;
        const Vector3 dir = step / len;
        // From a radius back: a capsule already pressed into a wall finds it too.
        const Vector3 back = moved - dir * r;
        RaycastHit    hit;
        if (!Physics::CapsuleCast(bottom + back, top + back, r, dir, hit, len + r + kSkin, mask,
                                  QueryTriggerInteraction::Ignore))
            return moved + step;
        const float go = std::clamp(hit.distance - r - kSkin, 0.0f, len);
        moved += dir * go;
        // What is left slides along the wall, level.
        Vector3 n(hit.normal.x, 0, hit.normal.z);
        if (Vec3::SqrMagnitude(n) < 1e-8f) break;
        n            = Vec3::Normalize(n);
        Vector3 rest = dir * (len - go);
        rest -= n * std::min(Vec3::Dot(rest, n), 0.0f);
        step = rest;
    }
    return moved;
}

Ref<WeaponBehavior> PlayerMovement::Weapon() const {
    if (FPSPlayerComponent && FPSPlayerComponent->WeaponBehaviorComponent)
        return FPSPlayerComponent->WeaponBehaviorComponent;
    return PlayerWeaponsComponent ? PlayerWeaponsComponent->CurrentWeaponBehavior()
                                  : Ref<WeaponBehavior>();
}

void PlayerMovement::SetSprint(bool on) {
    if (inputcontrol) inputcontrol->sprintHold = on;
    if (auto weapon = Weapon()) {
        weapon->sprintState = true;
        weapon->canShoot    = true;
        weapon->isSprinting = on;
        if (!on) weapon->ResetSprintShootVariables();
    }
    if (FPSWalkerComponent) FPSWalkerComponent->sprintActive = on;
}

void PlayerMovement::On_JoystickMove() {
    if (FPSWalkerComponent) {
        FPSWalkerComponent->moving = true;
        FPSWalkerComponent->inputY = 1;
    }
    if (movement.z < 0.5f) {
        SetSprint(false);
    } else if (movement.z >= 0.9f) {
        joystickended = false;
        SetSprint(true);
    }
}

void PlayerMovement::On_JoystickMoveEnd() {
    if (FPSWalkerComponent) {
        FPSWalkerComponent->moving       = false;
        FPSWalkerComponent->inputY       = 0;
        FPSWalkerComponent->sprintActive = false;
    }
    if (auto weapon = Weapon()) {
        weapon->canShoot    = true;
        weapon->sprintState = true;
    }
    if (inputcontrol) inputcontrol->sprintHold = false;
    joystickended = true;
}

void PlayerMovement::On_JoystickMoveStart(const std::string& joystickName) {
    (void)(joystickName == "Move_Turn_Joystick");  // the stick is only recognised
}

REGISTER_COMPONENT(PlayerMovement) {
    using M = PlayerMovement;
    type.Field("playerObj", &M::playerObj)
        .Field("FPSWalkerComponent", &M::FPSWalkerComponent)
        .Field("inputcontrol", &M::inputcontrol)
        .Field("FPSPlayerComponent", &M::FPSPlayerComponent)
        .Field("PlayerWeaponsComponent", &M::PlayerWeaponsComponent)
        .Field("speedX", &M::speedX)
        .Field("speedZ", &M::speedZ)
        .Method("On_JoystickMove", &M::On_JoystickMove)
        .Method("On_JoystickMoveEnd", &M::On_JoystickMoveEnd)
        .Method("On_JoystickMoveStart", &M::On_JoystickMoveStart);
}
