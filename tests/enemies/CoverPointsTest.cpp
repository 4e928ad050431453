// The cover registry and its covers: which cover a soldier is given, which point of it, what a
// cover sees, and the removal of a cover with its prop.

#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "tests/enemies/CoverFixture.h"

namespace {

class CoverPointsTest : public CoverTest {
  protected:
    // Soldier and target stand 20 m apart along z. On that line a cover must be nearer the
    // soldier, so z < 10, and within 15 m of the target, so z >= 5, which is why most cases use z
    // = 6.
    static constexpr float      kShootRange = 15;
    static inline const Vector3 kSoldier{0, 1, 0};
    static inline const Vector3 kTarget{0, 1, 20};
};

TEST_F(CoverPointsTest, TheNearestFreeCoverBetweenSoldierAndTargetThatSeesBothIsGiven) {
    struct Wall {
        Vector3 center;
        int     layer;
    };
    struct Case {
        const char*          name;
        std::vector<Vector3> crates;    // in scene order
        std::vector<Wall>    walls;     // 4 x 3 x 0.5 m, across the soldier's line
        int                  occupied;  // index of a crate already held, or -1
        bool                 untagged;  // a "coverPoint" object without CoverParent comes first
        int                  given;     // index of the crate given, or -1
    };
    // Off the line the same limits hold: (8, 0, 8) is 11.3 m from the soldier and 14.4 m from the
    // target and qualifies. Walls on layers 10 and 19 block the view and one on layer 0 does not.
    // The pair at x = 3 and -3 is equally near, so the order of listing decides.
    const Case cases[] = {
        {"between them, nearer the soldier", {{0, 0, 6}}, {}, -1, false, 0},
        {"off the line, in range of both", {{8, 0, 8}}, {}, -1, false, 0},
        {"farther from the soldier than the target", {{15, 0, 15}}, {}, -1, false, -1},
        {"nearer the target than the soldier", {{0, 0, 12}}, {}, -1, false, -1},
        {"as near the target as the soldier", {{0, 0, 10}}, {}, -1, false, -1},
        {"beyond the shooting range of the target", {{0, 0, 3}}, {}, -1, false, -1},
        {"a wall between cover and target", {{0, 0, 6}}, {{{0, 1, 10}, 10}}, -1, false, -1},
        {"a wall between cover and soldier", {{0, 0, 6}}, {{{0, 1, 3}, 10}}, -1, false, -1},
        {"a prop between cover and target", {{0, 0, 6}}, {{{0, 1, 10}, 19}}, -1, false, -1},
        {"a wall off the registry's layers", {{0, 0, 6}}, {{{0, 1, 10}, 0}}, -1, false, 0},
        {"held by another soldier", {{0, 0, 6}}, {}, 0, false, -1},
        {"the nearer of two", {{8, 0, 8}, {0, 0, 6}}, {}, -1, false, 1},
        {"the nearer one is held", {{8, 0, 8}, {0, 0, 6}}, {}, 1, false, 0},
        {"two as near: the first listed", {{3, 0, 6}, {-3, 0, 6}}, {}, -1, false, 0},
        {"two as near, listed the other way", {{-3, 0, 6}, {3, 0, 6}}, {}, -1, false, 0},
        {"after an entry without CoverParent", {{0, 0, 6}}, {}, -1, true, 0},
        {"only an entry without CoverParent", {}, {}, -1, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build({.canvas = false, .rig = false});
        LogCapture log;
        // Made before the crates so that it comes first in the list, where a search that stopped
        // at an entry without a cover would miss the crate behind it.
        if (c.untagged) Marker("coverPoint", {0, 0.5f, 6});
        std::vector<Ref<CoverParent>> covers;
        for (Vector3 at : c.crates) covers.push_back(Crate(at));
        for (const Wall& w : c.walls) Block("Wall", w.center, {4, 3, 0.5f}, w.layer);
        if (c.occupied >= 0) covers[c.occupied]->occupied = true;
        // Created last and given a frame, because the registry lists what exists at that moment.
        // The log capture is already running to catch its message about the bare entry.
        Ref<CoverPointsManager> registry = Registry();
        Engine::Step();

        // The object without CoverParent still takes a place in the list, as an empty entry that
        // each search has to skip.
        EXPECT_EQ(registry->coverPoints.size(), c.crates.size() + (c.untagged ? 1 : 0));
        EXPECT_EQ(log.Count("has no CoverParent"), c.untagged ? 1 : 0);
        Ref<CoverParent> given = registry->CoverValidAndAvailable(kSoldier, kTarget, kShootRange);
        if (c.given < 0)
            EXPECT_FALSE(given);
        else
            EXPECT_EQ(given, covers[c.given]);
    }
}

TEST_F(CoverPointsTest, TheCoverSeesAPositionWithinRangeInTheOpenOffItsBackwardAxis) {
    struct Case {
        const char* name;
        Vector3     position;  // the cover object stands at (0, 0.5, 0) facing +z
        bool        seen;
    };
    // The backward axis is a single direction: (0, 0.5, -10) is refused, while half a metre to the
    // side is seen. The range is inclusive, so 15 m passes and 15.1 m does not.
    const Case cases[] = {
        {"ahead, through its own crate", {0, 0.5f, 10}, true},
        {"to the side", {-10, 0.5f, 0}, true},
        {"behind, off the axis", {0.5f, 0.5f, -10}, true},
        {"exactly on the backward axis", {0, 0.5f, -10}, false},
        {"at the range", {0, 0.5f, 15}, true},
        {"beyond the range", {0, 0.5f, 15.1f}, false},
        {"behind a wall", {8, 0.5f, 0}, false},
    };
    Build({.canvas = false, .rig = false});
    Ref<CoverParent> cover = Crate({0, 0, 0});
    // Stands across the +x side only, with z from -2 to 2, so it hides the position at x = 8 and
    // leaves the one at x = -10 in view.
    Block("Wall", {5, 1, 0}, {0.5f, 3, 4});
    Registry();
    Engine::Step();
    for (const Case& c : cases) {
        EXPECT_EQ(cover->CanSeeTarget(kShootRange, c.position), c.seen) << c.name;
        // The position asked about is remembered whether or not it was seen.
        EXPECT_EQ(cover->lastTargetPos, c.position) << c.name;
    }
}

TEST_F(CoverPointsTest, TheSoldierTakesThePointFarthestFromTheTargetAndMarkersHide) {
    struct Case {
        const char* name;
        float       yaw;     // of the crate
        Vector3     target;  // the points lie 1 m before and behind the crate, on the ground
        Vector3     point;
    };
    // With the target at z = 10 the points of an unturned crate are about 11 m and 9 m away, and
    // the farther one wins. At 90 degrees the front point lies at x = 1. In the last case both are
    // equally far, and the front one, first in order, is kept.
    const Case cases[] = {
        {"target ahead: the point behind", 0, {0, 1, 10}, {0, 0.1f, -1}},
        {"target behind: the point ahead", 0, {0, 1, -10}, {0, 0.1f, 1}},
        {"a turned crate", 90, {10, 1, 0}, {-1, 0.1f, 0}},
        {"both as far: the first point", 90, {0, 1, 10}, {1, 0.1f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build({.canvas = false, .rig = false});
        Ref<CoverParent> cover = Crate({0, 0, 0}, c.yaw);
        Engine::Step();
        // The cover object counts as a point too but stays out of the way: with the target at z =
        // 10 it is about 10 m off, nearer than the point behind the crate.
        ASSERT_EQ(cover->childPoints.size(), 3u) << "the cover object and its two points";
        for (const auto& point : cover->childPoints) {
            // Not every point needs a renderer, so those without one are passed over.
            if (auto marker = point->GetComponent<MeshRenderer>()) {
                EXPECT_FALSE(marker->enabled()) << point->name();
            }
        }

        const Vector3 valid = cover->GetValidChild(c.target);
        EXPECT_LT(Vec3::Distance(valid, c.point), 1e-4f);
        EXPECT_FALSE(cover->occupied) << "asking takes nothing";
        // Makes the same choice as GetValidChild, but also marks the cover as occupied and stores
        // the point in selectedChild.
        const Vector3 taken = cover->OccupyCoverPoint(c.target);
        EXPECT_EQ(taken, valid);
        EXPECT_TRUE(cover->occupied);
        ASSERT_TRUE(cover->selectedChild);
        EXPECT_EQ(cover->selectedChild->position(), taken);
        cover->ReleaseCoverPoint();
        EXPECT_FALSE(cover->occupied);
    }
}

TEST_F(CoverPointsTest, ARemovedCoverGoesWithItsPropAndIsNeverGivenAgain) {
    Build({.canvas = false, .rig = false});
    Marker("coverPoint", {20, 0, 0});  // an empty entry, which stays
    Ref<CoverParent>        near     = Crate({0, 0, 6});
    Ref<CoverParent>        far      = Crate({8, 0, 8});
    Ref<CoverPointsManager> registry = Registry();
    Engine::Step();
    ASSERT_EQ(registry->CoverValidAndAvailable(kSoldier, kTarget, kShootRange), near);
    // Fetched while the cover still exists, since its transform cannot be followed to the crate
    // after the removal.
    Ref<GameObject> crate = near->transform()->parent()->gameObject();

    // The entry leaves the list at once, from three to two, so the next search already gives the
    // far crate. The objects themselves are checked after a frame.
    registry->RemoveCoverPoint(near);
    EXPECT_EQ(registry->coverPoints.size(), 2u);
    EXPECT_EQ(registry->CoverValidAndAvailable(kSoldier, kTarget, kShootRange), far);
    Engine::Step();
    EXPECT_FALSE(crate) << "the prop is destroyed";
    EXPECT_FALSE(near);

    // Both calls pass a reference that reads as null, and so does the marker's entry. The size
    // must stay at 2: a null cover may not be matched with that empty entry and remove it.
    registry->RemoveCoverPoint(near);  // gone already
    registry->RemoveCoverPoint({});    // never set
    EXPECT_EQ(registry->coverPoints.size(), 2u);
    EXPECT_EQ(registry->CoverValidAndAvailable(kSoldier, kTarget, kShootRange), far);

    // A prop broken by other means leaves its entry behind, which is passed over.
    Destroy(far->transform()->parent()->gameObject());
    // After this frame the list holds nothing usable, just the marker's empty entry and that of
    // the destroyed crate, and the search has to return null without touching either.
    Engine::Step();
    EXPECT_FALSE(registry->CoverValidAndAvailable(kSoldier, kTarget, kShootRange));
}

}  // namespace
