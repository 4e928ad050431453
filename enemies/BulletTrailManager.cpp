#include "enemies/BulletTrailManager.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

namespace {

const int resetHook = EngineHooks::reset().Add([] { BulletTrailManager::instance = nullptr; });

}  // namespace

void BulletTrailManager::Awake() {
    instance = this;
}

void BulletTrailManager::Start() {
    if (!bulletTrailPrefab) {
        Log::Warning("BulletTrailManager on '{}': no tracer template; shots draw no tracers",
                     name());
        return;
    }
    for (int i = 0; i < poolCount; ++i) {
        Ref<GameObject> tracer = Instantiate(bulletTrailPrefab);
        tracer->SetActive(false);
        if (auto trail = tracer->GetComponent<TrailRenderer>()) trail->Clear();
        bulletTrailsPool.push_back(tracer);
    }
}

// The static handle lets go, so the manager and its tracers go with their scene.
void BulletTrailManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

Ref<GameObject> BulletTrailManager::GetBulletFromPool() {
    for (const Ref<GameObject>& tracer : bulletTrailsPool) {
        if (!tracer || tracer->activeSelf()) continue;
        tracer->SetActive(true);
        return tracer;
    }
    return {};
}

void BulletTrailManager::ReturnBulletToPool(const Ref<GameObject>& bullet, float sec) {
    if (!bullet) return;
    StartCoroutine(FreeBullet(bullet, sec));
}

// A negative trail time hides the trail until the next borrower makes it positive again. It is
// made negative rather than negated, so a tracer handed back twice stays hidden.
Routine BulletTrailManager::FreeBullet(Ref<GameObject> bullet, float sec) {
    co_await WaitForSeconds{sec};
    if (!bullet) co_return;
    if (auto body = bullet->GetComponent<Rigidbody>()) body->isKinematic = true;
    if (auto trail = bullet->GetComponent<TrailRenderer>()) trail->time = -std::abs(trail->time);
    bullet->SetActive(false);
}

REGISTER_COMPONENT(BulletTrailManager) {
    type.Field("bulletTrailPrefab", &BulletTrailManager::bulletTrailPrefab)
        .Field("poolCount", &BulletTrailManager::poolCount);
}
