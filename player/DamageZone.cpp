/*
 * Sorts each collider that stays in the trigger into player, soldier or neither, and asks the
 * timer last, so that a contact with nothing to hurt does not use up the hit.
 */
#include "player/DamageZone.h"

#include "enemies/CharacterDamage.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "player/FPSPlayer.h"
#include "player/Pickups_Shared.h"

namespace {
constexpr int kCharacterLayer = 13;
}  // namespace

DamageZone::DamageZone()                  = default;
DamageZone::DamageZone(const DamageZone&) = default;
DamageZone::~DamageZone()                 = default;

void DamageZone::Start() {
    if (auto playerObj = GameObject::FindWithTag("Player"))
        FPSPlayerComponent = playerObj->GetComponent<FPSPlayer>();
}

bool DamageZone::Due() {
    const float now = Time::time();
    // At the exact due time the answer is still no. With a delay of 1.75, a hit at 10.0 sets
    // damageTime to 11.75, and the first contact after that, player or soldier, takes the next
    // hit.
    if (now <= damageTime) return false;
    damageTime = now + delay;
    return true;
}

void DamageZone::OnTriggerStay(const Ref<Collider>& other) {
    if (pickups::IsPlayer(other)) {
        if (FPSPlayerComponent && Due()) FPSPlayerComponent->ApplyDamage(damage, false);
        return;
    }
    if (other->gameObject()->layer != kCharacterLayer) return;
    auto soldier = other->GetComponent<CharacterDamage>();
    if (soldier && Due()) soldier->ApplyDamage(damage, Vec3::zero, transform()->position(), false);
}

REGISTER_COMPONENT(DamageZone) {
    type.Field("damage", &DamageZone::damage)
        .Field("delay", &DamageZone::delay)
        .Field("damageTime", &DamageZone::damageTime);
}
