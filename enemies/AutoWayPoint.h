#pragma once
// A patrol waypoint node. Nodes of one path share a group and carry their place on it; each node
// keeps the nodes of its group that it can see, itself included. The soldiers' patrols, the fleeing
// boss and the legacy brain walk these paths; the spawner hands soldiers their first node.
//
// Path conventions the walkers rely on: a path is a group numbered 1 to N in walking order, every
// node in sight of every other; each node then has N connections, and the node whose number equals
// its count of connections is the last of the path.
//
// The graph is built once after a scene's nodes have woken (at the first node's Start, or when a
// walker asks first through EnsureGraph) rather than once per node's wake-up: every node ends with
// the connections a rebuild per wake-up gives, for a fraction of the capsule tests.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/LayerMask.h"

class AutoWayPoint : public Behaviour {
    COMPONENT(AutoWayPoint, Behaviour)
  public:
    static inline std::vector<Ref<AutoWayPoint>> waypointsObj;  // every node, by the last rebuild
    static inline float kLineOfSightCapsuleRadius = 0.25f;      // m, of the sight capsule

    std::vector<Ref<AutoWayPoint>> connected;            // same group, in sight, itself included
    int                            waypointGroup  = 0;   // path identifier
    int                            waypointNumber = 0;   // place on the path, from 1
    LayerMask                      capsuleMask    = 10;  // layers 1 and 3 block the sight capsule

    // waypointsObj = every active node; then each node, last to first, recalculates.
    static void RebuildWaypointList();
    static void UpdateWaypoints() { RebuildWaypointList(); }
    // Rebuilds when a node has woken since the last build; walkers call it before reading.
    static void EnsureGraph();

    // connected = the nodes of this group, last to first, that a capsule from here reaches freely.
    void RecalculateConnectedWaypoints();
    // The connected node of group waypointsToFollow nearest to pos, nearer than 75 m; or none.
    Ref<AutoWayPoint> FindClosest(Vector3 pos, int waypointsToFollow) const;
    // The number of this node equals its count of connections.
    bool IsLastOfPath() const { return waypointNumber == static_cast<int>(connected.size()); }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static inline bool graphStale_ = false;  // a node woke after the last build
};
