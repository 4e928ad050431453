// PlayerWeapons: bringing a weapon into the hand (lowering the old one, raising the new one), the
// switch button, the dormant cycles, and dropping.

#include "core/GameState.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "player/CameraKick.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/Ironsights.h"
#include "player/PlayerShared.h"
#include "player/PlayerWeapons.h"

namespace {

// Moves the player from one weapon slot to another and keeps the shared state in step with it. The
// switch button, the cycles and a drop choose a slot and pass it to Select, which starts the
// SelectWeapon coroutine. That lowers the old weapon, waits 0.2 s unless the scene has just begun,
// raises the new one and points the sights, player and camera kick at it. DropWeapon sets
// dropWeapon, SelectNext reads it and SelectWeapon clears it.
constexpr float kSwitchSoundAfter = 2;  // s after the scene loads: switches before are silent

bool PastSceneStart() {
    return Time::timeSinceLevelLoad() > kSwitchSoundAfter;
}

const char* SprintClipName(const WeaponBehavior& weapon) {
    return weapon.PistolSprintAnim ? "PistolSprinting" : "RifleSprinting";
}

// Null when the weapon has no Animation or lacks the clip, so a weapon without a sprint pose is
// still switched, only without that movement.
AnimationState* SprintClip(const WeaponBehavior& weapon) {
    auto clips = weapon.GetComponent<Animation>();
    return clips ? clips->FindState(SprintClipName(weapon)) : nullptr;
}

}  // namespace

// Out-of-range numbers, empty slots and objects without a WeaponBehavior all give an empty
// reference, so callers need one test only.
Ref<WeaponBehavior> PlayerWeapons::Slot(int slot) const {
    if (slot < 0 || slot >= SlotCount()) return {};
    const Ref<GameObject>& obj = weaponOrder[static_cast<size_t>(slot)];
    return obj ? obj->GetComponent<WeaponBehavior>() : Ref<WeaponBehavior>();
}

Ref<WeaponBehavior> PlayerWeapons::CurrentWeaponBehavior() const {
    return Slot(currentWeapon);
}

// The coroutine is started only on an active object; while the holder is inactive the request is
// dropped, not kept for later.
void PlayerWeapons::Select(int slot) {
    if (gameObject()->activeInHierarchy()) StartCoroutine(SelectWeapon(slot));
}

// A refused selection still names the slot in GameState.currentWeapon, as the game always did.
Routine PlayerWeapons::SelectWeapon(int n) {
    GameState::GetInstance().currentWeapon = static_cast<GameState::AllGuns>(n);
    dropWeapon                             = false;
    if (n < 0 || n >= SlotCount() || !weaponOrder[static_cast<size_t>(n)]) {
        Log::Warning("PlayerWeapons on '{}': INDEX OUT OF RANGE = {}", name(), n);
        co_return;
    }
    // Slot 0 may be taken without being owned, which makes it the fallback when nothing else is
    // left.
    if ((!Owned(n) && n != 0) || WalkerHidesWeapon()) co_return;
    if (n != 0)
        if (auto none = Slot(0)) none->haveWeapon = false;

    // Lower the weapon in hand.
    if (FPSPlayerComponent) FPSPlayerComponent->zoomed = false;
    // Read before the flag is cleared below, because the shell reload branch depends on it.
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    if (auto old = CurrentWeaponBehaviorComponent) {
        // A shell-by-shell reload is broken off by playing "Neutral" on the weapon mesh and
        // clearing its count of loaded shells, so the next reload counts from 0.
        if (old->ShellReload() && reloading && old->weaponMesh)
            if (auto mesh = old->weaponMesh->GetComponent<Animation>())
                if (auto* neutral = mesh->FindState("Neutral")) {
                    neutral->speed = 1.5f;
                    mesh->Play("Neutral");
                    old->bulletsReloaded = 0;
                }
        if (old->gameObject()->activeInHierarchy()) old->StopCoroutine("Reload");
    }
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    // Set one frame back, so the time since the switch is already one frame long in this same
    // frame.
    switchTime = Time::time() - Time::deltaTime();

    const bool late = PastSceneStart();
    if (late) {
        if (player::SoundFxOn() && mainCamTransform)
            PlayAt(changesnd, mainCamTransform->position());
        if (mainCamera)
            if (auto clips = mainCamera->GetComponent<Animation>();
                clips && clips->FindState("CameraSwitch")) {
                clips->Rewind("CameraSwitch");
                clips->CrossFade("CameraSwitch", 0.35f);
            }
    }
    // Sampled once, before the wait, so the lowering and the raising use the same pose even if the
    // player starts or stops running in between.
    const bool runPose =
        FPSWalkerComponent && (FPSWalkerComponent->canRun || FPSWalkerComponent->proneMove);
    if (auto old = CurrentWeaponBehaviorComponent)
        if (auto* sprint = SprintClip(*old)) {
            // The end of the sprint clip serves as the lowered pose. A running player's weapon is
            // put there directly; otherwise the clip plays forward from its start to lower it.
            if (runPose) {
                sprint->SetNormalizedTime(1);
            } else {
                sprint->SetNormalizedTime(0);
                sprint->speed = 1.5f;
                old->GetComponent<Animation>()->CrossFade(sprint->name(), 0.00025f);
            }
        }
    if (late) {
        if (IronsightsComponent) {
            // The offset depends on the old weapon, still the current one here; a melee weapon
            // gets -1.2 and the others -0.4.
            const bool melee =
                CurrentWeaponBehaviorComponent && CurrentWeaponBehaviorComponent->Melee();
            IronsightsComponent->switchMove = melee ? -1.2f : -0.4f;
        }
        // Until this wait ends, currentWeapon and the component references still name the old
        // weapon. In the first 2 s of a scene there is no wait and the switch completes in one go.
        co_await WaitForSeconds{0.2f};
    }

    // Raise the new one; every other slot goes back to the holder and off.
    for (int i = 0; i < SlotCount(); ++i) {
        const Ref<GameObject>& obj    = weaponOrder[static_cast<size_t>(i)];
        auto                   weapon = Slot(i);
        if (!obj || !weapon) continue;
        if (i != n) continue;
        obj->SetActive(true);
        currentWeapon = n;
        auto    t     = obj->transform();
        Vector3 local = t->localPosition();
        // A local y of 0 becomes -0.3, so the weapon starts low. The result depends on the height
        // before, and the loop below puts unused slots back on the holder, which gives their next
        // raise a fresh start.
        local.y       = local.y * 2 - 0.3f;
        t->SetLocalPosition(local);
        if (late && IronsightsComponent) IronsightsComponent->switchMove = 0;
        if (auto* sprint = SprintClip(*weapon)) {
            sprint->SetNormalizedTime(1);
            // From the clip's end, a negative speed plays it backwards and raises the weapon; a
            // running player gets a positive speed and the weapon stays in the sprint pose.
            sprint->speed = runPose ? 1.5f : -1.5f;
            weapon->GetComponent<Animation>()->CrossFade(sprint->name(), 0.00025f);
        }
        // These references change together with currentWeapon; one left behind would have its
        // owner act on the weapon just put away.
        if (IronsightsComponent) {
            IronsightsComponent->gun                     = t;
            IronsightsComponent->gunObj                  = obj;
            IronsightsComponent->WeaponBehaviorComponent = weapon;
        }
        if (FPSPlayerComponent) FPSPlayerComponent->WeaponBehaviorComponent = weapon;
        if (CameraKickComponent) CameraKickComponent->gun = obj;
        CurrentWeaponBehaviorComponent = weapon;
    }
    for (int i = 0; i < SlotCount(); ++i) {
        const Ref<GameObject>& obj    = weaponOrder[static_cast<size_t>(i)];
        auto                   weapon = Slot(i);
        if (!obj || i == n) continue;
        // The unused weapon is left at the holder with its sprint clip at the end and sprintState
        // set, matching the lowered pose from which the next raise starts.
        obj->transform()->SetPosition(transform()->position());
        if (weapon) {
            if (auto* sprint = SprintClip(*weapon)) sprint->SetNormalizedTime(1);
            weapon->sprintState = true;
        }
        obj->SetActive(false);
    }
}

void PlayerWeapons::SelectWeaponPrimary() {
    Select(static_cast<int>(GameState::GetInstance().primaryWeapon));
    if (action) action->sprite.name = shoot;
}

void PlayerWeapons::SelectWeaponTertiary(int gun) {
    // The gun is recorded as the tertiary weapon even if SelectWeapon then refuses it.
    GameState::GetInstance().tertiaryWeapon = static_cast<GameState::AllGuns>(gun);
    Select(gun);
}

// With showAllWeapons the button walks the inventory and wraps, so with 3 guns index 2 goes to 0.
// Otherwise it goes from firstWeapon to backupWeapon to the knife and back, and any other weapon
// in hand also leads to firstWeapon.
void PlayerWeapons::SelectWeaponNext() {
    auto& game = GameState::GetInstance();
    if (!game.shouldAllowWeaponSwitch) return;
    if (game.showAllWeapons) {
        const auto& inventory = game.playerWeaponsInInventory;
        if (inventory.empty()) return;
        currentIndexForFullWeaponsList =
            (currentIndexForFullWeaponsList + 1) % static_cast<int>(inventory.size());
        Select(static_cast<int>(inventory[static_cast<size_t>(currentIndexForFullWeaponsList)]));
        return;
    }
    int         next  = firstWeapon;
    std::string image = shoot;
    if (currentWeapon == firstWeapon) {
        next = backupWeapon;
    } else if (currentWeapon == backupWeapon) {
        next  = static_cast<int>(GameState::AllGuns::Knife);
        image = knifeImg;
    }
    Select(next);
    if (action) action->sprite.name = image;
}

void PlayerWeapons::SelectPrevious() {
    const int n = SlotCount();
    for (int step = 1; step < n; ++step) {
        // Adding n keeps the index from going negative: with 5 slots and slot 1 in hand the order
        // is 0, 4, 3, 2. The current slot is not tried, so if no other is owned nothing happens.
        const int i = (currentWeapon - step + n) % n;
        if (Owned(i)) {
            Select(i);
            return;
        }
    }
}

void PlayerWeapons::SelectNext() {
    const int n = SlotCount();
    for (int step = 1; step < n; ++step) {
        const int i = (currentWeapon + step) % n;
        if (currentWeapon + step >= n && i == n - 1) continue;
        // While dropWeapon is set the backup slot is passed over and the search goes on.
        if (Owned(i) && !(dropWeapon && i == backupWeapon)) {
            Select(i);
            return;
        }
    }
}

// Takes the following slot, or 0 after the last, without looking for an owned one; SelectWeapon
// refuses it if it cannot be used.
void PlayerWeapons::SelectAny() {
    Select(currentWeapon + 1 < SlotCount() ? currentWeapon + 1 : 0);
}

// Swaps weapon n for the grenade hands and selects n again about 2.3 s later. throwGrenade must be
// set before this first runs; otherwise it stops after ending the zoom and the reload.
Routine PlayerWeapons::GrenadeThrow(int n) {
    if (FPSPlayerComponent) FPSPlayerComponent->zoomed = false;
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    if (auto old = CurrentWeaponBehaviorComponent; old && old->gameObject()->activeInHierarchy())
        old->StopCoroutine("Reload");
    switchTime = Time::time() - Time::deltaTime();
    if (!PastSceneStart() || !throwGrenade) co_return;
    if (player::SoundFxOn() && mainCamTransform) PlayAt(changesnd, mainCamTransform->position());
    if (mainCamera)
        if (auto clips = mainCamera->GetComponent<Animation>();
            clips && clips->FindState("CameraSwitch")) {
            clips->Rewind("CameraSwitch");
            clips->CrossFade("CameraSwitch", 0.35f);
        }
    if (IronsightsComponent) {
        const bool melee =
            CurrentWeaponBehaviorComponent && CurrentWeaponBehaviorComponent->Melee();
        IronsightsComponent->switchMove = melee ? -1.2f : -0.4f;
    }
    // Leaves time for the lowering before weapon n is hidden and the grenade hands are shown.
    co_await WaitForSeconds{0.3f};
    if (n >= 0 && n < SlotCount()) player::SetActive(weaponOrder[static_cast<size_t>(n)], false);
    player::SetActive(grenadePlayer, true);
    if (fireAnim) fireAnim->CrossFade("Fire");
    if (IronsightsComponent) IronsightsComponent->switchMove = 0;
    co_await WaitForSeconds{2};
    Log::Info("here");
    Select(n);
    throwGrenade = false;
}

// A null animation ends it at once; a looping clip holds it until something stops that clip.
Routine PlayerWeapons::WaitForAnimation(Ref<Animation> animation) {
    while (animation && animation->isPlaying()) co_await NextFrame{};
}

void PlayerWeapons::UpdateTotalWeapons() {
    totalWeapons = 0;
    // Starts at 1, as slot 0 is not counted; weapons without addsToTotalWeaps are left out too.
    for (int i = 1; i < SlotCount(); ++i)
        if (auto weapon = Slot(i); weapon && weapon->haveWeapon && weapon->addsToTotalWeaps)
            ++totalWeapons;
}

void PlayerWeapons::DropWeapon(int n) {
    auto weapon = Slot(n);
    if (!weapon) {
        Log::Warning("PlayerWeapons on '{}': INDEX OUT OF RANGE = {}", name(), n);
        return;
    }
    // Cleared before UpdateTotalWeapons below, so the total no longer includes the dropped weapon.
    weapon->haveWeapon = false;
    if (aSources.size() > 1 && aSources[1]) aSources[1]->Stop();

    const float forward = FPSWalkerComponent ? FPSWalkerComponent->inputY : 0;
    float       impulse = 4;
    // A living player throws with 8 when moving forward, 4 standing and 2 moving back; a dead one
    // with 4 when moving forward and otherwise 2.
    if (deadDropped)
        impulse = forward > 0 ? 4 : 2;
    else if (forward > 0)
        impulse = 8;
    else if (forward < 0)
        impulse = 2;

    if (currentWeapon != 0 && (deadDropped || currentWeapon != backupWeapon)) dropWeapon = true;
    UpdateTotalWeapons();

    if (weapon->weaponDropObj && mainCamTransform && playerObj) {
        const Vector3 ahead = playerObj->transform()->forward();
        // The weapon appears a little ahead of and below the camera. The direction is that of
        // playerObj, while the rotation is the camera's.
        const Vector3 at    = mainCamTransform->position() + ahead * 0.25f - Vec3::up * 0.25f;
        auto          drop  = Instantiate(weapon->weaponDropObj, at, mainCamTransform->rotation());
        if (auto body = drop->GetComponent<Rigidbody>()) {
            body->AddForce(ahead * impulse, ForceMode::Impulse);
            // The upper bound is exclusive, so the draw is 0 or 1 and each axis spins either way
            // with equal chance.
            const float spinUp    = Random::Range(0, 2) == 0 ? 7.0f : -7.0f;
            const float spinRight = Random::Range(0, 2) == 0 ? 7.0f : -7.0f;
            body->AddRelativeTorque(Vector3(0, spinUp, 0), ForceMode::Impulse);
            body->AddRelativeTorque(Vector3(spinRight, 0, 0), ForceMode::Impulse);
        }
    }

    // Death leads to slot 0. A living player is moved on only when no counted weapon remains: to
    // an owned backup if hitPoints is above 1, else to slot 0.
    if (deadDropped) {
        Select(0);
    } else if (totalWeapons == 0 && currentWeapon != 0 && currentWeapon != backupWeapon) {
        const bool alive = FPSPlayerComponent && FPSPlayerComponent->hitPoints > 1;
        Select(Owned(backupWeapon) && alive ? backupWeapon : 0);
    }
}
