/*
 * Spawns a grenade at the hand and hands it over to GrenadeScript, which does the flying and
 * exploding. ThrowGrenade checks its references and the distance first, then copies the caller's
 * radius and damage into the new script and arms the throw; nothing is kept between calls.
 */
#include "player/GrenadeThrow.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "player/GrenadeScript.h"

namespace {
constexpr float kMinThrowDistance = 5;   // m
constexpr float kFuse             = 4;   // s
constexpr float kLift             = 40;  // added to the height difference in the throw strength
}  // namespace

void GrenadeThrow::ThrowGrenade(const Ref<Transform>& target, float radius,
                                float damageMultiplier) {
    Log::Info("***Throwing Grenade***");
    if (!target || !shootPointObject || !GrenadeObject) {
        Log::Warning("GrenadeThrow on '{}': no {}; nothing thrown", name(),
                     !target             ? "target"
                     : !shootPointObject ? "hand"
                                         : "grenade template");
        return;
    }
    const auto  hand = shootPointObject->transform();
    const float dist = Vec3::Distance(hand->position(), target->position());
    if (dist <= kMinThrowDistance) return;
    auto thrown = Instantiate(GrenadeObject, hand->position(), hand->rotation());
    auto script = thrown->GetComponent<GrenadeScript>();
    if (!script) {
        Log::Warning("GrenadeThrow on '{}': the grenade template has no GrenadeScript", name());
        return;
    }
    // The hand stands in as the thrower, since GrenadeScript takes the throw direction from this
    // object's forward.
    script->player           = shootPointObject;
    script->forceDirection   = hand->forward();
    script->radius           = radius;
    script->damageMultiplier = damageMultiplier;
    script->isEnemyGrenade   = true;
    // Distance times lifted height difference: a target 10 m away and 1 m below the hand gives 10
    // * (-1 + 40) = 390.
    script->force            = dist * (target->position().y - hand->position().y + kLift);
    script->explodeTimer     = kFuse;
    // Requests the impulse, which GrenadeScript applies on its next physics step with the values
    // set above.
    script->grenade          = true;
}

REGISTER_COMPONENT(GrenadeThrow) {
    type.Field("GrenadeObject", &GrenadeThrow::GrenadeObject)
        .Field("shootPointObject", &GrenadeThrow::shootPointObject);
}
