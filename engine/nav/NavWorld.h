#pragma once
// Engine internals of navigation, included only by engine/nav/*.cpp: the baked tile data, the one
// live Detour mesh with its query object, the bake cache and the registered agents.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/LiveList.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"

namespace engine::nav {

static_assert(sizeof(dtPolyRef) <= sizeof(std::uint64_t));

// The output of one bake: Detour tile blobs, ready to be copied into a mesh.
struct BakedTile {
    int                        x = 0, y = 0;
    std::vector<unsigned char> data;
};
struct BakedMesh {
    dtNavMeshParams        params{};
    std::vector<BakedTile> tiles;
    int                    polygons  = 0;
    int                    triangles = 0;
};

// Checked bake input, flattened: vertices as x, y, z floats, three indices per triangle, and the
// triangle ranges of the solids.
struct BakeInput {
    std::vector<float> verts;
    std::vector<int>   tris;
    struct Range {
        int first = 0, count = 0;  // triangles
    };
    std::vector<Range> solids;
};

// Bakes tiles; null when nothing walkable comes out.
std::shared_ptr<const BakedMesh> BakeTiles(const BakeInput&            input,
                                           const NavMeshBuildSettings& settings);

// Hash of the bake input, the cache key.
std::uint64_t BakeKey(const BakeInput& input, const NavMeshBuildSettings& settings);

// The active scene's navigation-static colliders, one source each (world space).
void CollectSceneSources(std::vector<NavMeshBuildSource>& sources);

// A computed path over polygons, before string pulling.
struct PolyPath {
    std::vector<dtPolyRef> polys;
    float                  end[3]{};  // the end point, on the last polygon
    NavMeshPathStatus      status = NavMeshPathStatus::PathInvalid;
};

struct PathAccess {
    static std::vector<std::uint64_t>&       Polygons(NavMeshPath& p) { return p.polygons_; }
    static const std::vector<std::uint64_t>& Polygons(const NavMeshPath& p) { return p.polygons_; }
    static std::uint64_t&                    Version(NavMeshPath& p) { return p.meshVersion_; }
    static std::uint64_t Version(const NavMeshPath& p) { return p.meshVersion_; }
};

inline void ToDt(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vector3 FromDt(const float* p) {
    return Vector3(p[0], p[1], p[2]);
}

dtQueryFilter FilterFor(int areaMask);

class NavWorld {
  public:
    static NavWorld& Get();

    bool Ready() const { return mesh_ && query_; }
    // Makes a baked mesh the current one (a new version); agents are placed again.
    void Install(std::shared_ptr<const BakedMesh> baked, const NavMeshBuildSettings& settings);
    void Clear();
    // Mesh, cache, statistics and agents: everything, for Engine::Reset.
    void Reset();

    // The polygon nearest to `pos` within the half extents; 0 when none. `out` gets the point.
    dtPolyRef Nearest(const float* pos, const float* halfExtents, const dtQueryFilter& filter,
                      float* out) const;
    // Nearest within the tolerance of an agent on the mesh: the radius across, the height up/down.
    dtPolyRef NearestOnMesh(Vector3 pos, const dtQueryFilter& filter, float* out) const;
    // Polygons from a start on the mesh toward `target` (see NavMesh::CalculatePath).
    PolyPath FindPath(dtPolyRef start, const float* startPos, Vector3 target,
                      const dtQueryFilter& filter) const;
    // String-pulls a polygon path into corners (start and end included).
    void StraightPath(const float* startPos, const PolyPath& path,
                      std::vector<Vector3>& corners) const;
    // The status FindPath gives, without the search where reachability decides it: when no search
    // from `start` can run out of nodes or path room, the end is reached exactly when it is
    // connected to the start.
    NavMeshPathStatus PathStatus(dtPolyRef start, const float* startPos, Vector3 target,
                                 const dtQueryFilter& filter) const;

    dtNavMeshQuery*             query() const { return query_.get(); }
    std::uint64_t               version() const { return version_; }
    const NavMeshBuildSettings& settings() const { return settings_; }

    // --- Agents, updated each frame in registration order.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void StepAgents(float dt);

    // --- Cache and statistics
    std::map<std::uint64_t, std::shared_ptr<const BakedMesh>> cache;
    NavMeshStats                                              stats;

  private:
    // The polygons a search from one start can reach, each with the mask of search-node states
    // (tile sides crossed into it) it can take; `exact` when those nodes fit every search buffer.
    struct Reach {
        std::vector<unsigned char> states;  // by flat polygon index
        bool                       exact = false;
    };
    const Reach& ReachFrom(dtPolyRef start, const dtQueryFilter& filter) const;
    int          PolyIndex(dtPolyRef ref) const;
    void         IndexPolygons();

    struct MeshDeleter {
        void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };
    std::unique_ptr<dtNavMesh, MeshDeleter>       mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    NavMeshBuildSettings                          settings_;
    std::uint64_t                                 version_ = 0;
    std::vector<int>                              tileBase_;  // flat index of each tile's polygon 0
    int                                           polyCount_ = 0;
    mutable std::unordered_map<std::uint64_t, Reach> reach_;  // by start and filter flags
    detail::LiveList<NavMeshAgent>                   agents_;
};

}  // namespace engine::nav
