#include "enemies/CoverPointsManager.h"

#include <algorithm>

#include "enemies/CoverParent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace {

const int resetHook = EngineHooks::reset().Add([] { CoverPointsManager::instance = nullptr; });

}  // namespace

CoverPointsManager::CoverPointsManager()                          = default;
CoverPointsManager::CoverPointsManager(const CoverPointsManager&) = default;
CoverPointsManager::~CoverPointsManager()                         = default;

void CoverPointsManager::Awake() {
    instance = this;
}

void CoverPointsManager::Start() {
    for (const Ref<GameObject>& tagged : GameObject::FindGameObjectsWithTag("coverPoint"))
        coverPoints.push_back(tagged->GetComponent<CoverParent>());
}

// The static handle lets go, so the registry and its covers go with their scene.
void CoverPointsManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void CoverPointsManager::RemoveCoverPoint(const Ref<CoverParent>& cp) {
    if (!cp.get()) return;
    std::erase_if(coverPoints, [&](const Ref<CoverParent>& c) { return c.get() == cp.get(); });
    if (!cp) return;  // its object has gone already
    Ref<Transform> parent = cp->transform()->parent();
    if (!parent) {
        Log::Warning("CoverPointsManager on '{}': cover '{}' has no parent object to remove",
                     name(), cp->name());
        return;
    }
    Destroy(parent->gameObject());
}

REGISTER_COMPONENT(CoverPointsManager) {
    type.Field("coverPoints", &CoverPointsManager::coverPoints);
}
