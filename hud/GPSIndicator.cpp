/*
 * Turns a HUD arrow towards a target by the signed angle between the player's facing and the
 * offset to it. EnableGPSIndicator sets the target and needs a player, which Start takes from
 * GameController when the scene sets none. Update then rotates the arrow until DisableGPSIndicator
 * or a lost reference ends it.
 */
#include "hud/GPSIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "mission/GameController.h"

void GPSIndicator::Start() {
    if (!player && GameController::instance && GameController::instance->player1)
        player = GameController::instance->player1->transform();
    if (arrow)
        arrow->SetActive(false);
    else
        Log::Error("GPSIndicator on '{}': the arrow is not set; the indicator stays idle", name());
}

void GPSIndicator::Update() {
    if (!arrow) return;
    // Clears isActive too, so the next line returns before a null target or player is used.
    if (!target || !player) DisableGPSIndicator();
    if (!isActive) return;
    const float   angle = SignedAngleTo(player->forward(), target->position() - player->position());
    const Vector3 euler = transform()->eulerAngles();
    // The sign is flipped: a target 90 degrees to the right gives a z rotation of -90.
    transform()->SetEulerAngles(Vector3(euler.x, euler.y, -angle));
}

float GPSIndicator::SignedAngleTo(Vector3 f, Vector3 d) {
    const double lengths = std::sqrt(static_cast<double>(Vec3::SqrMagnitude(f)) *
                                     static_cast<double>(Vec3::SqrMagnitude(d)));
    float        angle   = 0;
    // Near-zero lengths would make the division meaningless; the angle then stays 0.
    if (lengths >= 1e-15) {
        // Rounding can push the quotient just past 1, where acos gives NaN.
        const double cosine = std::clamp(Vec3::Dot(f, d) / lengths, -1.0, 1.0);
        angle               = static_cast<float>(std::acos(cosine)) * Mathf::Rad2Deg;
    }
    const float cross = d.x * f.z - d.z * f.x;  // the vertical component of f x d
    return cross < 0 ? -angle : angle;
}

void GPSIndicator::EnableGPSIndicator(const Ref<Transform>& targetTransform) {
    if (!targetTransform || !player) {
        Log::Error("GPSIndicator on '{}': missing reference ({} is not set)", name(),
                   !targetTransform ? "target" : "player");
        return;
    }
    target = targetTransform;
    if (arrow) arrow->SetActive(true);
    isActive = true;
}

void GPSIndicator::DisableGPSIndicator() {
    if (arrow) arrow->SetActive(false);
    isActive = false;
}

REGISTER_COMPONENT(GPSIndicator) {
    type.Field("arrow", &GPSIndicator::arrow)
        .Field("player", &GPSIndicator::player)
        .Method("DisableGPSIndicator", &GPSIndicator::DisableGPSIndicator);
}
