/*
 * Start frees the rig from its parent, and LateUpdate then checks the distance each frame and
 * shifts the scene's roots when it is too large.
 */
#include "player/WorldRecenter.h"

#include "engine/base/Time.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace {
constexpr int kOverlayLayer = 14;
}

void WorldRecenter::Start() {
    if (!removePrefabRoot) return;
    auto parent = transform()->parent();
    if (!parent) return;
    auto root = parent->gameObject();
    // The children must be detached first, or they would be destroyed along with the root.
    parent->DetachChildren();
    Destroy(root);
}

void WorldRecenter::LateUpdate() {
    const Vector3 p = transform()->position();
    // Squares are compared, which avoids a root: with a threshold of 700, x = z = 500 gives 500000
    // against 490000 and recentres.
    if (p.x * p.x + p.z * p.z <= threshold * threshold) return;
    worldRecenterTime   = Time::time();
    // Height is left alone.
    const Vector3 shift = Vector3(-p.x, 0, -p.z);
    objects             = SceneManager::GetActiveScene().GetRootGameObjects();
    for (const Ref<GameObject>& obj : objects)
        if (obj && obj->layer != kOverlayLayer) {
            auto t = obj->transform();
            t->SetPosition(t->position() + shift);
        }
    objects.clear();
}

REGISTER_COMPONENT(WorldRecenter) {
    type.Field("threshold", &WorldRecenter::threshold)
        .Field("refreshTerrain", &WorldRecenter::refreshTerrain)
        .Field("removePrefabRoot", &WorldRecenter::removePrefabRoot);
}
