// Paths and nearest points on a mesh baked from plain triangles.

#include "NavFixture.h"

namespace {

// True when the segment a-b passes through the box's footprint (sampled every 5 cm).
bool Crosses(Vector3 a, Vector3 b, const Box& box) {
    // At least one step, so equal points do not divide by zero below. A segment of 0.12 m gives 2
    // steps and three samples, both ends included.
    const int steps = std::max(1, static_cast<int>(Vec3::Distance(a, b) / 0.05f));
    for (int i = 0; i <= steps; ++i) {
        Vector3 p = Vec3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps));
        // Moves the sample to the box's mid height so that only x and z decide. Contains compares
        // strictly, so a point at y = 0 would otherwise never be inside a wall that stands on the
        // floor.
        p.y       = box.center.y;
        if (box.Contains(p)) return true;
    }
    return false;
}

// Separates the two ways to fall short: an unreachable target still gives a path to the closest
// place, while a start off the mesh, or a target far from any, gives none.
TEST_F(NavTest, CalculatePathStatusAndCorners) {
    ASSERT_TRUE(BakeCourtyard());
    struct Case {
        const char*       name;
        Vector3           from, to;
        bool              found;
        NavMeshPathStatus status;
        float             endX;  // expected x of the last corner (when found)
    };
    // The block appears as target and as start on purpose: as target it gives a partial path, as
    // start an invalid one.
    const Case cases[] = {
        {"straight across the floor",
         {-15, 0, 0},
         {-5, 0, 5},
         true,
         NavMeshPathStatus::PathComplete,
         -5},
        {"around the wall", {-10, 0, 0}, {10, 0, 0}, true, NavMeshPathStatus::PathComplete, 10},
        {"target one metre above the floor",
         {-10, 0, 0},
         {10, 1, 0},
         true,
         NavMeshPathStatus::PathComplete,
         10},
        {"island out of reach",
         {10, 0, 0},
         {40, 0, 0},
         true,
         NavMeshPathStatus::PathPartial,
         19.5f},
        {"target inside the block",
         {-15, 0, 5},
         {-10, 0, -10},
         true,
         NavMeshPathStatus::PathPartial,
         -10},
        {"start off the mesh", {0, 0, 80}, {10, 0, 0}, false, NavMeshPathStatus::PathInvalid, 0},
        {"start inside the block",
         {-10, 0, -10},
         {10, 0, 0},
         false,
         NavMeshPathStatus::PathInvalid,
         0},
        {"target far from any mesh",
         {-10, 0, 0},
         {0, 0, 200},
         false,
         NavMeshPathStatus::PathInvalid,
         0},
    };
    for (const Case& c : cases) {
        NavMeshPath path;
        path.corners = {Vector3(9, 9, 9)};  // stale content must go
        EXPECT_EQ(NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path), c.found) << c.name;
        EXPECT_EQ(path.status, c.status) << c.name;
        if (!c.found) {
            // The corner put in beforehand must be gone after a failed query too, so a caller
            // cannot walk an old path.
            EXPECT_TRUE(path.corners.empty()) << c.name;
            continue;
        }
        ASSERT_GE(path.corners.size(), 2u) << c.name;
        // Compared without height, as the mesh surface may lie slightly off the floor's y = 0.
        EXPECT_LT(Horizontal(path.corners.front(), c.from), 0.01f) << c.name;
        // Wide enough for the target inside the block: the path may end on any side of it, up to 2
        // m half width plus 0.5 m radius = 2.5 m from its centre.
        EXPECT_NEAR(path.corners.back().x, c.endX, 2.6f) << c.name;
        for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
            // Whole segments are tested, since two corners in the open can still have the wall
            // between them.
            EXPECT_FALSE(Crosses(path.corners[i], path.corners[i + 1], kWall)) << c.name;
            EXPECT_FALSE(Crosses(path.corners[i], path.corners[i + 1], kBlock)) << c.name;
            EXPECT_NEAR(path.corners[i].y, 0, 0.2f) << c.name;
        }
    }
}

TEST_F(NavTest, CompletePathEndsAtTheTargetAndBendsAroundTheWall) {
    ASSERT_TRUE(BakeCourtyard());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_LT(Horizontal(path.corners.back(), {10, 0, 0}), 0.01f);
    // Start, end and at least one bend; a straight line would have two corners.
    ASSERT_GE(path.corners.size(), 3u);
    float length = 0;
    for (size_t i = 0; i + 1 < path.corners.size(); ++i)
        length += Vec3::Distance(path.corners[i], path.corners[i + 1]);
    // Through the nearer gap: two legs of (10, 15) plus the wall's thickness and clearance.
    EXPECT_GT(length, 2 * std::hypot(10.0f, 15.0f));
    EXPECT_LT(length, 2 * std::hypot(10.0f, 15.0f) + 3.0f);

    path.ClearCorners();
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavTest, PartialPathStopsAtTheEdgeNearestTheIsland) {
    ASSERT_TRUE(BakeCourtyard());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({10, 0, 0}, {40, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    const Vector3 end = path.corners.back();
    // The floor ends at x = 20 and the 0.5 m agent radius puts the mesh edge near 19.5; the bounds
    // leave half a metre either way.
    EXPECT_GT(end.x, 19.0f);
    EXPECT_LE(end.x, 20.0f);
    EXPECT_LE(std::abs(end.z), 5.0f);  // on the edge facing the island
}

TEST_F(NavTest, AreaMaskWithoutTheWalkableAreaFindsNothing) {
    ASSERT_TRUE(BakeCourtyard());
    NavMeshPath path;
    // Start and target lie on open floor on the same side of the wall, so the empty mask is the
    // only reason to fail.
    EXPECT_FALSE(NavMesh::CalculatePath({-15, 0, 0}, {-5, 0, 0}, 0, path));
    NavMeshHit hit;
    // ~1 allows every area except bit 0. The next query uses bit 0 alone at the same point and
    // succeeds, so the mask decides and not the place.
    EXPECT_FALSE(NavMesh::SamplePosition({-15, 0, 0}, hit, 1, ~1));
    EXPECT_TRUE(NavMesh::SamplePosition({-15, 0, 0}, hit, 1, 1));
}

TEST_F(NavTest, SamplePositionFindsTheNearestPointWithinTheDistance) {
    ASSERT_TRUE(BakeCourtyard());
    struct Case {
        const char* name;
        Vector3     point;
        float       maxDistance;
        bool        hit;
        Vector3     position;  // expected, when hit
        float       tolerance;
    };
    // Expected points come from the box sizes plus the 0.5 m radius: the wall's face at 0.5 gives
    // x = 1, the block's edge at -12 gives z = -12.5. From x = 25 the mesh edge at 19.5 is 5.5 m
    // away, so a reach of 3 misses and 6 finds it. A reach of zero fails even on the floor.
    const Case cases[] = {
        {"one metre above the floor", {5, 1, 5}, 2, true, {5, 0, 5}, 0.15f},
        {"too far above the floor", {5, 3, 5}, 2, false, {}, 0},
        {"beside the wall, pushed out by the radius", {0.6f, 0, 5}, 2, true, {1, 0, 5}, 0.3f},
        {"inside the block, nearest edge", {-10, 0, -11.5f}, 3, true, {-10, 0, -12.5f}, 0.3f},
        {"beyond the floor's edge", {25, 0, 0}, 3, false, {}, 0},
        {"beyond the floor's edge, wider search", {25, 0, 0}, 6, true, {19.5f, 0, 0}, 0.3f},
        {"zero distance", {5, 0, 5}, 0, false, {}, 0},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, NavMesh::AllAreas), c.hit)
            << c.name;
        // The flag in the result has to agree with the return value, on a miss as well.
        EXPECT_EQ(hit.hit, c.hit) << c.name;
        if (!c.hit) continue;
        EXPECT_LT(Vec3::Distance(hit.position, c.position), c.tolerance) << c.name;
        // Measured from the point asked about in all three axes, so height above the floor counts.
        EXPECT_NEAR(hit.distance, Vec3::Distance(hit.position, c.point), 1e-4f) << c.name;
        EXPECT_EQ(hit.mask, 1) << c.name;
    }
}

TEST_F(NavTest, QueriesWithoutAMeshFailQuietly) {
    // Capturing starts before the first query, so that a message from any of them would be caught.
    LogCapture  log;
    NavMeshPath path;
    NavMeshHit  hit;
    // The precondition: this test bakes nothing, and no mesh may be left from another test.
    EXPECT_FALSE(NavMesh::HasMesh());
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10, NavMesh::AllAreas));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
