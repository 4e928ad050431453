#include "player/PlayerMovement.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/AxisJoystick.h"
#include "engine/input/Input.h"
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
    t->SetPosition(t->position() + Quat::Rotate(heading, own));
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
