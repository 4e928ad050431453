/*
 * Keeps a scene-wide list of covers and answers searches over it. Awake publishes the instance,
 * through which covers read the blocking layers, and Start fills the list from the tagged objects.
 * A search does not mark its result occupied; that happens in CoverParent::OccupyCoverPoint, and
 * until then another search can return the same cover.
 */
#include "enemies/CoverPointsManager.h"

#include <algorithm>

#include "enemies/CoverParent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace {

// Initialising this constant registers the hook; the engine's reset then clears the static handle,
// which would otherwise outlast it.
const int resetHook = EngineHooks::reset().Add([] { CoverPointsManager::instance = nullptr; });

}  // namespace

CoverPointsManager::CoverPointsManager()                          = default;
CoverPointsManager::CoverPointsManager(const CoverPointsManager&) = default;
CoverPointsManager::~CoverPointsManager()                         = default;

void CoverPointsManager::Awake() {
    instance = this;
}

void CoverPointsManager::Start() {
    for (const Ref<GameObject>& tagged : GameObject::FindGameObjectsWithTag("coverPoint")) {
        Ref<CoverParent> cover = tagged->GetComponent<CoverParent>();
        if (!cover)
            Log::Warning(
                "CoverPointsManager on '{}': '{}' is tagged coverPoint but has no "
                "CoverParent; no soldier takes cover there",
                name(), tagged->name);
        coverPoints.push_back(cover);
    }
}

// The static handle lets go, so the registry and its covers go with their scene.
void CoverPointsManager::OnDestroy() {
    // Only the current holder clears the handle, so a manager that woke later keeps its place.
    if (instance.get() == this) instance = nullptr;
}

// A cover whose prop has gone tests false and is passed over like an empty entry.
Ref<CoverParent> CoverPointsManager::CoverValidAndAvailable(Vector3 aiPosition,
                                                            Vector3 targetPosition,
                                                            float   shootRange) {
    const float      toTarget = Vec3::Distance(aiPosition, targetPosition);
    Ref<CoverParent> best;
    float            bestDistance = 0;
    for (const Ref<CoverParent>& cover : coverPoints) {
        if (!cover || cover->occupied) continue;
        const Vector3 position = cover->transform()->position();
        const float   distance = Vec3::Distance(position, aiPosition);
        // With the soldier at 0 and the target at 20 on a line, a cover at 8 passes (8 < 20 and 8
        // < 12); one at 12 fails, being only 8 from the target.
        if (distance >= toTarget || distance >= Vec3::Distance(position, targetPosition)) continue;
        // Compared before the line casts, so only a cover that would beat the best so far pays for
        // them.
        if (best && distance >= bestDistance) continue;
        if (!cover->CanSeeTarget(shootRange, targetPosition) ||
            !cover->CanSeeTarget(shootRange, aiPosition))
            continue;
        best         = cover;
        bestDistance = distance;
    }
    return best;
}

void CoverPointsManager::RemoveCoverPoint(const Ref<CoverParent>& cp) {
    if (!cp.get()) return;  // the empty entries stay
    // Matched by raw pointer, because a handle whose object has gone tests false but still holds
    // the pointer.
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
    type.Field("coverPoints", &CoverPointsManager::coverPoints)
        .Field("searchMask", &CoverPointsManager::searchMask);
}
