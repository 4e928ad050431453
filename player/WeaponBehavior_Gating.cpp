// WeaponBehavior, each physics step: whether the weapon may shoot while sprinting or climbing,
// the empty click, the fire-mode switch, barrel smoke and the sprint clip.

#include "engine/anim/Animation.h"
#include "engine/base/Time.h"
#include "engine/render/ParticleSystem.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/JoystickEvent.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

namespace {

constexpr float kSprintClipOut = 0.35f;  // sprint clip time past which the gun is lowered

}  // namespace

// To latch: the end of a sprint stamps recoveryTime once.
void WeaponBehavior::GateSprint() {
    const auto& walker = FPSWalkerComponent;
    const auto  latch  = [this] {
        // Without this check recoveryTime would move forward on every step, and the recovery wait
        // in Fire would never run out.
        if (sprintState) return;
        recoveryTime = Time::time();
        sprintState  = true;
    };
    if (!walker) {
        latch();
        return;
    }
    if (walker->hideWeapon) {
        if (walker->lowerGunForClimb && walker->climbing) {
            if (IronsightsComponent) IronsightsComponent->climbMove = Melee() ? -1.4f : -0.4f;
            canShoot    = false;
            sprintState = false;
        } else {
            latch();
            canShoot = true;
        }
        return;
    }
    if (IronsightsComponent) IronsightsComponent->climbMove = 0;
    const bool zoomed    = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    // Holding fire ends a standing sprint, so the gun can come up, but has no such effect when
    // prone. Zooming rules out a sprint except for a knife, and so does a fall of more than 0.75.
    const bool sprinting = (walker->sprintActive || walker->prone) && !walker->crouched &&
                           !Reloading() && (!zoomed || Melee()) && !walker->cancelSprint &&
                           (walker->grounded || !walker->jumping) &&
                           walker->fallingDistance <= 0.75f && (!FireHeld() || walker->prone);
    if (sprinting) {
        // The sprint state alone does not lower the gun; there must be movement input too.
        // Sideways input counts when prone, but not when standing.
        if (vertical != 0 || (walker->prone && horizontal != 0)) {
            sprintState = false;
            canShoot    = false;
        } else {
            latch();
            canShoot = true;
        }
        return;
    }
    latch();
    // Until joystickended is set, canShoot keeps its value from the previous step, so a gun
    // blocked by a sprint can stay blocked after the sprint ends.
    if (JoystickEvent::joystickended) canShoot = true;
    sprintReloadState = false;
}

void WeaponBehavior::EmptyClick() {
    if (!FireHeld()) {
        cantFireState  = true;
        waterFireState = false;
        return;
    }
    // The click needs both the magazine and the reserve to be empty, and a gun that is not
    // lowered. Clearing cantFireState below gives one click per trigger pull.
    if (cantFireState && canShoot && bulletsLeft <= 0 && ammo <= 0 &&
        SprintClipTime() < kSprintClipOut) {
        Click(noammoSnd);
        shooting      = false;
        cantFireState = false;
    }
}

// semi -> burst -> automatic -> semi with burstAndAuto; semi <-> automatic (or burst) without.
void WeaponBehavior::SwitchFireMode() {
    const bool pressed = InputComponent && InputComponent->fireModePress;
    if (!pressed) {
        fireModeState = true;
        return;
    }
    // fireModeState falls after a switch and rises again when the button is released, so holding
    // the button down changes the mode once.
    if (!fireModeState || !canShoot || Reloading() || SprintClipTime() >= kSprintClipOut) return;
    burstState      = false;
    burstShotsFired = 0;
    if (!fireModeSelectable) return;
    const bool pellets = projectileCount >= 2;
    // Two flags encode the mode. With burstAndAuto, semi clears semiAuto and sets burstFire; the
    // next press clears burstFire, leaving automatic; the third sets semiAuto again. Without
    // burstAndAuto, burstFire is untouched and decides whether semi alternates with burst or
    // automatic.
    if (semiAuto) {
        semiAuto = false;
        if (burstAndAuto && !burstFire) burstFire = true;
        muzzleFlashReduction = pellets ? 2.0f : 6.5f;
    } else {
        if (burstFire && burstAndAuto)
            burstFire = false;
        else
            semiAuto = true;
        muzzleFlashReduction = pellets ? 2.0f : 3.5f;
    }
    fireModeState = false;
    Click(noammoSnd);
}

void WeaponBehavior::BarrelSmoke() {
    const bool underWater = FPSWalkerComponent && FPSWalkerComponent->holdingBreath;
    if (!useBarrelSmoke || !barrelSmokePos || underWater) return;
    const float now = Time::time();
    if (!emitBarrelSmoke) {
        // Each shot renews shootStartTime, so smoke waits for a pause of 0.25 seconds after a
        // burst of at least barrelSmokeShots rounds.
        if (now - shootStartTime >= 0.25f && barrelSmokeParticles &&
            bulletsJustFired >= barrelSmokeShots) {
            emitBarrelSmoke = true;
            barrelSmokeTime = now;
        }
        return;
    }
    if (now - barrelSmokeTime >= 0.5f) {
        emitBarrelSmoke = false;
        return;
    }
    if (!barrelSmokeParticles) return;
    // The emitter is moved on each step of the half-second window, so the smoke follows the barrel
    // as the player turns.
    barrelSmokeParticles->transform()->SetPosition(barrelSmokePos->position());
    if (!FireHeld() || Reloading() || now - shootStartTime >= fireRate)
        barrelSmokeParticles->enableEmission = true;
}

// The gun dips out of view while running and comes back when the run ends.
void WeaponBehavior::SprintClip() {
    auto  clips = GetComponent<Animation>();
    auto* state =
        clips ? clips->FindState(PistolSprintAnim ? "PistolSprinting" : "RifleSprinting") : nullptr;
    const auto& walker = FPSWalkerComponent;
    const bool  lower  = !canShoot && walker && walker->moving && !walker->hideWeapon &&
                       !walker->crouched && !walker->cancelSprint && !Reloading();
    const float speed = PistolSprintAnim ? 4.0f : 2.0f;
    if (lower) {
        // sprintAnimState makes the clip and the time stamp react to the change alone; restarting
        // the fade on each step would keep the clip from playing through.
        if (sprintAnimState) return;
        if (PlayerWeaponsComponent) PlayerWeaponsComponent->sprintSwitchTime = Time::time();
        if (state) {
            // Played backwards, the clip's time can run below 0. Starting from -0.5, the gun would
            // hang for half a clip length before it began to dip, so the time is pulled back to 0.
            if (state->normalizedTime() < 0) state->SetNormalizedTime(0);
            state->speed = speed;
            clips->CrossFade(state->name(), 0.35f);
        }
        sprintAnimState = true;
        return;
    }
    if (!sprintAnimState) return;
    if (PlayerWeaponsComponent) PlayerWeaponsComponent->sprintSwitchTime = Time::time();
    if (state) {
        // The same holds at the other end: a time past 1 would delay the return, which plays the
        // same clip at negative speed.
        if (state->normalizedTime() > 1) state->SetNormalizedTime(1);
        state->speed = -speed;
        clips->CrossFade(state->name(), 0.35f);
    }
    sprintAnimState = false;
}
