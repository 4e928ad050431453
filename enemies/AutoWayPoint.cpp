/*
 * Links patrol nodes of one group that can see each other and answers which linked node is nearest
 * to a point. Waking only marks the shared graph stale; the first Start or EnsureGraph call after
 * that pays for one rebuild. The rebuild fills the shared list before any node links itself,
 * because every node draws its links from that list.
 */
#include "enemies/AutoWayPoint.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"

namespace {

constexpr float kFindClosestRange = 75;  // m

// The statics outlive a scene, so the engine's reset empties the list and restores the default
// radius.
const int resetHook = EngineHooks::reset().Add([] {
    AutoWayPoint::waypointsObj.clear();
    AutoWayPoint::kLineOfSightCapsuleRadius = 0.25f;
});

}  // namespace

void AutoWayPoint::Awake() {
    graphStale_ = true;
}

void AutoWayPoint::Start() {
    EnsureGraph();
}

// A node that goes lets go of its links and leaves the list: nodes of an unloaded scene would
// otherwise hold each other (and be held by the list) for good.
void AutoWayPoint::OnDestroy() {
    connected.clear();
    std::erase_if(waypointsObj,
                  [this](const Ref<AutoWayPoint>& node) { return !node || node.get() == this; });
}

void AutoWayPoint::EnsureGraph() {
    if (graphStale_) RebuildWaypointList();
}

void AutoWayPoint::RebuildWaypointList() {
    graphStale_  = false;
    waypointsObj = FindObjectsOfType<AutoWayPoint>();
    for (size_t i = waypointsObj.size(); i-- > 0;)
        if (waypointsObj[i]) waypointsObj[i]->RecalculateConnectedWaypoints();
}

void AutoWayPoint::RecalculateConnectedWaypoints() {
    connected.clear();
    const Vector3 from = transform()->position();
    for (size_t i = waypointsObj.size(); i-- > 0;) {
        const Ref<AutoWayPoint>& node = waypointsObj[i];
        // The node itself is not skipped: its own test is a capsule of zero length. IsLastOfPath
        // relies on that entry: with four nodes in mutual sight each has 4 connections, so number
        // 4 is the last.
        if (!node || node->waypointGroup != waypointGroup) continue;
        if (!Physics::CheckCapsule(from, node->transform()->position(), kLineOfSightCapsuleRadius,
                                   capsuleMask))
            connected.push_back(node);
    }
}

Ref<AutoWayPoint> AutoWayPoint::FindClosest(Vector3 pos, int waypointsToFollow) const {
    Ref<AutoWayPoint> closest;
    float             best = kFindClosestRange;
    for (size_t i = connected.size(); i-- > 0;) {
        const Ref<AutoWayPoint>& node = connected[i];
        if (!node || node->waypointGroup != waypointsToFollow) continue;
        const float d = Vec3::Distance(pos, node->transform()->position());
        // The comparison is strict, so a node at exactly 75 m is not found, and of two equally
        // near nodes the first one met stays.
        if (d < best) {
            best    = d;
            closest = node;
        }
    }
    return closest;
}

REGISTER_COMPONENT(AutoWayPoint) {
    type.Field("waypointGroup", &AutoWayPoint::waypointGroup)
        .Field("waypointNumber", &AutoWayPoint::waypointNumber)
        .Field("capsuleMask", &AutoWayPoint::capsuleMask);
}
