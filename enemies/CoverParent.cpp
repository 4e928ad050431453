/*
 * Picks the point of a cover that lies farthest from a target, and tests whether the cover has a
 * clear line to a position. Start gathers the points that both choosing methods scan through
 * FarthestPoint; occupying stores the pick and sets a flag, releasing clears only the flag. The
 * visibility test ignores the points: it measures from the cover's own transform and takes its
 * blocking layers from the CoverPointsManager.
 */
#include "enemies/CoverParent.h"

#include "enemies/CoverPointsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

namespace {

constexpr float kDegenerate = 1e-15f;  // shorter vectors have no direction to compare

}  // namespace

void CoverParent::Start() {
    childPoints = GetComponentsInChildren<Transform>(true);
    for (const Ref<Transform>& point : childPoints)
        if (auto marker = point->GetComponent<MeshRenderer>()) marker->SetEnabled(false);
}

// --- Points

Ref<Transform> CoverParent::FarthestPoint(Vector3 from) const {
    Ref<Transform> best;
    // Starting below zero lets even a point at distance 0 be chosen.
    float          bestDistance = -1;
    for (const Ref<Transform>& point : childPoints) {
        if (!point) continue;
        const float distance = Vec3::Distance(point->position(), from);
        if (distance > bestDistance) {
            best         = point;
            bestDistance = distance;
        }
    }
    return best;
}

Vector3 CoverParent::GetValidChild(Vector3 playerPosition) {
    Ref<Transform> point = FarthestPoint(playerPosition);
    return point ? point->position() : transform()->position();
}

Vector3 CoverParent::OccupyCoverPoint(Vector3 playerPosition) {
    selectedChild = FarthestPoint(playerPosition);
    occupied      = true;
    return selectedChild ? selectedChild->position() : transform()->position();
}

void CoverParent::ReleaseCoverPoint() {
    occupied = false;
}

// --- Visibility

bool CoverParent::CanSeeTarget(float shootRange, Vector3 targetPosition) {
    // Recorded before the tests, so a failed test is kept too.
    lastTargetPos          = targetPosition;
    lastShootRange         = shootRange;
    const Vector3 position = transform()->position();
    if (Vec3::Distance(position, targetPosition) > shootRange) return false;
    const auto manager = CoverPointsManager::instance;
    // Mask 0 selects no layer, so without a manager nothing blocks the line.
    const int  mask    = manager ? manager->searchMask.value : 0;
    if (Physics::Linecast(position, targetPosition, mask)) return false;
    const Vector3 forward = transform()->forward();
    const Vector3 toCover = position - targetPosition;
    if (Vec3::Magnitude(forward) < kDegenerate || Vec3::Magnitude(toCover) < kDegenerate)
        return false;
    // Angle 0 means the target is exactly behind: for a cover at the origin facing +z, a target at
    // z = -5 gives angle 0 and fails, one at z = 5 gives 180 and passes.
    return Vec3::Angle(forward, toCover) > 0;
}

REGISTER_COMPONENT(CoverParent) {
    type.Field("occupied", &CoverParent::occupied)
        .Field("selectedChild", &CoverParent::selectedChild)
        .Method("ReleaseCoverPoint", &CoverParent::ReleaseCoverPoint);
}
