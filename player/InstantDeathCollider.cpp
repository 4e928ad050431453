#include "player/InstantDeathCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "player/FPSPlayer.h"
#include "player/Pickups_Shared.h"

// Any collider of the player's body counts as the player: removing his body's object would take
// the player with it.
void InstantDeathCollider::OnTriggerEnter(const Ref<Collider>& other) {
    if (auto vitals = pickups::PlayerOf(other)) {
        vitals->ApplyDamage(vitals->maximumHitPoints + 1, false);
        return;
    }
    if (auto body = other->attachedRigidbody())
        Destroy(body->gameObject());
    else
        Destroy(other->gameObject());
}

REGISTER_COMPONENT(InstantDeathCollider) {}
