/*
 * Fires one rocket per request through a coroutine: it draws the aiming error, fixes the launch
 * vector, waits, then creates the rocket and pushes it. The vector and the shoot point are kept in
 * members shared by all requests, so a caller must let one shot leave before asking for the next.
 */
#include "enemies/BazookaFire.h"

#include <algorithm>

#include "enemies/EnemyAINew.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kWidthFactor = 4;  // the spread's width per metre of the target's box
constexpr float kMinAccuracy = 1;  // % an accuracy of 0 or less counts as

}  // namespace

void BazookaFire::FireBazooka(Vector3 targetPosition, const Ref<Transform>& trans, float wait) {
    StartCoroutine(FireBazookaAfter(targetPosition, trans, wait));
}

// The aim point and the launch vector are fixed now: the rocket flies to where the target was.
Routine BazookaFire::FireBazookaAfter(Vector3 targetPosition, Ref<Transform> trans, float wait) {
    if (!trans) {
        Log::Warning("BazookaFire on '{}': no shoot point; no rocket is fired", name());
        co_return;
    }
    // Must run before the next line, which adds the inAccuracy it writes.
    CalculateInaccuracy();
    direction = targetPosition + inAccuracy - trans->position();
    t         = trans;
    co_await WaitForSeconds{wait};
    // Tested again because the shoot point may have gone during the wait.
    if (trans) Launch(trans);
    t = nullptr;
}

void BazookaFire::Launch(const Ref<Transform>& trans) {
    if (!bulletPrefab) {
        Log::Warning("BazookaFire on '{}': no rocket template; no rocket is fired", name());
        return;
    }
    // Without a firePosition the rocket starts at the shoot point; its rotation comes from the
    // shoot point in either case.
    const Vector3   from   = firePosition ? firePosition->position() : trans->position();
    Ref<GameObject> rocket = Instantiate(bulletPrefab, from, trans->rotation());
    if (auto body = rocket ? rocket->GetComponent<Rigidbody>() : Ref<Rigidbody>())
        body->AddForce(direction * Time::deltaTime() * force, ForceMode::Impulse);
}

void BazookaFire::CalculateInaccuracy() {
    inAccuracy            = Vector3(0, 0, 0);
    Ref<EnemyAINew> brain = GetComponent<EnemyAINew>();
    // The error was zeroed first, so leaving here means an exact shot rather than the previous
    // shot's error.
    if (!brain || !brain->targetPlayer || brain->targetTag != "Player" || accuracy >= 100) return;
    if (auto box = brain->target ? brain->target->GetComponent<BoxCollider>() : Ref<BoxCollider>())
        targetWidth = kWidthFactor * box->size.x;
    const float w        = targetWidth;
    const float a        = (accuracy > 0 ? accuracy : kMinAccuracy) / 100;
    // This comes to w / (2a), half the target's width at full accuracy and more below it. With w =
    // 2.8 and 75 % it is 1.4 + 0.47 = 1.87 m to either side; at 50 % it is 2.8 m. The 1 % floor on
    // accuracy keeps the division away from zero.
    inAccuracyFactor     = w / 2 + (w / a - w) / 2;
    inAccuracyFactorRand = Random::Range(-inAccuracyFactor, inAccuracyFactor);
    inAccuracy           = Vector3(inAccuracyFactorRand, 0, 0);
}

REGISTER_COMPONENT(BazookaFire) {
    type.Field("bulletPrefab", &BazookaFire::bulletPrefab)
        .Field("firePosition", &BazookaFire::firePosition)
        .Field("force", &BazookaFire::force)
        .Field("accuracy", &BazookaFire::accuracy)
        .Field("targetWidth", &BazookaFire::targetWidth)
        .Method("CalculateInaccuracy", &BazookaFire::CalculateInaccuracy);
}
