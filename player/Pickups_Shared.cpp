/*
 * Gives pickups and hazards their sound, banner and player lookups. Each helper accepts an empty
 * reference or clip name and then does nothing or returns an empty result or false.
 */
#include "player/Pickups_Shared.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "hud/PowerUpNotifier.h"
#include "player/FPSPlayer.h"
#include "player/PlayerShared.h"

namespace pickups {

void PlayAt(const std::string& clip, Vector3 at, float volume) {
    if (clip.empty() || !player::SoundFxOn()) return;
    AudioSource::PlayClipAtPoint(AudioClip::Load(clip), at, volume);
}

Ref<PowerUpNotifier> Notifier(const Ref<GameObject>& banner) {
    return banner ? banner->GetComponent<PowerUpNotifier>() : Ref<PowerUpNotifier>();
}

void Show(const Ref<GameObject>& banner, const std::string& text, bool unlessRunning) {
    auto notifier = Notifier(banner);
    // A timer other than 0 marks a banner that is still running.
    if (!notifier || (unlessRunning && notifier->timer != 0)) return;
    notifier->Picked(text);
}

// The collider's own object is tried before its rigidbody's, so a hit on a child collider of the
// player's body still finds the player.
Ref<FPSPlayer> PlayerOf(const Ref<Collider>& collider) {
    if (!collider) return {};
    if (auto vitals = collider->GetComponent<FPSPlayer>()) return vitals;
    if (auto body = collider->attachedRigidbody()) return body->GetComponent<FPSPlayer>();
    return {};
}

bool IsPlayer(const Ref<Collider>& collider) {
    return collider && collider->CompareTag("Player");
}

}  // namespace pickups
