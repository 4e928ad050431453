/*
 * Deals the fatal damage on trigger entry behind a latch, which is set only once the collider
 * proves to be the player's, so that other bodies do not use it up.
 */
#include "player/ElevatorCrushCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "player/FPSPlayer.h"
#include "player/Pickups_Shared.h"

namespace {
constexpr float kSquishVolume = 0.75f;
}  // namespace

void ElevatorCrushCollider::OnTriggerEnter(const Ref<Collider>& other) {
    if (fxPlayed) return;
    auto vitals = pickups::PlayerOf(other);
    if (!vitals) return;
    fxPlayed = true;
    // One point above full health: 151 for a maximum of 150.
    vitals->ApplyDamage(vitals->maximumHitPoints + 1, false);
    pickups::PlayAt(squishSnd, vitals->transform()->position(), kSquishVolume);
}

REGISTER_COMPONENT(ElevatorCrushCollider) {
    type.Field("squishSnd", &ElevatorCrushCollider::squishSnd)
        .Field("fxPlayed", &ElevatorCrushCollider::fxPlayed);
}
