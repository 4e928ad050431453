// The navigation service: the current mesh and its queries, the bake cache, the scene hooks and
// the per-frame agent step.

#include "engine/nav/Navigation.h"

#include <DetourCommon.h>
#include <DetourNode.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"

using engine::nav::NavWorld;
using engine::nav::PathAccess;

namespace engine::nav {

namespace {

constexpr int    kMaxPathPolys = 1024;
constexpr int    kMaxCorners   = 256;
constexpr int    kQueryNodes   = 8192;
constexpr float  kTargetSearch = 10.0f;  // m, half extent of the search for a target off the mesh
constexpr int    kCacheEntries = 16;
constexpr size_t kReachEntries = 1024;  // starts whose reach is kept before the table starts over

// dtQueryFilter::passFilter, which the library does not export.
bool Passes(const dtQueryFilter& filter, const dtPoly& poly) {
    return (poly.flags & filter.getIncludeFlags()) != 0 &&
           (poly.flags & filter.getExcludeFlags()) == 0;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

dtQueryFilter FilterFor(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    return f;
}

NavWorld& NavWorld::Get() {
    static NavWorld* world = new NavWorld();  // never destroyed: agents may go after it at exit
    return *world;
}

void NavWorld::Install(std::shared_ptr<const BakedMesh> baked, const NavMeshBuildSettings& s) {
    Clear();
    if (!baked) return;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&baked->params))) {
        Log::Error("NavMesh: the baked mesh could not be set up");
        return;
    }
    for (const BakedTile& tile : baked->tiles) {
        auto* data = static_cast<unsigned char*>(dtAlloc(tile.data.size(), DT_ALLOC_PERM));
        std::copy(tile.data.begin(), tile.data.end(), data);
        if (dtStatusFailed(mesh->addTile(data, static_cast<int>(tile.data.size()),
                                         DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            Log::Error("NavMesh: tile ({}, {}) could not be added", tile.x, tile.y);
        }
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        Log::Error("NavMesh: the mesh query could not be set up");
        return;
    }
    mesh_     = std::move(mesh);
    query_    = std::move(query);
    settings_ = s;
    IndexPolygons();
    stats.tiles     = static_cast<int>(baked->tiles.size());
    stats.polygons  = baked->polygons;
    stats.triangles = baked->triangles;
    ++version_;
    std::vector<Ref<NavMeshAgent>> agents = agents_.Items();
    for (Ref<NavMeshAgent>& a : agents)
        if (a)
            detail::Guarded(*a, "NavMeshAgent.Place",
                            [&] { a->Place(a->transform()->position(), true); });
}

void NavWorld::Clear() {
    query_.reset();
    mesh_.reset();
    tileBase_.clear();
    polyCount_ = 0;
    reach_.clear();
    settings_       = NavMeshBuildSettings{};
    stats.tiles     = 0;
    stats.polygons  = 0;
    stats.triangles = 0;
    ++version_;
}

void NavWorld::Reset() {
    Clear();
    cache.clear();
    stats = NavMeshStats{};
    agents_.Clear();
}

dtPolyRef NavWorld::NearestOnMesh(Vector3 pos, const dtQueryFilter& filter, float* out) const {
    if (!Finite(pos)) return 0;
    const float across = std::max(2.0f * settings_.agentRadius, 2.0f * settings_.cellSize);
    const float ext[3] = {across, settings_.agentHeight, across};
    float       p[3];
    ToDt(pos, p);
    return Nearest(p, ext, filter, out);
}

dtPolyRef NavWorld::Nearest(const float* pos, const float* ext, const dtQueryFilter& filter,
                            float* out) const {
    if (!Ready()) return 0;
    dtPolyRef ref = 0;
    if (dtStatusFailed(query_->findNearestPoly(pos, ext, &filter, &ref, out)) || !ref) return 0;
    // The search takes polygons whose bounds meet the box; the point found must be in it too.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(out[i] - pos[i]) > ext[i]) return 0;
    return ref;
}

PolyPath NavWorld::FindPath(dtPolyRef start, const float* startPos, Vector3 target,
                            const dtQueryFilter& filter) const {
    PolyPath result;
    if (!Ready() || !start || !Finite(target)) return result;
    float tp[3], endPos[3];
    ToDt(target, tp);
    bool      near   = true;
    dtPolyRef endRef = NearestOnMesh(target, filter, endPos);
    if (!endRef) {
        near               = false;
        const float ext[3] = {kTargetSearch, kTargetSearch, kTargetSearch};
        endRef             = Nearest(tp, ext, filter, endPos);
        if (!endRef) return result;
    }
    dtPolyRef      polys[kMaxPathPolys];
    int            count = 0;
    const dtStatus status =
        query_->findPath(start, endRef, startPos, endPos, &filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return result;
    result.polys.assign(polys, polys + count);
    const bool reached = polys[count - 1] == endRef;
    if (reached)
        dtVcopy(result.end, endPos);
    else
        query_->closestPointOnPoly(polys[count - 1], tp, result.end, nullptr);
    result.status = near && reached && !dtStatusDetail(status, DT_PARTIAL_RESULT)
                        ? NavMeshPathStatus::PathComplete
                        : NavMeshPathStatus::PathPartial;
    return result;
}

void NavWorld::StraightPath(const float* startPos, const PolyPath& path,
                            std::vector<Vector3>& corners) const {
    corners.clear();
    if (!Ready() || path.polys.empty()) return;
    float         verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef     refs[kMaxCorners];
    int           count = 0;
    query_->findStraightPath(startPos, path.end, path.polys.data(),
                             static_cast<int>(path.polys.size()), verts, flags, refs, &count,
                             kMaxCorners);
    corners.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) corners.push_back(FromDt(&verts[i * 3]));
}

NavMeshPathStatus NavWorld::PathStatus(dtPolyRef start, const float* startPos, Vector3 target,
                                       const dtQueryFilter& filter) const {
    if (!Ready() || !start || !Finite(target)) return NavMeshPathStatus::PathInvalid;
    const bool startFine = mesh_->isValidPolyRef(start) && std::isfinite(startPos[0]) &&
                           std::isfinite(startPos[1]) && std::isfinite(startPos[2]);
    const Reach* reach = startFine ? &ReachFrom(start, filter) : nullptr;
    if (!reach || !reach->exact) return FindPath(start, startPos, target, filter).status;
    float           endPos[3];
    const dtPolyRef endRef = NearestOnMesh(target, filter, endPos);
    if (endRef)
        return reach->states[static_cast<size_t>(PolyIndex(endRef))]
                   ? NavMeshPathStatus::PathComplete
                   : NavMeshPathStatus::PathPartial;
    float       tp[3];
    const float ext[3] = {kTargetSearch, kTargetSearch, kTargetSearch};
    ToDt(target, tp);
    return Nearest(tp, ext, filter, endPos) ? NavMeshPathStatus::PathPartial
                                            : NavMeshPathStatus::PathInvalid;
}

// A flood over the links the search follows (those whose polygon passes the filter). A search
// makes one node per polygon and state, the state being the tile side crossed into the polygon
// (none for the start), so the flood bounds its nodes and the length of any path it returns.
const NavWorld::Reach& NavWorld::ReachFrom(dtPolyRef start, const dtQueryFilter& filter) const {
    const std::uint64_t key = static_cast<std::uint64_t>(start) |
                              static_cast<std::uint64_t>(filter.getIncludeFlags()) << 32 |
                              static_cast<std::uint64_t>(filter.getExcludeFlags()) << 48;
    if (reach_.size() >= kReachEntries && !reach_.count(key)) reach_.clear();
    auto [it, fresh] = reach_.try_emplace(key);
    Reach& r         = it->second;
    if (!fresh) return r;
    r.states.assign(static_cast<size_t>(polyCount_), 0);
    r.states[static_cast<size_t>(PolyIndex(start))] = 1;
    std::vector<dtPolyRef> open{start};
    while (!open.empty()) {
        const dtPolyRef ref = open.back();
        open.pop_back();
        const dtMeshTile* tile = nullptr;
        const dtPoly*     poly = nullptr;
        mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
            const dtLink& link = tile->links[i];
            if (!link.ref) continue;
            const dtMeshTile* nextTile = nullptr;
            const dtPoly*     nextPoly = nullptr;
            mesh_->getTileAndPolyByRefUnsafe(link.ref, &nextTile, &nextPoly);
            if (!Passes(filter, *nextPoly)) continue;
            unsigned char& states = r.states[static_cast<size_t>(PolyIndex(link.ref))];
            if (!states) open.push_back(link.ref);
            states |= static_cast<unsigned char>(1u << (link.side != 0xff ? link.side >> 1 : 0));
        }
    }
    int nodes = 0;
    for (unsigned char states : r.states) nodes += std::popcount(states);
    static_assert(DT_MAX_STATES_PER_NODE <= 8);
    r.exact = nodes <= std::min(kQueryNodes, kMaxPathPolys);
    return r;
}

int NavWorld::PolyIndex(dtPolyRef ref) const {
    unsigned int salt = 0, tile = 0, poly = 0;
    mesh_->decodePolyId(ref, salt, tile, poly);
    return tileBase_[tile] + static_cast<int>(poly);
}

void NavWorld::IndexPolygons() {
    const dtNavMesh* mesh = mesh_.get();
    tileBase_.assign(static_cast<size_t>(mesh->getMaxTiles()), 0);
    polyCount_ = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile            = mesh->getTile(i);
        tileBase_[static_cast<size_t>(i)] = polyCount_;
        if (tile && tile->header) polyCount_ += tile->header->polyCount;
    }
}

void NavWorld::Register(NavMeshAgent& agent) {
    agents_.Add(&agent);
}

void NavWorld::Unregister(NavMeshAgent& agent) {
    agents_.Remove(&agent);
}

void NavWorld::StepAgents(float dt) {
    if (agents_.Items().empty()) return;
    std::vector<Ref<NavMeshAgent>> agents = agents_.Items();  // an agent may switch others off
    for (Ref<NavMeshAgent>& a : agents)
        if (a && a->IsActiveAndEnabled())
            detail::Guarded(*a, "NavMeshAgent.Step", [&] { a->Step(dt); });
}

}  // namespace engine::nav

// --- Settings ------------------------------------------------------------------------------

NavMeshBuildSettings NavMeshBuildSettings::FromSceneSettings(std::string_view settingsJson,
                                                             std::string_view where) {
    NavMeshBuildSettings s;
    if (settingsJson.empty()) return s;
    const nlohmann::json doc = nlohmann::json::parse(settingsJson, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("Navigation settings of '{}': not a JSON object; defaults used", where);
        return s;
    }
    auto it = doc.find("navigation");
    if (it == doc.end()) return s;
    if (!it->is_object()) {
        Log::Warning("Navigation settings of '{}': \"navigation\" must be an object; defaults used",
                     where);
        return s;
    }
    struct Key {
        const char* name;
        float*      f;
        int*        i;
        float       lo, hi;
    };
    const Key keys[] = {
        {"agentRadius", &s.agentRadius, nullptr, 0.05f, 10},
        {"agentHeight", &s.agentHeight, nullptr, 0.1f, 20},
        {"agentClimb", &s.agentClimb, nullptr, 0, 10},
        {"agentSlope", &s.agentSlope, nullptr, 0, 89},
        {"cellSize", &s.cellSize, nullptr, 0.02f, 2},
        {"cellHeight", &s.cellHeight, nullptr, 0.01f, 1},
        {"tileSize", nullptr, &s.tileSize, 16, 512},
        {"minRegionArea", &s.minRegionArea, nullptr, 0, 1000},
    };
    for (auto& [name, value] : it->items()) {
        const Key* key = nullptr;
        for (const Key& k : keys)
            if (name == k.name) key = &k;
        if (!key) {
            Log::Warning("Navigation settings of '{}': unknown key \"{}\"", where, name);
            continue;
        }
        const bool ok = value.is_number() && value.get<double>() >= key->lo &&
                        value.get<double>() <= key->hi && (!key->i || value.is_number_integer());
        if (!ok) {
            Log::Warning(
                "Navigation settings of '{}': \"{}\" must be a {} from {} to {}; the "
                "default is kept",
                where, name, key->i ? "whole number" : "number", key->lo, key->hi);
            continue;
        }
        if (key->f) *key->f = value.get<float>();
        if (key->i) *key->i = value.get<int>();
    }
    return s;
}

// --- Paths ---------------------------------------------------------------------------------

void NavMeshPath::ClearCorners() {
    corners.clear();
    polygons_.clear();
    status = NavMeshPathStatus::PathInvalid;
}

// --- Baking --------------------------------------------------------------------------------

bool NavMesh::Bake(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                   const NavMeshBuildSettings& settings) {
    return Bake({NavMeshBuildSource{vertices, indices, false}}, settings);
}

bool NavMesh::Bake(const std::vector<NavMeshBuildSource>& sources,
                   const NavMeshBuildSettings&            settings) {
    NavWorld& w = NavWorld::Get();
    w.Clear();
    engine::nav::BakeInput input;
    int                    badIndex = 0, badVertex = 0;
    for (size_t si = 0; si < sources.size(); ++si) {
        const NavMeshBuildSource& src = sources[si];
        if (src.indices.size() % 3 != 0)
            Log::Warning(
                "NavMesh.Bake: source {} has {} indices, not a whole number of "
                "triangles; the last {} are ignored",
                si, src.indices.size(), src.indices.size() % 3);
        const int base  = static_cast<int>(input.verts.size() / 3);
        const int first = static_cast<int>(input.tris.size() / 3);
        for (const Vector3& v : src.vertices)
            input.verts.insert(input.verts.end(), {v.x, v.y, v.z});
        for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
            bool ok = true;
            for (size_t k = 0; k < 3 && ok; ++k) {
                const int i = src.indices[t + k];
                if (i < 0 || static_cast<size_t>(i) >= src.vertices.size()) {
                    ok = false;
                    ++badIndex;
                } else if (!engine::nav::Finite(src.vertices[static_cast<size_t>(i)])) {
                    ok = false;
                    ++badVertex;
                }
            }
            if (ok)
                input.tris.insert(
                    input.tris.end(),
                    {base + src.indices[t], base + src.indices[t + 1], base + src.indices[t + 2]});
        }
        const int count = static_cast<int>(input.tris.size() / 3) - first;
        if (src.solid && count > 0) input.solids.push_back({first, count});
    }
    if (badIndex)
        Log::Warning("NavMesh.Bake: {} triangles index past their source's vertices; skipped",
                     badIndex);
    if (badVertex)
        Log::Warning("NavMesh.Bake: {} triangles have a non-finite vertex; skipped", badVertex);
    if (input.tris.empty()) return false;

    const std::uint64_t                           key = engine::nav::BakeKey(input, settings);
    std::shared_ptr<const engine::nav::BakedMesh> baked;
    if (auto it = w.cache.find(key); it != w.cache.end()) {
        baked = it->second;
        ++w.stats.cacheHits;
    } else {
        baked = engine::nav::BakeTiles(input, settings);
        ++w.stats.bakes;
        if (w.cache.size() >= engine::nav::kCacheEntries) w.cache.erase(w.cache.begin());
        w.cache[key] = baked;  // an empty bake is remembered too
    }
    if (!baked) return false;
    w.Install(baked, settings);
    return w.Ready();
}

bool NavMesh::BuildFromScene() {
    const Scene&         scene = SceneManager::GetActiveScene();
    NavMeshBuildSettings settings =
        NavMeshBuildSettings::FromSceneSettings(scene.settingsJson(), scene.name());
    std::vector<NavMeshBuildSource> sources;
    engine::nav::CollectSceneSources(sources);
    if (sources.empty()) {
        NavWorld::Get().Clear();
        return false;
    }
    const bool ok = Bake(sources, settings);
    if (!ok)
        Log::Warning("NavMesh: scene '{}' has navigation-static colliders but nothing walkable",
                     scene.name());
    return ok;
}

void NavMesh::Clear() {
    NavWorld::Get().Clear();
}

bool NavMesh::HasMesh() {
    return NavWorld::Get().Ready();
}

const NavMeshBuildSettings& NavMesh::Settings() {
    return NavWorld::Get().settings();
}

NavMeshStats NavMesh::Stats() {
    return NavWorld::Get().stats;
}

// --- Queries -------------------------------------------------------------------------------

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    NavWorld&           w      = NavWorld::Get();
    const dtQueryFilter filter = engine::nav::FilterFor(areaMask);
    float               start[3];
    const dtPolyRef     startRef = w.NearestOnMesh(source, filter, start);
    if (!startRef) return false;
    const engine::nav::PolyPath found = w.FindPath(startRef, start, target, filter);
    if (found.status == NavMeshPathStatus::PathInvalid) return false;
    w.StraightPath(start, found, path.corners);
    path.status = found.status;
    PathAccess::Polygons(path).assign(found.polys.begin(), found.polys.end());
    PathAccess::Version(path) = w.version();
    return true;
}

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    hit          = NavMeshHit{};
    hit.position = sourcePosition;
    NavWorld& w  = NavWorld::Get();
    if (!w.Ready() || !(maxDistance > 0) || !engine::nav::Finite(sourcePosition)) return false;
    const float         r      = std::min(maxDistance, 1e6f);
    const float         ext[3] = {r, r, r};
    const dtQueryFilter filter = engine::nav::FilterFor(areaMask);
    float               p[3], out[3];
    engine::nav::ToDt(sourcePosition, p);
    const dtPolyRef ref = w.Nearest(p, ext, filter, out);
    if (!ref) return false;
    const Vector3 found = engine::nav::FromDt(out);
    const float   d     = Vec3::Distance(found, sourcePosition);
    if (d > maxDistance) return false;
    unsigned char area = 0;
    w.query()->getAttachedNavMesh()->getPolyArea(ref, &area);
    hit.position = found;
    hit.distance = d;
    hit.mask     = 1 << area;
    hit.hit      = true;
    return true;
}

// --- Hooks ---------------------------------------------------------------------------------

namespace {

// Agents step at the start of each frame, with the frame's game time (none while paused).
struct NavigationHooks {
    NavigationHooks() {
        EngineHooks::input().Add([] { NavWorld::Get().StepAgents(Time::deltaTime()); });
        EngineHooks::sceneUnloading().Add([] { NavWorld::Get().Clear(); });
        EngineHooks::reset().Add([] { NavWorld::Get().Reset(); });
        SceneManager::sceneLoaded().Add([](const Scene&) { NavMesh::BuildFromScene(); });
    }
};
const NavigationHooks hooks;

}  // namespace

NavMeshBuildSource NavMeshBuildSource::Box(Vector3 center, Vector3 size) {
    NavMeshBuildSource src;
    src.solid       = true;
    const Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i)
        src.vertices.push_back(center +
                               Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces)
        for (int t : {f[0], f[1], f[2], f[0], f[2], f[3]}) src.indices.push_back(t);
    return src;
}
