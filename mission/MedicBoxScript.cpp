/*
 * Heals the player who enters the trigger, shows a text and removes the box. OnTriggerEnter stores
 * the player's object and calls PickUpItem, which finds the FPSPlayer, compares its health with
 * the maximum and then either reports full health or heals. PickUpItem is also registered by name
 * and relies on playerObj being set by then.
 */
#include "mission/MedicBoxScript.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "hud/PowerUpNotifier.h"
#include "mission/LevelObjects_Shared.h"
#include "player/FPSPlayer.h"
#include "player/Pickups_Shared.h"

void MedicBoxScript::Start() {
    myTransform     = transform();
    powerUpNotifier = GameObject::FindWithTag("PowerUp");
}

void MedicBoxScript::OnTriggerEnter(const Ref<Collider>& other) {
    if (!other || other->gameObject()->tag != "Player") return;
    playerObj = other->gameObject();
    PickUpItem();
}

void MedicBoxScript::PickUpItem() {
    // A call by name can come before anyone has touched the box; without a stored player nothing
    // happens.
    if (!playerObj) return;
    // The player's body carries the tag; its vitals may sit on the rig above it.
    auto player = playerObj->GetComponent<FPSPlayer>();
    if (!player) player = playerObj->GetComponentInParent<FPSPlayer>();
    if (!player) return;
    auto notifier = pickups::Notifier(powerUpNotifier);
    // At full health the method returns before the heal, the sound and the removal, so the box
    // stays for later.
    if (player->hitPoints >= player->maximumHitPoints) {
        if (notifier) notifier->Picked("Health Full!");
        return;
    }
    // A missing notifier costs just the text; the healing below still takes place.
    if (notifier)
        notifier->Picked(notifyText);
    else
        levelobjects::LogMissing(*this, "power-up notifier", "no pick-up text");
    player->HealPlayer(healthToAdd);
    // The sound is played at a position and before the box is destroyed, so it needs no audio
    // source on the box.
    pickups::PlayAt(pickupSound, transform()->position(), 1);
    if (removeOnUse) Destroy(gameObject());
}

REGISTER_COMPONENT(MedicBoxScript) {
    using B = MedicBoxScript;
    type.Field("playerObj", &B::playerObj)
        .Field("powerUpNotifier", &B::powerUpNotifier)
        .Field("pickupSound", &B::pickupSound)
        .Field("fullSound", &B::fullSound)
        .Field("myTransform", &B::myTransform)
        .Field("notifyText", &B::notifyText)
        .Field("healthToAdd", &B::healthToAdd)
        .Field("removeOnUse", &B::removeOnUse)
        .Method("PickUpItem", &B::PickUpItem);
}
