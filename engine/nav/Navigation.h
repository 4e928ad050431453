#pragma once
// Navigation: one mesh of walkable polygons for the loaded scene, paths over it and nearest-point
// queries. Units are metres and degrees, positions are world space; main thread only.
//
// The mesh is baked when a scene loads, from the enabled non-trigger colliders of its
// navigation-static objects (GameObject::isStatic), with the settings below taken from the scene
// document: "settings": {"navigation": {"agentRadius": 0.5, ...}}. Every key is optional:
//   "agentRadius"    0.5   m     clearance kept from walls and ledges
//   "agentHeight"    2     m     headroom an agent needs
//   "agentClimb"     0.4   m     highest step walked up or down
//   "agentSlope"     45    deg   steepest walkable slope (0..89)
//   "cellSize"       0.25  m     width of the bake's voxels (0.02..2); finer is slower
//   "cellHeight"     0.1   m     height of the bake's voxels (0.01..1)
//   "tileSize"       128   cells width of one mesh tile (16..512)
//   "minRegionArea"  2     m^2   smaller walkable islands are dropped
// A bad value is logged with the scene and the key, and its default is kept. Bakes are cached by
// content (the triangles and the settings), so loading the same scene again does not bake again.
// A triangle is walkable when its plane is within agentSlope of level, whichever way it faces.
// Box, sphere and capsule colliders are solids: their inside is filled, so no floor is found in
// them; mesh colliders are surfaces.
//
// Every query fails without a log line while there is no mesh (false, PathInvalid).
// Areas: the bake makes one area, 0 ("Walkable"), bit 0 of an area mask; AllAreas passes all.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine::nav {
struct PathAccess;
}

// One source of bake input: triangles (three indices per triangle into `vertices`, world space).
// A solid is closed and convex; its inside is filled.
struct NavMeshBuildSource {
    std::vector<Vector3> vertices;
    std::vector<int>     indices;
    bool                 solid = false;

    // A solid axis-aligned box (centre and full size in m, world space), as twelve triangles.
    static NavMeshBuildSource Box(Vector3 center, Vector3 size);
};

struct NavMeshBuildSettings {
    float agentRadius   = 0.5f;   // m
    float agentHeight   = 2.0f;   // m
    float agentClimb    = 0.4f;   // m
    float agentSlope    = 45.0f;  // degrees
    float cellSize      = 0.25f;  // m
    float cellHeight    = 0.1f;   // m
    int   tileSize      = 128;    // cells
    float minRegionArea = 2.0f;   // m^2

    // The "navigation" object of a scene's settings JSON; `where` names the scene in log lines.
    static NavMeshBuildSettings FromSceneSettings(std::string_view settingsJson,
                                                  std::string_view where);
};

enum class NavMeshPathStatus {
    PathComplete,  // reaches the target (its point on the mesh, see CalculatePath)
    PathPartial,   // ends at the reachable point nearest to the target
    PathInvalid    // no path: the start is off the mesh, or nothing was computed
};

// A computed path: its corners and status. Agents can take one with NavMeshAgent::SetPath.
class NavMeshPath {
  public:
    std::vector<Vector3> corners;  // m, world; the start on the mesh first, the end last
    NavMeshPathStatus    status = NavMeshPathStatus::PathInvalid;

    // Drops the corners; the path is then invalid.
    void ClearCorners();

  private:
    friend struct engine::nav::PathAccess;
    std::vector<std::uint64_t> polygons_;  // the mesh polygons crossed, start to end
    std::uint64_t              meshVersion_ = 0;
};

// The result of SamplePosition.
struct NavMeshHit {
    Vector3 position{0, 0, 0};           // m, the nearest point on the mesh
    float   distance = Mathf::Infinity;  // m, from the query point to `position`
    int     mask     = 0;                // area mask of the polygon found
    bool    hit      = false;
};

struct NavMeshStats {
    int bakes     = 0;  // bakes run since the engine reset
    int cacheHits = 0;  // meshes taken from the bake cache instead
    int tiles     = 0;  // of the current mesh
    int polygons  = 0;  // of the current mesh
    int triangles = 0;  // input triangles of the current mesh
};

class NavMesh {
  public:
    static constexpr int AllAreas = -1;

    // --- Baking
    // Bakes a mesh from sources and makes it the current one. Bad indices and non-finite vertices
    // are logged and their triangles skipped. False (and no mesh) when nothing walkable remains.
    static bool Bake(const std::vector<NavMeshBuildSource>& sources,
                     const NavMeshBuildSettings&            settings = {});
    // The same for one surface (no solids).
    static bool Bake(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                     const NavMeshBuildSettings& settings = {});
    // Bakes from the active scene's navigation-static colliders and its settings; what a scene
    // load does. False (and no mesh) when the scene has nothing walkable.
    static bool                        BuildFromScene();
    static void                        Clear();
    static bool                        HasMesh();
    static const NavMeshBuildSettings& Settings();  // of the current mesh
    static NavMeshStats                Stats();

    // --- Queries
    // A path from `source` to `target` over the polygons of `areaMask`. An end counts as on the
    // mesh within twice the agent radius across and the agent height up or down. True for a
    // complete path or a partial one (the target is unreachable or off the mesh); false
    // (PathInvalid, no corners) when `source` is off the mesh or no mesh is within 10 m of the
    // target.
    static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);
    // The nearest point on the mesh within `maxDistance` (m) of `sourcePosition`.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask);
};
