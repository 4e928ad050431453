/*
 * Handles an ejected shell as two objects: this one, moved by physics, and lerpShell, which
 * follows it smoothly. Start takes spin and lifetime from the weapon in hand and hangs both on the
 * gun. FixedUpdate lets them go once ReleaseDue agrees, while parentState is set, and removes both
 * when their time is up. Contacts make one sound, and touching a moving platform removes both
 * early.
 */
#include "player/ShellEjection.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/PlayerShared.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "player/WorldRecenter.h"

ShellEjection::ShellEjection()                     = default;
ShellEjection::ShellEjection(const ShellEjection&) = default;
ShellEjection::~ShellEjection()                    = default;

namespace {

constexpr int   kPlatformLayer    = 15;     // moving platforms: a shell touching one goes at once
constexpr float kReleaseAfter     = 0.35f;  // s, the usual rig arrangement
constexpr float kReleaseOtherwise = 0.5f;
constexpr float kSoundVolume      = 0.75f;

}  // namespace

// --- First frame

void ShellEjection::Start() {
    myTransform = transform();
    // References already set are kept. The weapon is reached through the player and its
    // PlayerWeapons, so a break in that chain leaves the shell with its own spin and duration.
    if (!playerObj) playerObj = player::FindTagged("Player");
    if (playerObj) {
        playerObjTransform = playerObj->transform();
        if (!FPSPlayerComponent) FPSPlayerComponent = playerObj->GetComponent<FPSPlayer>();
        FPSWalkerComponent     = playerObj->GetComponent<FPSRigidBodyWalker>();
        WorldRecenterComponent = playerObj->GetComponent<WorldRecenter>();
    }
    if (FPSPlayerComponent) PlayerWeaponsComponent = FPSPlayerComponent->PlayerWeaponsComponent;
    if (PlayerWeaponsComponent)
        WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
    // A physics step of 0.02 s gives a divisor of 2 and one of 0.01 s gives 1, so longer steps get
    // a smaller torque.
    const float step = Time::fixedDeltaTime() * 100;
    if (WeaponBehaviorComponent) {
        shellRotateUp   = WeaponBehaviorComponent->shellRotateUp / step;
        shellRotateSide = WeaponBehaviorComponent->shellRotateSide / step;
        shellDuration   = WeaponBehaviorComponent->shellDuration;
    }
    startTime = Time::time();
    // Under the gun, the shells move along with it until Release.
    if (gunObj) {
        myTransform->SetParent(gunObj->transform());
        if (lerpShell) lerpShell->transform()->SetParent(gunObj->transform());
    }
    // Computed after the weapon's shellDuration has replaced the shell's own.
    shellRemovalTime = startTime + static_cast<float>(shellDuration);
    body_            = GetComponent<Rigidbody>();
    // Raises the limit on turning speed, which would otherwise cut a fast spin short.
    if (body_) body_->maxAngularVelocity = 100;
    // About half of the shells tumble the other way.
    if (Random::value() < 0.5f) shellRotateUp = -shellRotateUp;
    // Both start from the same point, so the visible shell does not glide in from elsewhere.
    tempPos = myTransform->position();
    if (lerpShell) lerpShell->transform()->SetPosition(tempPos);
    rotateAmt = 0.1f;
    if (body_) {
        body_->AddRelativeTorque(Vector3(0, Random::Range(rotateAmt, 0.175f) * shellRotateSide, 0));
        // With rotateAmt at 0.1 the factor lies between 0.4 and 0.6; the sideways one above lies
        // between 0.1 and 0.175.
        body_->AddRelativeTorque(Vector3(Random::Range(0.4f, 6 * rotateAmt) * shellRotateUp, 0, 0));
    }
}

// --- Every frame: the visible shell follows, turned as the physical one

void ShellEjection::Update() {
    if (!lerpShell) return;
    // At 120 frames per second the shell covers about 0.53 of the gap per frame; at 64 or fewer
    // the factor is held at 1 and it sits on the physical shell.
    tempPos = Vec3::Lerp(tempPos, myTransform->position(), std::min(1.0f, 64 * Time::deltaTime()));
    lerpShell->transform()->SetPositionAndRotation(tempPos, myTransform->rotation());
}

// --- Every physics step

void ShellEjection::FixedUpdate() {
    // Checked before the release, so a shell past its time is removed even while still on the gun.
    if (Time::time() > shellRemovalTime) return RemoveBoth();
    if (parentState && ReleaseDue()) Release();
}

// In the rig's own arrangements (the player a root object once the rig root let it go, or directly
// under the rig's root when it is kept) a shell leaves the gun after 0.35 s, at once while
// switching, sprinting or crawling; any other arrangement holds it 0.5 s.
bool ShellEjection::ReleaseDue() const {
    const float age    = Time::time() - startTime;
    const auto& walker = FPSWalkerComponent;
    bool        usual  = false;
    if (playerObjTransform) {
        // A player without a WorldRecenter counts as one whose rig root lets it go.
        const bool keepsRoot = WorldRecenterComponent && !WorldRecenterComponent->removePrefabRoot;
        const auto parent    = playerObjTransform->parent();
        if (keepsRoot)
            usual = parent && !parent->parent();
        else
            usual = !parent;
    }
    if (!usual) return age >= kReleaseOtherwise;
    if (age >= kReleaseAfter) return true;
    const bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
    // A cancelled sprint does not release the shell early, nor does lying still.
    const bool sprinting = walker && walker->sprintActive && !walker->cancelSprint;
    const bool crawling  = walker && walker->prone && walker->moving && walker->grounded;
    return switching || sprinting || crawling;
}

// Released while sprinting or running, a shell takes none of the player's speed.
void ShellEjection::Release() {
    myTransform->SetParent({});
    if (lerpShell) lerpShell->transform()->SetParent({});
    const auto& walker  = FPSWalkerComponent;
    const bool  running = walker && (walker->sprintActive || walker->canRun);
    if (body_ && !running && playerObj)
        if (auto playerBody = playerObj->GetComponent<Rigidbody>())
            body_->AddForce(playerBody->velocity(), ForceMode::VelocityChange);
    // Stops FixedUpdate from coming here again, which would add the player's speed at every step.
    parentState = false;
}

void ShellEjection::RemoveBoth() {
    // The visible shell hangs on the gun or on nothing, not on this object, so it has to be
    // destroyed separately.
    if (lerpShell) Destroy(lerpShell);
    Destroy(gameObject());
}

// --- Contacts

void ShellEjection::OnCollisionEnter(const Collision& collision) {
    // Only the first contact can sound; the flag is cleared even with sound effects off, so
    // switching them on later does not make this shell heard.
    if (soundState) {
        if (!shellSounds.empty() && player::SoundFxOn()) {
            const auto& clip = shellSounds[Random::Range(0, static_cast<int>(shellSounds.size()))];
            if (!clip.empty())
                AudioSource::PlayClipAtPoint(AudioClip::Load(clip), myTransform->position(),
                                             kSoundVolume);
        }
        soundState = false;
    }
    // Tested on every contact, not just the first. The sound above is played at a point in the
    // world, so it goes on after the shell is gone.
    if (collision.gameObject && collision.gameObject->layer == kPlatformLayer) RemoveBoth();
}

REGISTER_COMPONENT(ShellEjection) {
    using S = ShellEjection;
    type.Field("FPSPlayerComponent", &S::FPSPlayerComponent)
        .Field("playerObj", &S::playerObj)
        .Field("gunObj", &S::gunObj)
        .Field("lerpShell", &S::lerpShell)
        .Field("shellSounds", &S::shellSounds)
        .Field("shellDuration", &S::shellDuration);
}
