/*
 * Passes damage received by this component on to the player's FPSPlayer, which Start looks up once
 * unless it is already assigned.
 */
#include "player/LeanColliderDamage.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "player/CameraKick.h"
#include "player/FPSPlayer.h"

LeanColliderDamage::LeanColliderDamage()                          = default;
LeanColliderDamage::LeanColliderDamage(const LeanColliderDamage&) = default;
LeanColliderDamage::~LeanColliderDamage()                         = default;

// The search goes from the main camera to its CameraKick and on to playerObj. If a link is missing
// the reference stays empty.
void LeanColliderDamage::Start() {
    if (FPSPlayerComponent) return;
    if (Ref<Camera> main = Camera::main())
        if (auto kick = main->GetComponent<CameraKick>(); kick && kick->playerObj)
            FPSPlayerComponent = kick->playerObj->GetComponent<FPSPlayer>();
}

// Without a player the damage is dropped.
void LeanColliderDamage::ApplyDamage(float damage) {
    if (FPSPlayerComponent) FPSPlayerComponent->ApplyDamage(damage, false);
}

REGISTER_COMPONENT(LeanColliderDamage) {
    type.Field("FPSPlayerComponent", &LeanColliderDamage::FPSPlayerComponent)
        .Method("ApplyDamage", &LeanColliderDamage::ApplyDamage);
}
