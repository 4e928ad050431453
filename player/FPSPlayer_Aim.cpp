// The player's aim, every physics step: the weapon camera's tilt, the zoom latch, the crosshair
// and the "use" ray.

#include <algorithm>

#include "core/GameState.h"
#include "engine/base/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

// The order matters: CurrentWeapon refreshes WeaponBehaviorComponent for the steps after it, and
// UpdateZoom sets zoomed and zoomStopTime before UpdateCrosshair reads them.
void FPSPlayer::FixedUpdate() {
    CurrentWeapon();
    TiltWeaponCamera();
    UpdateZoom();
    UpdateCrosshair();
    UseRay();
}

// Keeps the last known weapon while PlayerWeapons reports none in hand. The result can still be
// null, so callers have to test it.
Ref<WeaponBehavior> FPSPlayer::CurrentWeapon() {
    if (PlayerWeaponsComponent)
        if (auto inHand = PlayerWeaponsComponent->CurrentWeaponBehavior())
            WeaponBehaviorComponent = inHand;
    return WeaponBehaviorComponent;
}

void FPSPlayer::TiltWeaponCamera() {
    if (!weaponCameraObj) return;
    auto       t      = weaponCameraObj->transform();
    // 355 degrees is a roll of -5 at rest; zooming brings the camera almost level.
    const auto target = Quat::Euler(0, 0, zoomed ? 359.99f : 355.0f);
    // Each step covers a fifth of the angle left, so a roll of 5 degrees shrinks to 4, then 3.2,
    // and settles without a jump.
    t->SetLocalRotation(Quat::Slerp(t->localRotation(), target, 0.2f));
}

// A press always toggles the zoom; a release ends it once the press lasted longer than
// zoomDelay (0 hold: every release; 999 toggle: none; 0.4 both: a hold, not a tap).
void FPSPlayer::UpdateZoom() {
    const float now      = Time::time();
    const auto& weapon   = WeaponBehaviorComponent;
    const auto& walker   = FPSWalkerComponent;
    const bool  proneMov = walker && walker->proneMove;
    // Everything that forbids zooming is folded into the input. Starting a reload or hiding the
    // weapon with the button held therefore counts as a release, and the end of it as a new press.
    const bool  wanted = InputComponent && InputComponent->zoomHold && weapon && weapon->canZoom &&
                        !(IronsightsComponent && IronsightsComponent->reloading) && !proneMov &&
                        !(walker && walker->hideWeapon);
    // Moving prone ends the zoom whatever the button does. Both latches go to the released state,
    // so a button still held afterwards counts as a fresh press and zooms again.
    if (proneMov) {
        zoomed         = false;
        zoomStartState = false;
        zoomEndState   = true;
    } else if (wanted && !zoomStartState) {
        zoomStart      = now;
        zoomStartState = true;
        zoomEndState   = false;
        zoomed         = !zoomed;
    } else if (!wanted && !zoomEndState) {
        zoomEnd        = now;
        zoomEndState   = true;
        zoomStartState = false;
        // Both times are on the game clock, so the delay is scaled by its speed: at 0.35, a delay
        // of 0.4 s becomes 0.14 s of game time, which is still 0.4 s for the person playing.
        if (now - zoomStart > zoomDelay * Time::timeScale()) zoomed = false;
    }
    // zoomBtnState lets the stop time be stamped once, on the first step without zoom. Stamping it
    // every step would keep the crosshair's 0.2 s wait from ever ending.
    if (zoomed) {
        zoomBtnState = true;
    } else if (zoomBtnState) {
        zoomStopTime = now;
        zoomBtnState = false;
    }
}

void FPSPlayer::UpdateCrosshair() {
    // With no crosshair there is no lock to show, so autofire is released before leaving.
    if (!CrosshairGuiObjInstance) {
        autofireTargetLocked = false;
        return;
    }
    const Ref<Image> image = CrosshairImage();
    if (!image) return;
    const auto& weapon    = WeaponBehaviorComponent;
    const float now       = Time::time();
    const bool  reloading = IronsightsComponent && IronsightsComponent->reloading;
    const bool  melee     = weapon && weapon->meleeSwingDelay != 0;
    const bool  unarmed =
        !weapon || GameState::GetInstance().currentWeapon == GameState::AllGuns::Unarmed;

    // Melee weapons and bare hands keep their crosshair through a reload or zoom.
    if ((reloading || zoomed) && !melee && !unarmed) {
        crosshairVisibleState = false;
    } else if (!crosshairVisibleState) {
        // The crosshair returns once the magazine is full or the last reload's time has run out,
        // and more than 0.2 s after the zoom ended.
        const bool shellDone = !weapon || weapon->bulletsToReload == weapon->bulletsPerClip ||
                               weapon->reloadLastStartTime + weapon->reloadLastTime < now;
        if (shellDone && now - zoomStopTime > 0.2f) crosshairVisibleState = true;
    }

    Color      c = image->color;
    // shown implies that weapon is set, which is why the autofire condition below can use weapon
    // without testing it again.
    const bool shown =
        crosshairVisibleState && crosshairEnabled && weapon && weapon->showAimingCrosshair;
    if (shown) {
        c.a = 0.25f;
        if (weapon->targetlock) {
            c = Color(1, 0.05f, 0.05f, c.a);
        } else {
            c = Color(1, 1, 1, c.a);
        }
    } else {
        // Hiding only makes the image transparent; the object stays active and its scale keeps
        // easing below.
        c.a = 0;
    }
    image->color = c;
    // The lock follows its conditions every step, so autofire never stays on once they fail.
    autofireTargetLocked = shown && weapon->targetlock && PlayerPrefs::GetInt("autofire", 0) == 1 &&
                           GameState::GetInstance().AutoFireValid();

    const float aim    = weapon ? weapon->aimDistance : 85;
    // A longer aimDistance gives a smaller crosshair: 15 gives 70 / 70 + 0.5 = 1.5, 50 gives 1,
    // and 85 or more gives 0.5. Below 15 it stays at 1.5, so the scale has no jump there.
    const float target = aim < 15 ? 1.5f : (85 - std::min(aim, 85.0f)) / 70 + 0.5f;
    factor += (target - factor) * 0.2f;
    // The size is taken from the base rectangle each time, so the scaling does not build up from
    // step to step.
    if (crosshairRect_) crosshairRect_->sizeDelta = orignalScaleMax.size() * factor;
}

// The instance must be set, as UpdateCrosshair has checked. Image and rectangle are cached
// together; if no image was found, the search runs again on the next call.
Ref<Image> FPSPlayer::CrosshairImage() {
    if (!crosshairImage_ || crosshairOwner_ != CrosshairGuiObjInstance) {
        crosshairOwner_ = CrosshairGuiObjInstance;
        crosshairImage_ = CrosshairGuiObjInstance->GetComponentInChildren<Image>(true);
        crosshairRect_ =
            crosshairImage_ ? crosshairImage_->GetComponent<RectTransform>() : Ref<RectTransform>();
    }
    return crosshairImage_;
}

// Sends "PickUpItem" and "ActivateObject" up from a usable collider in front of the camera while
// the use input is held. No control sets that input, so the ray is cast only when it is.
void FPSPlayer::UseRay() {
    const bool useHold = InputComponent && InputComponent->useHold;
    // pickUpBtnState is true only on the first step of a hold, because the last line of the method
    // clears it while the input stays down. A press made during a reload or weapon switch is thus
    // used up and has to be repeated.
    if (useHold && pickUpBtnState) {
        const auto& walker    = FPSWalkerComponent;
        const auto& weapon    = WeaponBehaviorComponent;
        const bool  reloading = (IronsightsComponent && IronsightsComponent->reloading) ||
                               (weapon && weapon->lastReload);
        const bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
        // The walker must carry nothing, must not be pushing forward or back while able to run,
        // and must have stopped sprinting more than 0.4 s ago.
        const bool walkerFree =
            !walker || (!walker->holdingObject && (!walker->canRun || walker->inputY == 0) &&
                        Time::time() - walker->sprintStopTime > 0.4f);
        Ref<Camera> camera = Camera::main();
        RaycastHit  hit;
        // A taller player has higher eyes, so the ray grows by the same height to reach as far
        // down.
        const float reach = (walker ? walker->playerHeightMod : 0) + 2.1f;
        if (!reloading && !switching && walkerFree && camera &&
            Physics::Raycast(camera->transform()->position(), camera->transform()->forward(), hit,
                             reach, rayMask) &&
            hit.collider && hit.collider->CompareTag("Usable")) {
            hit.collider->SendMessageUpwards("PickUpItem", {},
                                             SendMessageOptions::DontRequireReceiver);
            hit.collider->SendMessageUpwards("ActivateObject", {},
                                             SendMessageOptions::DontRequireReceiver);
            pickUpBtnState = false;
            if (walker) walker->CancelSprint();
        }
    }
    pickUpBtnState = !useHold;
}
