// The soldier's perception and set-up: the view cone, hearing the player's gun once, the attack
// range's enlargements and their drain, targets by tag, the ranges of targets other than the
// player, and the chance of staying in the scene.

#include <cmath>

#include "engine/base/Log.h"
#include "engine/math/Random.h"
#include "tests/enemies/EnemyFixture.h"

namespace {

class EnemySightTest : public EnemyTest {
  protected:
    // This hides the fixture's Quiet and fixes its first argument at 0, so every test here gets
    // the same soldier; the preset is passed on unchanged, and by default it is empty.
    static Ref<EnemyAI> Quiet(const std::function<void(EnemyAI&)>& preset = {}) {
        return EnemyTest::Quiet(0, preset);
    }
};

TEST_F(EnemySightTest, TheViewConeSeesAllButExactlyBehindAtFullAngleAndHalfAngleAhead) {
    struct Case {
        float viewAngle;
        float bearing;  // degrees of the target from the soldier's facing, clockwise
        bool  seen;
    };
    // The bearings fit a strict comparison with half the view angle: at 90 degrees, 44 lies below
    // 45 and is seen while 46 is not, and at 360 degrees a bearing of 180 is not below 180, so
    // exactly behind stays hidden.
    const Case cases[] = {
        {360, 0, true},  {360, 90, true},  {360, 179, true}, {360, 180, false},  // exactly behind
        {90, 0, true},   {90, 44, true},   {90, -44, true},  {90, 46, false},
        {90, 90, false}, {90, 180, false},
    };
    Build({.rig = false});
    Ref<GameObject> marker = Marker("Target1", {0, 1, 10});
    Ref<EnemyAI>    brain  = Quiet([&](EnemyAI& b) {
        b.target    = marker->transform();
        b.targetTag = "Target1";
    });
    const Vector3   eye    = brain->transform()->position();
    for (const Case& c : cases) {
        brain->viewAngle = c.viewAngle;
        const double rad = c.bearing * 3.14159265358979 / 180;
        // The sine of 180 degrees comes out as a tiny remainder instead of zero, which could turn
        // the target a hair away from exactly behind. Snapping such values to zero keeps the 180
        // degree case on the boundary.
        auto exact = [](double v) { return std::abs(v) < 1e-6 ? 0.0f : static_cast<float>(v); };
        marker->transform()->SetPosition(
            eye + Vector3(exact(std::sin(rad)) * 10, 0, exact(std::cos(rad)) * 10));
        EXPECT_EQ(brain->CanSeeTarget(), c.seen)
            << "view " << c.viewAngle << ", bearing " << c.bearing;
        // The distance is measured whether or not the target is seen, so it is checked for the
        // hidden bearings too.
        EXPECT_NEAR(brain->targetDistance, 10, 1e-3f);
    }
}

TEST_F(EnemySightTest, RangeWallsAndAMissingTargetHideIt) {
    struct Case {
        const char* name;
        Vector3     at;
        bool        wall;  // a sight blocker between
        bool        target;
        bool        seen;
    };
    // Each hidden case breaks one condition only. The distances 29 and 31 bracket the attack range
    // of 30, and the wall and the missing target use 10 m, where range cannot be the cause.
    const Case cases[] = {
        {"within the attack range", {0, 1, 29}, false, true, true},
        {"just beyond it", {0, 1, 31}, false, true, false},
        {"behind a wall on layer 10", {0, 1, 10}, true, true, false},
        {"no target", {0, 1, 10}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps the wall and the marker of the case before out of this
        // one.
        Restart();
        Build({.rig = false});
        Bake();
        if (c.wall) Block("Wall", {0, 1.5f, 5}, {4, 3, 1});
        Ref<GameObject> marker = Marker("Target1", c.at);
        Ref<EnemyAI>    brain  = Quiet([&](EnemyAI& b) {
            b.target       = c.target ? marker->transform() : Ref<Transform>();
            b.targetTag    = "Target1";
            b.targetPlayer = false;
        });
        // No frame runs after the wall and the marker are placed, so the physics has to take over
        // their positions before the sight ray is cast.
        Physics::SyncTransforms();
        EXPECT_EQ(brain->CanSeeTarget(), c.seen);
        auto agent = brain->GetComponent<NavMeshAgent>();
        EXPECT_FLOAT_EQ(agent->stoppingDistance, c.seen ? brain->dontComeCloserRange : 1)
            << "the chase stops short of a seen target only";
    }
}

TEST_F(EnemySightTest, TheUnsilencedShotIsHeardOnceAndEnlargesTheRangeFromTheNextCheck) {
    struct Case {
        const char*        name;
        bool               shooting, silent;
        GameState::AllGuns gun;
        float              distance;  // m to the player
        bool               heard;
    };
    // Silence has two separate sources: the M1911S is unheard although the hand's silent flag is
    // off, and the M4 is unheard because the flag is on.
    const Case cases[] = {
        {"a rifle shot within range", true, false, GameState::AllGuns::AK47, 20, true},
        {"the silenced pistol", true, false, GameState::AllGuns::M1911S, 20, false},
        {"a gun marked silent", true, true, GameState::AllGuns::M4, 20, false},
        {"not shooting", false, false, GameState::AllGuns::AK47, 20, false},
        {"beyond the listen range", true, false, GameState::AllGuns::AK47, 31, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build();
        PlacePlayer({0, 1.1f, c.distance});
        Ref<EnemyAI> brain = Quiet();
        ASSERT_EQ(brain->target, playerObj->transform()) << "the player by default";
        GunInHand(c.shooting, c.silent);
        GameState::GetInstance().currentWeapon = c.gun;

        // Both checks run without a frame between them, so no drain gets in and the ranges compare
        // exactly. The first check raises attackRange from 30 to 180, six times, and the second
        // copies it to attackRangeAmt without multiplying again.
        brain->CanSeeTarget();
        EXPECT_EQ(brain->heardPlayer, c.heard);
        EXPECT_FLOAT_EQ(brain->attackRange, c.heard ? 180 : 30);
        EXPECT_FLOAT_EQ(brain->attackRangeAmt, 30) << "this check keeps the old range";
        brain->CanSeeTarget();
        EXPECT_FLOAT_EQ(brain->attackRange, c.heard ? 180 : 30) << "heard once per life";
        EXPECT_FLOAT_EQ(brain->attackRangeAmt, c.heard ? 180 : 30);
    }
}

TEST_F(EnemySightTest, EnlargementsAreCappedAtTenTimesAndDrainByOneOrTwoPerSecond) {
    struct Case {
        const char* name;
        float       start;   // preset attack range
        float       factor;  // enlargements multiplied in
        State       state;
        float       capped;   // the range after the enlargement
        float       drained;  // after 2 s
    };
    // The drain is 1 per second while attacking and 2 otherwise: 90 falls to 88 or to 86 in 2 s.
    // The limits come from the start cut to a whole number: 30.7 gives 30, so 828.9 is capped at
    // 300, and 32.235 less 4 would be 28.235 but stops at 30.
    const Case cases[] = {
        {"hearing x6 standing watch", 30, 6, State::Idle, 180, 176},
        {"one hit x3 while attacking", 30, 3, State::Attack, 90, 88},
        {"looking around x1.75", 30, 1.75f, State::LookAround, 52.5f, 48.5f},
        {"three hits x27: ten times at most", 30, 27, State::Attack, 300, 298},
        {"patrolling drains at 2 per second", 30, 3, State::Patrol, 90, 86},
        {"truncated start 30.7: bounds 30 and 300", 30.7f, 27, State::Idle, 300, 296},
        {"drained down to the truncated start", 30.7f, 1.05f, State::Idle, 32.235f, 30},
    };
    Build({.rig = false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<EnemyAI> brain = Quiet([&](EnemyAI& b) { b.attackRange = c.start; });
        brain->enemyState  = c.state;
        // The enlargement is written after the soldier has started, because the preset value is
        // the base from which both limits are taken.
        brain->attackRange = c.start * c.factor;
        // The cap is applied in a frame, and that frame drains as well: about 0.03 at the faster
        // rate, which the tolerance of 0.05 absorbs.
        Engine::Step();
        EXPECT_NEAR(brain->attackRange, c.capped, 0.05f);
        // One frame has already passed, so it is taken off to make the drain last 2 s in total.
        RunGameTime(2 - Engine::FrameTime());
        EXPECT_NEAR(brain->attackRange, c.drained, 0.05f);
        Destroy(brain->gameObject());
        Engine::Step();
    }
}

TEST_F(EnemySightTest, SetTargetTakesAnObjectByTagAndAMissingTagChangesNothing) {
    Build();
    Ref<GameObject> hostage = Marker("Hostage", {5, 1, 5});
    Ref<EnemyAI>    brain   = Quiet();
    const auto      before  = brain->target;

    // The attack is asked for here, yet the state stays Idle as well: a tag that finds nothing
    // leaves target, tag and state together as they were.
    brain->SetTarget("Car", true);  // no object carries it
    EXPECT_EQ(brain->target, before);
    EXPECT_EQ(brain->targetTag, "Player");
    EXPECT_EQ(brain->enemyState, State::Idle);

    brain->SetTarget("Hostage", false);
    EXPECT_EQ(brain->target, hostage->transform());
    EXPECT_EQ(brain->targetTag, "Hostage");
    EXPECT_EQ(brain->enemyState, State::Idle);

    brain->SetTarget("Player", true);
    EXPECT_EQ(brain->target, playerObj->transform());
    EXPECT_EQ(brain->enemyState, State::Attack) << "with the attack on";
}

TEST_F(EnemySightTest, TargetsOtherThanThePlayerUseTwelveForShootingAndClosingIn) {
    struct Case {
        const char* tag;
        float       shootRange, stopDistance;
    };
    const Case cases[] = {{"Player", 25, 7}, {"Hostage", 12, 12}, {"Target1", 12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Restart();
        Build();
        // Both markers must exist before the spawn, since the preset looks its target up by tag.
        // They stand about 57 m away, well outside the attack range of 30.
        Marker("Hostage", {40, 1, 40});
        Marker("Target1", {-40, 1, 40});
        Ref<EnemyAI> brain = Spawn(1, {0, 0, 0}, 0, [&](EnemyAI& b) {
            // The values 25 and 7 both differ from 12, so the result shows whether the start
            // replaced them or left them for the player.
            b.shootRange          = 25;
            b.dontComeCloserRange = 7;
            b.SetTarget(c.tag, false);
        });
        Engine::Step();
        EXPECT_EQ(brain->targetTag, c.tag);
        EXPECT_FLOAT_EQ(brain->shootRange, c.shootRange);
        EXPECT_FLOAT_EQ(brain->dontComeCloserRange, c.stopDistance);
    }
}

TEST_F(EnemySightTest, TheSoldierStaysInTheSceneWithItsChance) {
    struct Case {
        float chance;
        int   seed;
    };
    const Case cases[]    = {{1, 1}, {0, 1}, {0.5f, 1}, {0.5f, 2}, {0.5f, 3}, {0.5f, 4}};
    int        halfStayed = 0, halfWent = 0;
    for (const Case& c : cases) {
        Restart();
        Build({.canvas = false, .rig = false});
        // The test foretells the outcome by making the draw itself and then putting the generator
        // back. Any other draw between here and the soldier's own would shift the sequence and
        // break the prediction.
        Random::InitState(static_cast<uint32_t>(c.seed));
        const Random::State seeded = Random::GetState();
        const bool          stays  = Random::value() <= c.chance;  // the draw Start makes
        Random::SetState(seeded);

        Ref<EnemyAI> brain =
            Spawn(2, {0, 0, 0}, 0, [&](EnemyAI& b) { b.randomSpawnChance = c.chance; });
        Ref<GameObject> soldier = brain->gameObject();
        Frames(2);
        // The reference turns false once its object is destroyed, so it tells whether the soldier
        // is still there.
        EXPECT_EQ(static_cast<bool>(soldier), stays)
            << "chance " << c.chance << ", seed " << c.seed;
        // Only the even chance is counted; the cases 0 and 1 would fill both counters whatever the
        // seeds gave.
        if (c.chance == 0.5f) (stays ? halfStayed : halfWent) += 1;
    }
    EXPECT_GT(halfStayed, 0) << "the seeds cover both outcomes";
    EXPECT_GT(halfWent, 0);
}

}  // namespace
