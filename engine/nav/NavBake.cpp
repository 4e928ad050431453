// The bake: triangles to Detour tiles through Recast's voxel pipeline, one tile at a time
// (tiles are independent, so several are built side by side and added in grid order).

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/base/Log.h"
#include "engine/nav/NavWorld.h"

namespace engine::nav {

namespace {

constexpr unsigned short kWalkableFlag = 1;  // flag of area 0, tested against area masks
constexpr int            kVertsPerPoly = 6;

// Overloads pick the Recast free function by pointer type, so an RcPtr releases its object on each
// early return in BuildTile.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastDeleter>;

// A solid's triangles that face up or down (the others never meet a vertical line), and its
// footprint.
struct Solid {
    // Triangle numbers, not vertex indices: triangle t uses the three entries of the index array
    // from t * 3. Near-vertical triangles are left out here but still count towards the bounds
    // below.
    std::vector<int> tris;
    float            minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

// What the tile builds share and only read. It mostly holds references, so the vectors behind them
// must outlive the worker threads; BakeTiles joins the threads before its locals go.
struct TileJob {
    const std::vector<float>&         verts;
    const std::vector<int>&           tris;
    const std::vector<unsigned char>& areas;
    const std::vector<float>&         triBounds;  // per triangle: min x, min z, max x, max z
    const std::vector<Solid>&         solids;
    // Complete except for bmin and bmax, which BuildTile fills in its own copy.
    rcConfig                          base;
    float                             gridMin[3];
    float                             gridMax[3];
    const NavMeshBuildSettings&       settings;
};

// Fills the inside of a solid: in each cell whose centre it covers, one span from its lowest to
// its highest surface there. Merged with the faces' spans, the top keeps the faces' area.
void FillSolid(rcContext& ctx, const TileJob& job, const Solid& solid, rcHeightfield& hf) {
    const float cs = hf.cs, ch = hf.ch;
    // The footprint is cut to the tile's field, border included, so a large solid costs each tile
    // only the cells it covers there.
    const int   x0 = std::max(0, static_cast<int>(std::floor((solid.minX - hf.bmin[0]) / cs)));
    const int   z0 = std::max(0, static_cast<int>(std::floor((solid.minZ - hf.bmin[2]) / cs)));
    const int   x1 =
        std::min(hf.width - 1, static_cast<int>(std::floor((solid.maxX - hf.bmin[0]) / cs)));
    const int z1 =
        std::min(hf.height - 1, static_cast<int>(std::floor((solid.maxZ - hf.bmin[2]) / cs)));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const float px = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs;
            const float pz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs;
            // Inverted start values: if no triangle covers the cell centre, hi stays below lo and
            // the cell is skipped further down. A column that meets only one height has no
            // thickness and is skipped too.
            float       lo = 1e30f, hi = -1e30f;
            for (int t : solid.tris) {
                const float* b = &job.triBounds[static_cast<size_t>(t) * 4];
                if (px < b[0] || px > b[2] || pz < b[1] || pz > b[3]) continue;
                const float* v0 = &job.verts[static_cast<size_t>(job.tris[t * 3]) * 3];
                const float* v1 = &job.verts[static_cast<size_t>(job.tris[t * 3 + 1]) * 3];
                const float* v2 = &job.verts[static_cast<size_t>(job.tris[t * 3 + 2]) * 3];
                // Twice the signed area of the triangle seen from above. It is not zero, because
                // BakeTiles keeps near-vertical triangles out of solid.tris. Its sign does not
                // matter: for the opposite winding the numerators of u and w change sign with it.
                const float  d =
                    (v1[0] - v0[0]) * (v2[2] - v0[2]) - (v2[0] - v0[0]) * (v1[2] - v0[2]);
                const float u =
                    ((px - v0[0]) * (v2[2] - v0[2]) - (v2[0] - v0[0]) * (pz - v0[2])) / d;
                const float w =
                    ((v1[0] - v0[0]) * (pz - v0[2]) - (px - v0[0]) * (v1[2] - v0[2])) / d;
                // u and w are the weights of v1 and v2. A point on an edge counts as inside, so no
                // gap opens between neighbours; a shared edge hit twice does no harm to a minimum
                // and maximum.
                if (u < 0 || w < 0 || u + w > 1) continue;
                const float y = v0[1] + u * (v1[1] - v0[1]) + w * (v2[1] - v0[1]);
                lo            = std::min(lo, y);
                hi            = std::max(hi, y);
            }
            if (hi <= lo) continue;
            // Rounded outwards to whole cells. With ch = 0.2, a column from 0.5 to 1.1 above the
            // field's floor gives floor(2.5) = 2 and ceil(5.5) = 6. BakeTiles has already refused
            // inputs too tall for the span range.
            const int smin = std::clamp(static_cast<int>(std::floor((lo - hf.bmin[1]) / ch)), 0,
                                        RC_SPAN_MAX_HEIGHT);
            const int smax = std::clamp(static_cast<int>(std::ceil((hi - hf.bmin[1]) / ch)),
                                        smin + 1, RC_SPAN_MAX_HEIGHT);
            // When two merged tops lie within walkableClimb, Recast keeps the larger area id.
            // RC_NULL_AREA is the lowest, so a walkable face on top of the solid stays walkable.
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                      static_cast<unsigned short>(smax), RC_NULL_AREA, job.base.walkableClimb);
        }
    }
}

// Recast's ledge filter, with one change: the spread of reachable neighbour floors allowed around a
// span is what the slope limit gives over two cells, not the climb. On a ramp the floors uphill and
// downhill of a cell differ by two cells' rise, so with the climb as the limit every ramp steeper
// than atan(climb / 2 cells) was cut as a ledge, well below the slope limit. A drop of more than
// the climb to any neighbour still makes a ledge.
void FilterLedgeSpans(int walkableHeight, int walkableClimb, int slopeSpread, rcHeightfield& hf) {
    const int w = hf.width, h = hf.height;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The pass reads only the heights of neighbouring spans, not their areas, so clearing
            // one span's area does not change the verdict on another and the scan order is free.
            for (rcSpan* s = hf.spans[x + y * w]; s; s = s->next) {
                if (s->area == RC_NULL_AREA) continue;
                const int bot   = static_cast<int>(s->smax);
                // The open space above a span runs from its own top to the underside of the next
                // span, or to the height limit for the topmost one.
                const int top   = s->next ? static_cast<int>(s->next->smin) : RC_SPAN_MAX_HEIGHT;
                int       minh  = RC_SPAN_MAX_HEIGHT;
                int       asmin = bot, asmax = bot;
                for (int dir = 0; dir < 4; ++dir) {
                    const int dx = x + rcGetDirOffsetX(dir), dy = y + rcGetDirOffsetY(dir);
                    if (dx < 0 || dy < 0 || dx >= w || dy >= h) {
                        // Beyond the field counts as a drop. bot is at least 1, so this lies below
                        // -walkableClimb and the span is cut. Such cells belong to the tile's
                        // border, not to the tile itself.
                        minh = std::min(minh, -walkableClimb - bot);
                        continue;
                    }
                    const rcSpan* ns   = hf.spans[dx + dy * w];
                    // The space under the neighbour's first span is treated as a floor at
                    // -walkableClimb. If an agent would fit through there, the drop exceeds the
                    // climb and marks a ledge; an empty column works the same way.
                    int           nbot = -walkableClimb;
                    int           ntop = ns ? static_cast<int>(ns->smin) : RC_SPAN_MAX_HEIGHT;
                    if (std::min(top, ntop) - std::max(bot, nbot) > walkableHeight)
                        minh = std::min(minh, nbot - bot);
                    for (; ns; ns = ns->next) {
                        nbot = static_cast<int>(ns->smax);
                        ntop = ns->next ? static_cast<int>(ns->next->smin) : RC_SPAN_MAX_HEIGHT;
                        // Only the gap open on both sides counts. With bot 10, top 30, a neighbour
                        // floor at 8 and its ceiling at 25, the gap is 25 - 10 = 15, and the floor
                        // is ignored unless walkableHeight is below 15.
                        if (std::min(top, ntop) - std::max(bot, nbot) <= walkableHeight) continue;
                        minh = std::min(minh, nbot - bot);
                        // Floors out of climbing reach do not widen the spread; a lower one has
                        // already counted as a drop through minh.
                        if (std::abs(nbot - bot) <= walkableClimb) {
                            asmin = std::min(asmin, nbot);
                            asmax = std::max(asmax, nbot);
                        }
                    }
                }
                if (minh < -walkableClimb || asmax - asmin > slopeSpread) s->area = RC_NULL_AREA;
            }
        }
    }
}

// Builds one tile; empty data when the tile has nothing walkable.
BakedTile BuildTile(const TileJob& job, int tx, int ty, int& polygons) {
    // Each early return hands back this tile with its coordinates set, data empty and polygons
    // untouched. BakeTiles skips tiles without data, so a failed step and an empty tile look the
    // same to it.
    BakedTile tile;
    tile.x = tx;
    tile.y = ty;

    // A private copy, because other threads read the same job while the bounds below are being
    // set.
    rcConfig    cfg       = job.base;
    const float tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    cfg.bmin[0]           = job.gridMin[0] + static_cast<float>(tx) * tileWidth;
    cfg.bmin[1]           = job.gridMin[1];
    cfg.bmin[2]           = job.gridMin[2] + static_cast<float>(ty) * tileWidth;
    cfg.bmax[0]           = cfg.bmin[0] + tileWidth;
    cfg.bmax[1]           = job.gridMax[1];
    cfg.bmax[2]           = cfg.bmin[2] + tileWidth;
    // The field reaches past the tile on all four sides, so erosion and regions near the seam see
    // the neighbour's geometry. With 64 cells of 0.25 m and a border of 5, the tile is 16 m wide
    // and the field 18.5 m, which matches cfg.width = 74 cells.
    const float border    = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;

    std::vector<int>           tileTris;
    std::vector<unsigned char> tileAreas;
    const size_t               triCount = job.tris.size() / 3;
    for (size_t t = 0; t < triCount; ++t) {
        const float* b = &job.triBounds[t * 4];
        // Boxes that only touch still count, and a triangle across a seam goes to each tile it
        // meets, so both sides of the seam are built from the same surface.
        if (b[2] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[1] > cfg.bmax[2])
            continue;
        // The indices still point into the shared vertex array, which is why the whole of it goes
        // to the rasterizer. tileAreas must stay in step, with one entry per three indices.
        tileTris.insert(tileTris.end(), &job.tris[t * 3], &job.tris[t * 3] + 3);
        tileAreas.push_back(job.areas[t]);
    }
    if (tileTris.empty()) return tile;

    // A context for this tile alone, with Recast's logging and timers off.
    rcContext            ctx(false);
    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return tile;
    const int vertCount = static_cast<int>(job.verts.size() / 3);
    if (!rcRasterizeTriangles(&ctx, job.verts.data(), vertCount, tileTris.data(), tileAreas.data(),
                              static_cast<int>(tileAreas.size()), *solid, cfg.walkableClimb))
        return tile;
    // Filled before the filters run. Faces are walkable whichever way they point, so without the
    // fill the hollow inside a tall closed body would count as a floor with headroom.
    for (const Solid& body : job.solids)
        if (body.maxX >= cfg.bmin[0] && body.minX <= cfg.bmax[0] && body.maxZ >= cfg.bmin[2] &&
            body.minZ <= cfg.bmax[2])
            FillSolid(ctx, job, body, *solid);
    // This filter makes low steps above walkable spans walkable, so it runs before the two filters
    // that take walkability away; they can then still reject what it added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    // The rise over two cells at the slope limit. With cs = 0.3, ch = 0.2 and 40 degrees it is
    // about 0.503, or 2.52 height cells, rounded up to 3; a larger walkableClimb wins. The cap
    // keeps the cast in range for slopes close to vertical.
    const float slopeRise = 2 * cfg.cs * std::tan(cfg.walkableSlopeAngle * 3.14159265f / 180);
    FilterLedgeSpans(
        cfg.walkableHeight, cfg.walkableClimb,
        std::max(cfg.walkableClimb, static_cast<int>(std::min<float>(std::ceil(slopeRise / cfg.ch),
                                                                     RC_SPAN_MAX_HEIGHT))),
        *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return tile;
    // The compact field holds what the later steps need, so the voxels are freed before more
    // memory is taken.
    solid.reset();
    // Pulls the walkable area in by the agent's radius, so the finished polygons bound where its
    // centre may go, not its whole body.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return tile;
    // The regions grow along this distance field, so it must be built first, and after erosion has
    // settled the area.
    if (!rcBuildDistanceField(&ctx, *chf)) return tile;
    // Passing borderSize marks the border cells as such and keeps them out of the polygons; they
    // only served as context.
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return tile;

    RcPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return tile;
    if (contours->nconts == 0) return tile;
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return tile;
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return tile;
    // Recast and Detour use 16-bit vertex indices with 0xffff reserved, so a mesh that reaches
    // this count cannot be stored.
    if (pmesh->npolys == 0 || pmesh->nverts >= 0xffff) return tile;

    for (int i = 0; i < pmesh->npolys; ++i) {
        // Moves Recast's walkable id to area 0 and sets the flag. Detour's default filter passes a
        // polygon only if its flags share a bit with the include mask, so flags left at 0 would
        // hide it from queries.
        if (pmesh->areas[i] == RC_WALKABLE_AREA) {
            pmesh->areas[i] = 0;
            pmesh->flags[i] = kWalkableFlag;
        }
    }

    dtNavMeshCreateParams params;
    // Fields not set below, such as those for off-mesh links, must read as zero or null, which
    // Detour takes as none.
    std::memset(&params, 0, sizeof(params));
    params.verts            = pmesh->verts;
    params.vertCount        = pmesh->nverts;
    params.polys            = pmesh->polys;
    params.polyAreas        = pmesh->areas;
    params.polyFlags        = pmesh->flags;
    params.polyCount        = pmesh->npolys;
    params.nvp              = pmesh->nvp;
    params.detailMeshes     = dmesh->meshes;
    params.detailVerts      = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris       = dmesh->tris;
    params.detailTriCount   = dmesh->ntris;
    // World units here, unlike the cell counts of the same names in cfg.
    params.walkableHeight   = job.settings.agentHeight;
    params.walkableRadius   = job.settings.agentRadius;
    params.walkableClimb    = job.settings.agentClimb;
    params.tileX            = tx;
    params.tileY            = ty;
    params.tileLayer        = 0;
    // The mesh's own bounds, not cfg's: Recast has taken the border off them, and the polygon
    // vertices are stored as cell offsets from this bmin.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs          = cfg.cs;
    params.ch          = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data     = nullptr;
    int            dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return tile;
    // Detour allocated the buffer, so it is copied into the tile and given back through dtFree.
    tile.data.assign(data, data + dataSize);
    dtFree(data);
    polygons = pmesh->npolys;
    return tile;
}

// The smallest power of two not below v: 5 gives 8, 8 stays 8, and 1 or less gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Rounds down: 8 gives 3, 9 also gives 3, and 1 gives 0.
int Log2(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v) ++r;
    return r;
}

}  // namespace

// Prepares areas and bounds per triangle, sizes the tile grid, builds the tiles on a few threads
// and gathers those that hold data. Returns null when there are no triangles, none is walkable,
// the input is too large for the grid, or no tile survives.
std::shared_ptr<const BakedMesh> BakeTiles(const BakeInput& input, const NavMeshBuildSettings& s) {
    const std::vector<float>& verts     = input.verts;
    const std::vector<int>&   tris      = input.tris;
    const int                 vertCount = static_cast<int>(verts.size() / 3);
    const int                 triCount  = static_cast<int>(tris.size() / 3);
    if (vertCount == 0 || triCount == 0) return nullptr;

    // Walkable by slope, either face up.
    const float                cosSlope = std::cos(s.agentSlope * Mathf::Deg2Rad);
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
    std::vector<float>         triBounds(static_cast<size_t>(triCount) * 4);
    bool                       anyWalkable = false;
    for (int t = 0; t < triCount; ++t) {
        const float* a = &verts[static_cast<size_t>(tris[t * 3]) * 3];
        const float* b = &verts[static_cast<size_t>(tris[t * 3 + 1]) * 3];
        const float* c = &verts[static_cast<size_t>(tris[t * 3 + 2]) * 3];
        float        e0[3], e1[3], n[3];
        rcVsub(e0, b, a);
        rcVsub(e1, c, a);
        rcVcross(n, e0, e1);
        const float len = std::sqrt(rcVdot(n, n));
        // The length test drops triangles without area, whose normal has no direction. The other
        // compares the normal's vertical share with the cosine of the limit: at 45 degrees it must
        // exceed about 0.707, so flatter faces pass.
        if (len > 1e-12f && std::fabs(n[1]) / len > cosSlope) {
            areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
            anyWalkable                   = true;
        }
        float* bb = &triBounds[static_cast<size_t>(t) * 4];
        bb[0]     = std::min({a[0], b[0], c[0]});
        bb[1]     = std::min({a[2], b[2], c[2]});
        bb[2]     = std::max({a[0], b[0], c[0]});
        bb[3]     = std::max({a[2], b[2], c[2]});
    }
    if (!anyWalkable) return nullptr;

    std::vector<Solid> solids;
    for (const BakeInput::Range& r : input.solids) {
        Solid body;
        // Inverted, so the first triangle sets all four sides.
        body.minX = body.minZ = 1e30f;
        body.maxX = body.maxZ = -1e30f;
        for (int t = r.first; t < r.first + r.count; ++t) {
            const float* b = &triBounds[static_cast<size_t>(t) * 4];
            body.minX      = std::min(body.minX, b[0]);
            body.minZ      = std::min(body.minZ, b[1]);
            body.maxX      = std::max(body.maxX, b[2]);
            body.maxZ      = std::max(body.maxZ, b[3]);
            const float* a = &verts[static_cast<size_t>(tris[t * 3]) * 3];
            const float* p = &verts[static_cast<size_t>(tris[t * 3 + 1]) * 3];
            const float* c = &verts[static_cast<size_t>(tris[t * 3 + 2]) * 3];
            const float  d = (p[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (p[2] - a[2]);
            // The same determinant FillSolid divides by. A triangle seen edge-on from above has a
            // value near zero and could not be solved for a height, so it is left out.
            if (std::fabs(d) > 1e-8f) body.tris.push_back(t);
        }
        if (!body.tris.empty()) solids.push_back(std::move(body));
    }

    // Bounds of the vertices in use (an unused one may be anything).
    float gridMin[3] = {1e30f, 1e30f, 1e30f}, gridMax[3] = {-1e30f, -1e30f, -1e30f};
    for (int i : tris) {
        rcVmin(gridMin, &verts[static_cast<size_t>(i) * 3]);
        rcVmax(gridMax, &verts[static_cast<size_t>(i) * 3]);
    }
    gridMax[1] += s.agentHeight;  // headroom above the highest floor
    const float cellsAcross =
        std::max(gridMax[0] - gridMin[0], gridMax[2] - gridMin[2]) / s.cellSize;
    // Written as a negated less-than so that NaN, for which the comparison is false, is refused
    // along with sizes that are too large. It runs before these sizes are turned into integer cell
    // counts.
    if (!(cellsAcross < 1e6f) || !((gridMax[1] - gridMin[1]) / s.cellHeight < RC_SPAN_MAX_HEIGHT)) {
        Log::Error(
            "NavMesh: the input spans {:.0f} x {:.0f} x {:.0f} m, too large to bake with "
            "cells of {} by {} m",
            gridMax[0] - gridMin[0], gridMax[1] - gridMin[1], gridMax[2] - gridMin[2], s.cellSize,
            s.cellHeight);
        return nullptr;
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs                     = s.cellSize;
    cfg.ch                     = s.cellHeight;
    cfg.walkableSlopeAngle     = s.agentSlope;
    // Height and radius round up and climb rounds down, so whole cells do not promise more room or
    // reach than the settings give. Height 1.9 at 0.2 gives 10 cells, climb 0.5 gives 2, and
    // radius 0.4 at cs = 0.3 gives 2.
    cfg.walkableHeight         = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb          = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius         = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen             = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // From square metres to cells: 2 with cells of 0.25 m gives 2 / 0.0625 = 32.
    cfg.minRegionArea          = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea        = 400;
    cfg.maxVertsPerPoly        = kVertsPerPoly;
    cfg.tileSize               = s.tileSize;
    // Wider than the erosion radius, so the false edge where the field stops is not eroded into
    // the tile itself. A radius of 2 cells gives 5, and 64 cells per tile become a field of 74.
    cfg.borderSize             = cfg.walkableRadius + 3;
    cfg.width                  = cfg.tileSize + cfg.borderSize * 2;
    cfg.height                 = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist       = cfg.cs * 6.0f;
    cfg.detailSampleMaxError   = cfg.ch;

    int gw = 0, gh = 0;
    rcCalcGridSize(gridMin, gridMax, cfg.cs, &gw, &gh);
    // Rounded up so that a partly filled last tile is kept: 130 cells at 64 per tile give 193 / 64
    // = 3.
    const int tilesX   = (gw + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesY   = (gh + cfg.tileSize - 1) / cfg.tileSize;
    // Tile and polygon numbers share 22 bits of Detour's 32-bit reference, which leaves 10 for the
    // salt. A grid of 3 x 2 rounds up to 8 tiles, so 3 bits, leaving 19 for polygons; at the cap
    // of 14 a tile can hold 256.
    const int tileBits = std::min(Log2(NextPow2(std::max(1, tilesX * tilesY))), 14);
    if (tilesX * tilesY > (1 << tileBits)) {
        Log::Error(
            "NavMesh: the level needs {} x {} tiles, more than a mesh holds; raise "
            "\"tileSize\" or \"cellSize\"",
            tilesX, tilesY);
        return nullptr;
    }
    const int polyBits = 22 - tileBits;

    auto mesh = std::make_shared<BakedMesh>();
    // Tile (0, 0) starts here. BuildTile measures its bounds from the same corner with the same
    // tile width, and the two must agree or tiles would land in the wrong place.
    rcVcopy(mesh->params.orig, gridMin);
    mesh->params.tileWidth  = static_cast<float>(cfg.tileSize) * cfg.cs;
    mesh->params.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
    mesh->params.maxTiles   = 1 << tileBits;
    mesh->params.maxPolys   = 1 << polyBits;
    mesh->triangles         = triCount;

    TileJob job{verts, tris, areas, triBounds, solids, cfg, {}, {}, s};
    rcVcopy(job.gridMin, gridMin);
    rcVcopy(job.gridMax, gridMax);

    const int              total = tilesX * tilesY;
    // One slot per tile, sized before the threads start: each thread writes only the slots it has
    // claimed, so no lock is needed.
    std::vector<BakedTile> built(static_cast<size_t>(total));
    std::vector<int>       polys(static_cast<size_t>(total), 0);
    std::atomic<int>       next{0};
    auto                   worker = [&] {
        // The atomic counter gives each index to one thread, and slow tiles do not hold up the
        // rest. Indices run row by row: with tilesX = 3, index 7 is tile (1, 2).
        for (int i = next++; i < total; i = next++)
            built[static_cast<size_t>(i)] =
                BuildTile(job, i % tilesX, i / tilesX, polys[static_cast<size_t>(i)]);
    };
    const int threads =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(total, 4));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread runs the worker as well. The joins must come before
    // the results are read.
    for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();

    for (int i = 0; i < total; ++i) {
        BakedTile& tile = built[static_cast<size_t>(i)];
        if (tile.data.empty()) continue;
        // Polygon numbers beyond maxPolys would not fit their bits in the reference, so the tile
        // is dropped with an error and the others are kept.
        if (polys[static_cast<size_t>(i)] > mesh->params.maxPolys) {
            Log::Error(
                "NavMesh: tile ({}, {}) has {} polygons, more than a tile holds; lower "
                "\"tileSize\"",
                tile.x, tile.y, polys[static_cast<size_t>(i)]);
            continue;
        }
        mesh->polygons += polys[static_cast<size_t>(i)];
        mesh->tiles.push_back(std::move(tile));
    }
    if (mesh->tiles.empty()) return nullptr;
    return mesh;
}

// Hashes the raw bytes of the input and settings in a fixed order. The result depends on vertex
// and triangle order, so the same shape listed differently gets another key.
std::uint64_t BakeKey(const BakeInput& input, const NavMeshBuildSettings& s) {
    const std::vector<float>& verts = input.verts;
    const std::vector<int>&   tris  = input.tris;
    std::uint64_t             h     = 1469598103934665603ull;  // FNV-1a
    auto                      mix   = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    // The counts go in first, so that bytes moved from one array to the next do not hash as the
    // same stream.
    const size_t counts[3] = {verts.size(), tris.size(), input.solids.size()};
    mix(counts, sizeof(counts));
    mix(verts.data(), verts.size() * sizeof(float));
    mix(tris.data(), tris.size() * sizeof(int));
    for (const BakeInput::Range& r : input.solids) mix(&r, sizeof(r));
    // Covers the settings that BakeTiles and BuildTile read, together with tileSize below. A new
    // setting that affects the bake must be added, or different meshes would share a key.
    const float values[] = {s.agentRadius, s.agentHeight, s.agentClimb,   s.agentSlope,
                            s.cellSize,    s.cellHeight,  s.minRegionArea};
    mix(values, sizeof(values));
    mix(&s.tileSize, sizeof(s.tileSize));
    return h;
}

}  // namespace engine::nav
