/*
 * Turns movement-stick events into walker, input and weapon state. OnEnable subscribes three
 * handlers, and OnDisable and OnDestroy drop them. A move or a release of the right stick first
 * runs Find to fill empty references, then writes to the walker, the InputControl and the weapon
 * that Weapon picks, skipping whichever is absent.
 */
#include "player/JoystickEvent.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/input/VirtualJoystick.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"

JoystickEvent::JoystickEvent()                     = default;
JoystickEvent::JoystickEvent(const JoystickEvent&) = default;
JoystickEvent::~JoystickEvent()                    = default;

namespace {
constexpr const char* kMoveStick = "Move_Turn_Joystick";
}

void JoystickEvent::OnEnable() {
    // Dropping old subscriptions first keeps a second enable from registering the handlers twice
    // and losing the earlier ids.
    Unsubscribe();
    Ref<JoystickEvent> self(this);
    moveId_  = VirtualJoystick::onMove().Add([self](const JoystickMove& m) {
        if (self) self->On_JoystickMove(m);
    });
    endId_   = VirtualJoystick::onMoveEnd().Add([self](const JoystickMove& m) {
        if (self) self->On_JoystickMoveEnd(m);
    });
    startId_ = VirtualJoystick::onMoveStart().Add([self](const JoystickMove& m) {
        if (self) self->On_JoystickMoveStart(m);
    });
}

void JoystickEvent::OnDisable() {
    Unsubscribe();
}

void JoystickEvent::OnDestroy() {
    Unsubscribe();
}

// An id of 0 means not subscribed. Clearing the ids at the end makes a repeated call harmless, as
// when OnDestroy follows OnDisable.
void JoystickEvent::Unsubscribe() {
    if (moveId_) VirtualJoystick::onMove().Remove(moveId_);
    if (endId_) VirtualJoystick::onMoveEnd().Remove(endId_);
    if (startId_) VirtualJoystick::onMoveStart().Remove(startId_);
    moveId_ = endId_ = startId_ = 0;
}

// Runs on each handled event and fills only empty references, so assigned ones are kept and a
// player that appears after this component was enabled is still found.
void JoystickEvent::Find() {
    if (!playerObj) playerObj = GameObject::FindWithTag("Player");
    if (!playerObj) return;
    if (!FPSWalkerComponent) FPSWalkerComponent = playerObj->GetComponent<FPSRigidBodyWalker>();
    if (!inputcontrol) inputcontrol = playerObj->GetComponent<InputControl>();
    if (!FPSPlayerComponent) FPSPlayerComponent = playerObj->GetComponent<FPSPlayer>();
    if (!PlayerWeaponsComponent)
        PlayerWeaponsComponent = playerObj->GetComponentInChildren<PlayerWeapons>(true);
}

// The weapon in hand comes first, then the one FPSPlayer holds, then this component's own field.
// The result can be empty, so callers test it.
Ref<WeaponBehavior> JoystickEvent::Weapon() const {
    if (PlayerWeaponsComponent)
        if (auto inHand = PlayerWeaponsComponent->CurrentWeaponBehavior()) return inHand;
    if (FPSPlayerComponent && FPSPlayerComponent->WeaponBehaviorComponent)
        return FPSPlayerComponent->WeaponBehaviorComponent;
    return WeaponBehaviorComponent;
}

// Pulled back as far as forward counts the same: |y| >= 0.7 sprints either way.
void JoystickEvent::On_JoystickMove(const JoystickMove& move) {
    if (move.joystickName != kMoveStick) return;
    Find();
    if (FPSWalkerComponent) {
        FPSWalkerComponent->moving = true;
        // inputY becomes 1 however far and whichever way the stick points; only the sprint depends
        // on y.
        FPSWalkerComponent->inputY = 1;
    }
    const float y      = move.move.y;
    const auto  weapon = Weapon();
    // Only sprintHold and sprintActive follow the argument; the weapon's two flags become true
    // either way.
    const auto  sprint = [&](bool on) {
        if (inputcontrol) inputcontrol->sprintHold = on;
        if (weapon) {
            weapon->canShoot    = true;
            weapon->sprintState = true;
        }
        if (FPSWalkerComponent) FPSWalkerComponent->sprintActive = on;
    };
    // Between 0.5 and 0.7 nothing changes, which stops the sprint flickering near one threshold: a
    // stick at 0.8 sprints, still sprints when eased to 0.6 and stops at 0.4. A y of exactly 0
    // also leaves the sprint as it was.
    if (y != 0 && std::abs(y) < 0.5f) {
        sprint(false);
    } else if (std::abs(y) >= 0.7f) {
        joystickended = false;
        sprint(true);
    }
}

void JoystickEvent::On_JoystickMoveEnd(const JoystickMove& move) {
    if (move.joystickName != kMoveStick) return;
    Find();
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

void JoystickEvent::On_JoystickMoveStart(const JoystickMove&) {}

REGISTER_COMPONENT(JoystickEvent) {
    using J = JoystickEvent;
    type.Field("playerObj", &J::playerObj)
        .Field("FPSWalkerComponent", &J::FPSWalkerComponent)
        .Field("inputcontrol", &J::inputcontrol)
        .Field("FPSPlayerComponent", &J::FPSPlayerComponent)
        .Field("WeaponBehaviorComponent", &J::WeaponBehaviorComponent)
        .Field("PlayerWeaponsComponent", &J::PlayerWeaponsComponent);
}
