// WeaponBehavior: the reload key, the automatic reload of an empty magazine and the reload
// sequence, a whole magazine after reloadTime or one step of cartridges at a time.

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/math/Random.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/PlayerShared.h"
#include "player/WeaponBehavior.h"

namespace {

// Sprinting input is compared by its size on either axis, so 0.75 itself still allows a reload and
// -0.8 refuses it.
constexpr float kFirstSeconds = 2;      // s after a scene load in which reloads are refused
constexpr float kSprintInput  = 0.75f;  // sprinting input beyond which reloads are refused
constexpr float kFade         = 0.35f;  // s of the reload clips' cross-fades

// Plays a clip from its beginning. The rewind comes before the cross-fade so that a clip still
// playing from an earlier reload does not carry on from where it was. A missing component or clip
// is skipped, which also makes the GetState call below valid.
void Restart(const Ref<Animation>& clips, const char* clip, float speed) {
    if (!clips || !clips->FindState(clip)) return;
    clips->Rewind(clip);
    clips->GetState(clip).speed = speed;
    clips->CrossFade(clip, kFade);
}

void SetSpeed(const Ref<Animation>& clips, const char* clip, float speed) {
    if (!clips) return;
    if (auto* state = clips->FindState(clip)) state->speed = speed;
}

}  // namespace

// --- Every frame: the reload key

void WeaponBehavior::ReloadKey() {
    const bool pressed = InputComponent && InputComponent->reloadPress;
    // A partly filled magazine can be reloaded by key, a full one cannot, and without reserve ammo
    // there is nothing to load.
    if (!pressed || Reloading() || ammo <= 0 || bulletsLeft >= bulletsPerClip) return;
    // The last shot must be at least fireRate seconds old and the trigger released.
    if (Time::time() - shootStartTime < fireRate || FireHeld()) return;
    sprintReloadState = true;
    StartCoroutine("Reload");
}

// --- Every physics step: the automatic reload of an empty magazine

void WeaponBehavior::AutoReload() {
    const auto& walker = FPSWalkerComponent;
    // Moving at a sprint puts the automatic reload off until a later step, unless the trigger is
    // held, lastReload is set or the sprint is being cancelled.
    if (walker && walker->sprintActive && walker->moving && !FireHeld() && !lastReload &&
        !walker->cancelSprint)
        return;
    if (ShellReload() && Reloading() && FireHeld() && bulletsReloaded >= 2 * bulletsToReload)
        return;
    const float now = Time::time();
    // Each of these blocks the start. The Reloading() test keeps a second sequence from being
    // started over a running one, since this runs every physics step and the magazine stays empty
    // during the wait.
    if ((walker && walker->hideWeapon) || bulletsLeft > 0 || now - shootStartTime < fireRate ||
        !canShoot || ammo <= 0 || Reloading() || Switching() || now - startTime < readyTime)
        return;
    StartCoroutine("Reload");
    auto mesh = MeshClips();
    // A step-by-step reload picks its clip speed in LoadCartridges, separately for middle and last
    // steps, so only the whole-magazine kind sets it here.
    if (!ShellReload()) SetSpeed(mesh, "Reload", reloadAnimSpeed);
    SetSpeed(mesh, "Ready", readyAnimSpeed);
}

// --- The sequence, started and stopped by its name "Reload"

bool WeaponBehavior::ReloadAllowed() const {
    const auto& walker = FPSWalkerComponent;
    const bool  sprintingHard =
        walker && walker->sprintActive && !walker->cancelSprint &&
        (std::abs(horizontal) > kSprintInput || std::abs(vertical) > kSprintInput);
    return Time::timeSinceLevelLoad() > kFirstSeconds && !sprintingHard &&
           !(walker && walker->hideWeapon) && ammo > 0;
}

Routine WeaponBehavior::Reload() {
    if (ReloadAllowed()) {
        // The zoom must be remembered before the next line clears it, because the end of the
        // sequence reads lastZoomState to decide whether to call ZoomDown.
        lastZoomState = FPSPlayerComponent && FPSPlayerComponent->zoomed;
        if (FPSPlayerComponent) FPSPlayerComponent->zoomed = false;
        if (!ShellReload()) ReloadClips();
        if (IronsightsComponent) IronsightsComponent->reloading = true;
        reloadStartTime = Time::time();
        burstState      = false;
        burstShotsFired = 0;
        // The whole-magazine kind waits before any rounds move, so stopping the coroutine during
        // the wait leaves both counts as they were. A step-by-step reload loads its first step at
        // once, while bulletsReloaded is still 0, and waits before later ones.
        if (!ShellReload() || bulletsReloaded > 0) co_await WaitForSeconds{reloadTime};
        if (ShellReload()) {
            if (!LoadCartridges()) co_return;
        } else {
            LoadMagazine();
        }
    }
    if (lastZoomState && InputComponent) InputComponent->ZoomDown();
}

void WeaponBehavior::ReloadClips() {
    PlayReloadSound(reloadSnd, Time::timeScale());
    if (mainCamTransform) {
        // PistolSprintAnim is tested first and wins over the weapon number: number 5 with the flag
        // set still gets the pistol clip.
        const char* clip = PistolSprintAnim                           ? "CameraReloadPistol"
                           : (weaponNumber == 5 || weaponNumber == 6) ? "CameraReloadAK47"
                                                                      : "CameraReloadMP5";
        Restart(mainCamTransform->GetComponent<Animation>(), clip, 1);
    }
    Restart(MeshClips(), "Reload", reloadAnimSpeed);
}

void WeaponBehavior::LoadMagazine() {
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    // Rounds only move between the two counts, so their sum stays the same. With a magazine of 30
    // holding 5, a reserve of 100 becomes 75 and the magazine 30; a reserve of 10 becomes 0 and
    // the magazine 15.
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (ammo >= bulletsNeeded) {
        ammo -= bulletsNeeded;
        bulletsLeft = bulletsPerClip;
    } else {
        bulletsLeft += ammo;
        ammo = 0;
    }
}

// One step of bulletsToReload cartridges; false once the magazine was already full. The next step
// is started last, so the weapon reads as reloading while it waits.
bool WeaponBehavior::LoadCartridges() {
    const int n      = bulletsToReload;
    bulletsNeeded    = bulletsPerClip - bulletsLeft;
    // The need is taken before any cartridges move, and the tests below rely on that. With a
    // magazine of 8 holding 5, steps of 2 and 10 in reserve, the need is 3, then 1, then 0: a
    // middle step, a last step and the closing run that returns false.
    const int needed = bulletsNeeded;
    if (needed < n) {
        const int moved = std::min(needed, ammo);
        ammo -= moved;
        bulletsLeft += moved;
    } else {
        const int moved = std::min(n, ammo);
        ammo -= moved;
        bulletsLeft += moved;
        // Only a full step is counted; a short one taken from a nearly empty reserve is not.
        if (moved == n) bulletsReloaded += n;
    }
    if (needed <= 0) {
        if (IronsightsComponent) IronsightsComponent->reloading = false;
        bulletsReloaded = 0;
        return false;
    }
    auto mesh = MeshClips();
    // Another step follows only if the need was larger than this step and some reserve is left.
    // Otherwise this is the last step, with its own sound and normal clip speed.
    if (needed > n && ammo > 0) {
        PlayReloadSound(reloadSnd, Random::Range(0.95f * Time::timeScale(), Time::timeScale()));
        SetSpeed(mesh, "Reload", shellRldAnimSpeed);
    } else {
        PlayReloadSound(reloadLastSnd, Random::Range(0.95f * Time::timeScale(), Time::timeScale()));
        SetSpeed(mesh, "Reload", 1);
        reloadLastStartTime = Time::time();
        if (IronsightsComponent) IronsightsComponent->reloading = false;
    }
    if (mesh && mesh->FindState("Reload")) {
        mesh->Rewind("Reload");
        mesh->CrossFade("Reload", kFade);
    }
    if (mainCamTransform)
        Restart(mainCamTransform->GetComponent<Animation>(), "CameraReloadSingle", 1);
    reloadEndTime = Time::time();
    StartCoroutine("Reload");
    return true;
}

void WeaponBehavior::PlayReloadSound(const std::string& clip, float pitch) {
    if (!otherfx || clip.empty() || !player::SoundFxOn()) return;
    // The pitch is set on the source before each sound, as it belongs to otherfx and not to the
    // clip.
    otherfx->pitch = pitch;
    otherfx->PlayOneShot(AudioClip::Load(clip), 1);
}

Ref<Animation> WeaponBehavior::MeshClips() const {
    // Without a mesh the result is an empty reference, which the callers here check for.
    return weaponMesh ? weaponMesh->GetComponent<Animation>() : Ref<Animation>();
}
