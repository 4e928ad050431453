// The fighting soldier: the chase and its bursts, the chase to the last reachable position, the
// aiming poses and the damage-direction ring, the grenade band, the bomber's run and its HUD
// warning, and loose bodies pushed aside.

#include <fmt/format.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "hud/CanvasBloodEffects.h"
#include "hud/DirectionRing.h"
#include "tests/enemies/EnemyFixture.h"

namespace {

// Adds two helpers to the enemy fixture: one gives the point from which aim and range are
// measured, the other plays a whole burst synchronously, so that a test can check the state right
// after it.
class EnemyAttackTest : public EnemyTest {
  protected:
    // Tests place their targets relative to this point and not to the soldier's feet. That makes
    // the pitch and the distance in their tables exact whatever the height of the weapon.
    static Vector3 Muzzle(const Ref<EnemyAI>& brain) {
        return brain->GetComponent<NPCAttack>()->shootPointObject->position();
    }
    // One burst, run to its end.
    static void Burst(const Ref<EnemyAI>& brain) {
        // The engine is stepped until the coroutine reports its end. There is no time limit, so a
        // burst that doesn't finish hangs the test instead of failing it.
        Coroutine burst = brain->StartCoroutine(brain->Shoot());
        while (burst.Running()) Engine::Step();
    }
};

TEST_F(EnemyAttackTest, TheAttackChasesIntoRangeAndFiresBursts) {
    struct Case {
        const char* name;
        bool        isStatic;
        float       distance;   // m to the player at the start
        float       endNearer;  // m: the soldier ends at most this far from the player
        bool        moves;
    };
    // The first soldier starts 25 m off with a range of 15 m, so it has to cover about 10 m before
    // it fires; 15.5 leaves half a metre for stopping. The second starts at 12 m, already in
    // range.
    const Case cases[] = {
        {"a soldier runs into its shooting range and fires from there", false, 25, 15.5f, true},
        {"a static soldier holds its ground", true, 12, 13, false},  // its hits push the player
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build();
        Bake();
        PlacePlayer({0, 1.1f, c.distance});
        Ref<EnemyAI> brain = Spawn(0, {0, 0, 0}, 0, [&](EnemyAI& b) {
            b.isStaticEnemy       = c.isStatic;
            b.shootRange          = 15;
            b.dontComeCloserRange = 5;
        });
        // Counts the burst messages that arrive at the soldier's own object, so it has to sit on
        // that object and not on a child.
        auto         probe = brain->gameObject()->AddComponent<FireProbe>();
        RunGameTime(6);
        EXPECT_EQ(brain->enemyState, State::Attack);
        EXPECT_LT(Horizontal(Pos(brain), playerObj->transform()->position()), c.endNearer);
        // More than 1 m from the spawn point counts as having moved, which leaves a static soldier
        // room for small shifts.
        EXPECT_EQ(Horizontal(Pos(brain), {0, 0, 0}) > 1, c.moves);
        EXPECT_GE(probe->bursts, 3) << "bursts go to the soldier's object";
    }
}

// Two phases: first the soldier is idle and records a position it could walk to, then the player
// appears in plain sight where no path leads. The chase must go to the recorded position.
TEST_F(EnemyAttackTest, AnUnreachableTargetIsChasedToWhereItWasLastReachable) {
    // Spans x from 75 to 85 with its top at y = 0, level with the floor. The gap between them is
    // what keeps the two navigation areas apart.
    Block("Island", {80, -0.5f, 0}, {10, 1, 10}, 0);  // 15 m beyond the floor's edge
    Build();
    // Covers x from 49 to 55 at z from 2.5 to 3.5. The line from the soldier at (52, -5) to the
    // player at (52, 10) passes through its middle, while both ends stay open for a path round it.
    Block("Wall", {52, 1.5f, 3}, {6, 3, 1});
    Bake();
    const Vector3 reachable(52, 1.1f, 10);
    PlacePlayer(reachable);  // hidden behind the wall, but the path to it is complete
    Ref<EnemyAI> brain = Spawn(0, {52, 0, -5}, 90);
    // Half a second in which the idle brain notes the reachable position. Without this phase there
    // would be no valid point to fall back on later.
    RunGameTime(0.5f);
    ASSERT_EQ(brain->enemyState, State::Idle);
    EXPECT_LT(Horizontal(brain->lastValidPostion, reachable), 0.05f);

    // The soldier faces 90 degrees, along +x, so a player at x = 78 with the same z stands
    // straight ahead of it, 26 m away.
    PlacePlayer({78, 1.1f, -5});  // in sight on the island, out of reach
    ASSERT_TRUE(RunUntil([&] { return brain->enemyState == State::Attack; }, 1));
    EXPECT_LT(Horizontal(brain->lastValidPostion, reachable), 0.05f) << "the island never was";
    EXPECT_LT(Horizontal(brain->lastVisiblePlayerPosition, reachable), 0.05f);

    // The chase point is kept while the target stays out of reach, lowered once: the soldier
    // runs round the wall all the way to its stop distance from that point.
    auto agent = brain->GetComponent<NavMeshAgent>();
    // Ten samples over 5 s. Checking along the way catches a destination that jumps to the island
    // for a moment and returns, which a single check at the end would miss.
    for (float t = 0; t < 5; t += 0.5f) {
        RunGameTime(0.5f);
        EXPECT_LT(Horizontal(agent->destination(), reachable), 0.05f) << "at " << t << " s";
        // The drop of 0.25 m must be applied once per chase point. If each update lowered it
        // again, the second sample would already be beyond the tolerance of 0.0001 m.
        EXPECT_NEAR(brain->lastVisiblePlayerPosition.y, brain->lastValidPostion.y - 0.25f, 1e-4f)
            << "at " << t << " s";
    }
    EXPECT_EQ(brain->enemyState, State::Attack);
    // Compared horizontally, as the recorded point lies at the player's height of 1.1 m and the
    // soldier's origin on the floor. The extra 0.5 m allows for how the agent comes to rest.
    EXPECT_LT(Horizontal(Pos(brain), reachable), brain->dontComeCloserRange + 0.5f);
}

// One soldier serves the whole table. Each row sets the old animator value, places the target at
// an offset from the muzzle and reads the value that the start of the burst chooses.
TEST_F(EnemyAttackTest, TheBurstTakesItsAimingPoseByPitchAndKeepsAHeldOne) {
    struct Case {
        const char* name;
        Vector3     offset;  // of the target from the muzzle
        int         before, after;
    };
    // The angle comes from the offset: 5 down over 10 ahead is 26.6 degrees, 3 over 10 is 16.7, 1
    // up over 10 is 5.7 and 0.17 over 10 about 1. The limit for aiming down thus lies between 16.7
    // and 26.6 degrees, that for aiming up between 1 and 5.7. The offset (0, -1.5, 1.5) is 2.12 m
    // long and (0, -1, 1) 1.41 m, one on either side of the 2 m rule.
    const Case cases[] = {
        {"level", {0, 0, 10}, -1, 5},
        {"26 degrees down", {0, -5, 10}, -1, 15},
        {"26 degrees down, turning already", {0, -5, 10}, 15, 15},
        {"26 degrees down, aiming down already", {0, -5, 10}, 115, 115},
        {"17 degrees down is level", {0, -3, 10}, -1, 5},
        {"a degree up is level", {0, 0.17f, 10}, 4, 5},
        {"6 degrees up", {0, 1, 10}, -1, 25},
        {"6 degrees up, aiming up already", {0, 1, 10}, 125, 125},
        {"45 degrees down 2.1 m off", {0, -1.5f, 1.5f}, -1, 15},
        {"within 2 m it is level", {0, -1, 1}, -1, 5},
        {"at the muzzle itself it is level", {0, 0, 0}, 15, 5},
    };
    Build({.rig = false});
    Ref<GameObject> marker   = Marker("Target1", {0, 0, 10});
    Ref<EnemyAI>    brain    = Quiet(0, [&](EnemyAI& b) {
        b.target    = marker->transform();
        b.targetTag = "Target1";
    });
    auto            animator = brain->GetComponent<Animator>();
    for (const Case& c : cases) {
        // The muzzle is read anew for each row, so the offset holds even if the last pose has
        // moved the weapon.
        marker->transform()->SetPosition(Muzzle(brain) + c.offset);
        animator->SetInteger("state", c.before);
        // Starting the coroutine runs it up to its first wait, and the pose is chosen in that
        // part; that is why it can be read without a frame in between.
        Coroutine burst = brain->StartCoroutine(brain->Shoot());
        EXPECT_EQ(Pose(brain), c.after) << c.name;
        // Ends the burst before it goes on to fire, so that no later step of it can change the
        // value the next row sets.
        brain->StopCoroutine(burst);
    }
}

TEST_F(EnemyAttackTest, ABurstHoldsTheSoldierAimsThenFiresForItsDuration) {
    Build({.rig = false});
    Ref<GameObject> marker = Marker("Target1", {0, 1.5f, 10});
    Ref<EnemyAI>    brain  = Quiet(0, [&](EnemyAI& b) {
        b.target           = marker->transform();
        b.targetTag        = "Target1";
        // Equal limits leave the duration no room to vary, which the time checks below depend on.
        b.shootDurationMin = b.shootDurationMax = 0.5f;
    });
    auto            probe  = brain->gameObject()->AddComponent<FireProbe>();
    auto            agent  = brain->GetComponent<NavMeshAgent>();
    // Set to a moving speed first, so that the zero read afterwards must come from the burst.
    agent->speed           = 6;
    brain->StartCoroutine(brain->Shoot());
    // Read before a frame has passed: the soldier is halted in the first part of the coroutine,
    // not after the aiming time.
    EXPECT_FLOAT_EQ(agent->speed, 0);
    EXPECT_FLOAT_EQ(agent->acceleration, 60);
    RunGameTime(0.3f);
    EXPECT_EQ(probe->bursts, 0) << "aiming for 0.35 s";
    EXPECT_FALSE(brain->inShoot);
    RunGameTime(0.1f);
    EXPECT_EQ(probe->bursts, 1);
    EXPECT_TRUE(brain->inShoot);
    RunGameTime(0.4f);
    EXPECT_TRUE(brain->inShoot);
    RunGameTime(0.1f);
    EXPECT_FALSE(brain->inShoot);
}

// Plays whole bursts with the real controller, so the turn's end hook takes part: the burst sets
// 15 and the hook carries it to 115. The pose test above stops before that point.
TEST_F(EnemyAttackTest, TheShippedAnimatorTurnsToAimDownOnceAndHoldsThePose) {
    Build({.rig = false});
    Ref<GameObject> marker   = Marker("Target1", {0, 0, 10});
    Ref<EnemyAI>    brain    = Quiet(0, [&](EnemyAI& b) {
        b.target    = marker->transform();
        b.targetTag = "Target1";
    });
    auto            animator = brain->GetComponent<Animator>();
    struct Step {
        const char* name;
        float       drop;  // m the target lies below the muzzle, 10 m ahead
        int         pose;  // "state" after the burst
        const char* playing;
    };
    // The order matters, because each step starts from the pose the one before it left. The second
    // finds 115 and keeps it; the level burst puts 5 in its place, so the fourth has to turn
    // again. A drop of 5 m at 10 m is 26.6 degrees.
    const Step steps[] = {
        {"turns to aim down; the turn's end moves it on", 5, 115, "shootDown"},
        {"keeps aiming down without turning again", 5, 115, "shootDown"},
        {"a level burst", 0, 5, "shoot"},
        {"down again turns again", 5, 115, "shootDown"},
    };
    for (const Step& s : steps) {
        marker->transform()->SetPosition(Muzzle(brain) + Vector3(0, -s.drop, 10));
        Burst(brain);
        // Gives the animator time to finish a turn or a blend after the burst, since the value and
        // the state it plays are both checked.
        Engine::RunFor(0.5f);
        EXPECT_EQ(Pose(brain), s.pose) << s.name;
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(s.playing)) << s.name;
    }
}

TEST_F(EnemyAttackTest, AfterABurstThePlayerSeesWhereItCameFrom) {
    struct Case {
        const char* name;
        float       right, ahead;  // m of the soldier from the player, in the player's frame
        float       angle;         // degrees from the player's facing, negative to the left
    };
    // The angle is atan2(right, ahead): 10 and 1 give 84.29 degrees, 5 and 8.66 give 30, 1 and -10
    // give 174.29. Change the offsets and the angles have to be worked out again.
    const Case cases[] = {
        {"to the right", 10, 1, 84.29f},
        {"to the left", -10, 1, -84.29f},
        {"ahead to the right", 5, 8.66f, 30},
        {"behind, a little to the right", 1, -10, 174.29f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build();
        PlacePlayer({0, 1.1f, 0});
        Vector3 forward = playerObj->transform()->forward();
        // The pitch is dropped and the length restored to 1; otherwise a player looking up or down
        // would shorten the distances of the table and lift the soldier off the floor.
        forward.y       = 0;
        forward         = Vec3::Normalize(forward);
        // The facing turned a quarter to the right in the horizontal plane: (0, 0, 1) gives (1, 0,
        // 0).
        const Vector3 right(forward.z, 0, -forward.x);
        Ref<EnemyAI>  brain = Spawn(0, right * c.right + forward * c.ahead);
        Frames(2);
        // After two frames for its start-up the brain's own routines are stopped, so the burst
        // below is the single source of a marker on the ring.
        brain->StopAllCoroutines();
        auto ring = CanvasBloodEffects::instance;
        ASSERT_TRUE(ring);
        Burst(brain);
        const int sector = hud::RingSector(c.angle, ring->angleGap, ring->indicatorTimer.size());
        // A negative sector would equal no marker index, and the loop would then ask for a ring
        // that is entirely dark. Ruling it out first keeps the check meaningful.
        ASSERT_GE(sector, 0);
        // Goes over the whole ring, so a second marker lit next to the right one fails too.
        for (size_t k = 0; k < ring->indicatorTimer.size(); ++k)
            EXPECT_EQ(ring->indicatorTimer[k] > 0, static_cast<int>(k) == sector) << "marker " << k;
    }
}

// Each burst with the target inside the band adds its duration to `lastGrenadeTime`; a burst from
// outside sets it back to 0, and so does a throw. The tables give the value expected after every
// burst.
TEST_F(EnemyAttackTest, GrenadesNeedTheTargetStrictlyInsideTheBandAndEnoughBurstTime) {
    struct Case {
        const char*        name;
        std::vector<float> reach;    // m from the muzzle to the target, one burst each
        std::vector<float> accrued;  // lastGrenadeTime after each burst
        int                throws;
    };
    // Throw time 1 s, band 15 to 30 m, bursts of 0.25 s.
    const Case cases[] = {
        {"four bursts in the band build up, the fifth throws",
         {20, 20, 20, 20, 20},
         {0.25f, 0.5f, 0.75f, 1, 0},
         1},
        {"leaving the band starts again", {20, 20, 10, 20}, {0.25f, 0.5f, 0, 0.25f}, 0},
        {"the edges lie outside", {15, 30, 20}, {0, 0, 0.25f}, 0},
        {"beyond the band", {35}, {0}, 0},
    };
    Build({.rig = false});
    Ref<GameObject> marker = Marker("Target1", {0, 0, 10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new soldier for each row, so that the time built up in one row doesn't carry into the
        // next.
        Ref<EnemyAI> brain = Quiet(0, [&](EnemyAI& b) {
            b.target           = marker->transform();
            b.targetTag        = "Player";  // grenades are for the player only
            b.delayShootTime   = 0;
            b.shootDurationMin = b.shootDurationMax = 0.25f;
            // The far limit, 30, comes before the near one, 15. Swapped, the band would be empty
            // and no row could build up time.
            b.grenadeConfig.SetGrenadeConfig(true, 1, 30, 15, 6, 1);
        });
        LogCapture   log;
        for (size_t i = 0; i < c.reach.size(); ++i) {
            marker->transform()->SetPosition(Muzzle(brain) + Vector3(0, 0, c.reach[i]));
            Burst(brain);
            EXPECT_FLOAT_EQ(brain->lastGrenadeTime, c.accrued[i]) << "burst " << i + 1;
        }
        // Throws are counted by their log message, so its wording is relied on here and in the
        // next test.
        EXPECT_EQ(log.Count("***Throwing Grenade***"), c.throws);
        Destroy(brain->gameObject());
        // Lets the destroyed soldier leave the scene before the next one is made.
        Engine::Step();
    }
}

// Each row takes away one condition for a throw and leaves the others met. The target is 20 m off,
// inside the band, and the time is set well above the 1 s needed, so a missing throw is due to
// that one condition.
TEST_F(EnemyAttackTest, NoGrenadeWithoutItsSettingsItsLauncherOrThePlayerAsTarget) {
    struct Case {
        const char* name;
        bool        enabled;
        const char* tag;
        bool        launcher;
    };
    const Case cases[] = {
        {"grenades disabled", false, "Player", true},
        {"a target that is not the player", true, "Hostage", true},
        {"no launcher", true, "Player", false},
    };
    Build({.rig = false});
    Ref<GameObject> marker = Marker("Hostage", {0, 0, 10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<EnemyAI> brain = Quiet(0, [&](EnemyAI& b) {
            b.target         = marker->transform();
            b.targetTag      = c.tag;
            b.delayShootTime = 0;
            b.grenadeConfig.SetGrenadeConfig(c.enabled, 1, 30, 15, 6, 1);
        });
        if (!c.launcher) brain->grenadeThrowScript = nullptr;
        // Five seconds instead of one: the value must come out unchanged, which shows that a
        // soldier who may not throw neither adds to the time nor clears it.
        brain->lastGrenadeTime = 5;
        marker->transform()->SetPosition(Muzzle(brain) + Vector3(0, 0, 20));
        LogCapture log;
        Burst(brain);
        EXPECT_FLOAT_EQ(brain->lastGrenadeTime, 5);
        EXPECT_EQ(log.Count("***Throwing Grenade***"), 0);
        Destroy(brain->gameObject());
        Engine::Step();
    }
}

// --- The suicide bomber

class BomberTest : public EnemyAttackTest {
  protected:
    // A bomber at the origin facing its target 12 m ahead, in its run once it has seen it.
    void StartRun(float suicideTimer = 3) {
        Build({.rig = false});
        Bake();
        marker = Marker("Player", {0, 1, 12});
        // The target at 12 m lies inside the 15 m where the run starts and outside the 2 m where
        // it ends. At 1 m/s a full 3 s run covers about 3 m, so the timer runs out long before the
        // distance does.
        bomber = Spawn(3, {0, 0, 0}, 0, [&](EnemyAI& b) {
            b.SetTarget("Player", false);
            b.isSuicideBomber     = true;
            b.suicideTimer        = suicideTimer;
            b.shootRange          = 2;   // its preset's stop distance: the blast distance
            b.dontComeCloserRange = 15;  // its preset's shooting range: the run starts within
            b.runSpeed            = 1;
        });
        // Returns once the run has begun, so a test's first reading of the counter is still close
        // to the full time.
        ASSERT_TRUE(RunUntil([&] { return bomber->enemyState == State::SuicideAttack; }, 1.5f));
        EXPECT_EQ(Pose(bomber), 9);
    }
    float HitPoints() const { return bomber->GetComponent<CharacterDamage>()->hitPoints; }

    Ref<GameObject> marker;
    Ref<EnemyAI>    bomber;
};

// Two clocks are told apart: `suicideTimeCounter` stops while the target is hidden, `timeout` runs
// during that time and ends the run.
TEST_F(BomberTest, TheRunCountsDownOnlyWhileItSeesItsTargetBeyondTheBlastDistance) {
    StartRun();
    EXPECT_NEAR(bomber->suicideTimeCounter, 3, 0.02f);
    RunGameTime(1);
    EXPECT_NEAR(bomber->suicideTimeCounter, 2, 0.05f) << "in sight: counting";
    EXPECT_EQ(bomber->enemyState, State::SuicideAttack);

    // Put 2 m ahead of where the bomber is now, since it has moved during the first second. At 30
    // m wide and 3 m high it can't be seen round or over.
    Block("Wall", Pos(bomber) + Vector3(0, 1.5f, 2), {30, 3, 1});
    RunGameTime(1);
    EXPECT_NEAR(bomber->suicideTimeCounter, 2, 0.05f) << "out of sight: held";
    EXPECT_NEAR(bomber->timeout, 2, 0.05f) << "while the chase time runs";
    // With the second above this makes 3.1 s out of sight, just past the 3 s after which the run
    // is given up.
    RunGameTime(2.1f);
    EXPECT_EQ(bomber->enemyState, State::Idle) << "unseen for 3 s";
    EXPECT_EQ(Pose(bomber), 0);
    // Untouched hit points show that the run was broken off and the blast didn't happen.
    EXPECT_FLOAT_EQ(HitPoints(), 100);
}

TEST_F(BomberTest, ItGoesOffAtTheBlastDistanceOrWhenItsTimeIsUp) {
    struct Case {
        const char* name;
        float       timer;
        bool        closeIn;  // the target steps within the blast distance
        float       within;   // s of the run before it goes off
    };
    // The first row has 3 s on the timer, so the distance must set it off; the second stays over
    // 11 m away, so the time must. The small margins on `within` allow for the length of a frame.
    const Case cases[] = {
        {"the target within 2 m: at once", 3, true, 0.04f},
        {"half a second of run", 0.5f, false, 0.54f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartRun(c.timer);
        // 1.5 m ahead and 1 m up is 1.8 m in a straight line, so the target is within 2 m with or
        // without the height.
        if (c.closeIn) marker->transform()->SetPosition(Pos(bomber) + Vector3(0, 1, 1.5f));
        const float from = Time::time();
        // The blast damages the bomber itself, and its hit points reaching 0 is the sign that it
        // went off. The 1 s limit makes a bomber that doesn't explode fail instead of wait.
        ASSERT_TRUE(RunUntil([&] { return HitPoints() == 0; }, 1)) << "999 to itself";
        EXPECT_LT(Time::time() - from, c.within);
        EXPECT_FLOAT_EQ(bomber->suicideTimeCounter, 999);
        EXPECT_FALSE(screens->suicideAttackWarning->activeSelf()) << "the warning goes";
    }
}

// `GoToAttack` depends on the state it finds: called during a run it changes nothing, called in
// `Attack` it starts a new run with the full time. Both are tried on one bomber with about 2 s
// left.
TEST_F(BomberTest, AHitDuringTheRunStartsAFreshRunWithTheFullTime) {
    StartRun();
    RunGameTime(1);
    ASSERT_NEAR(bomber->suicideTimeCounter, 2, 0.05f);
    bomber->GoToAttack();  // a rifle's alert leaves a run alone
    EXPECT_EQ(bomber->enemyState, State::SuicideAttack);
    EXPECT_NEAR(bomber->suicideTimeCounter, 2, 0.05f);
    // Without this line the second call would be ignored like the first, and the counter would
    // stay near 2.
    bomber->enemyState = State::Attack;  // what the hit does before its alert
    bomber->GoToAttack();
    EXPECT_EQ(bomber->enemyState, State::SuicideAttack);
    EXPECT_NEAR(bomber->suicideTimeCounter, 3, 0.02f) << "less its first frame";
}

TEST_F(BomberTest, TheHUDWarnsOfABomberNearbyAndShowsTheRunsDistance) {
    struct Case {
        const char* name;
        int         index;     // template
        float       distance;  // m to the target, straight ahead
        bool        hidden;    // behind a wall
        bool        shown, attack;
    };
    // The calm rows need the wall: without it the bomber at 10 m would see its target inside 15 m
    // and begin the run, and the HUD would show the attack in place of the range.
    const Case cases[] = {
        {"a calm bomber within 17 m: its range", 3, 10, true, true, false},
        {"a calm bomber beyond 17 m: nothing", 3, 20, true, false, false},
        {"a soldier that is no bomber: nothing", 0, 10, true, false, false},
        {"a bomber in its run: the attack and the distance", 3, 12, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build({.rig = false});
        Bake();
        Marker("Player", {0, 1, c.distance});
        if (c.hidden) Block("Wall", {0, 1.5f, 3}, {6, 3, 1});
        Ref<EnemyAI> brain = Spawn(c.index, {0, 0, 0}, 0, [&](EnemyAI& b) {
            b.SetTarget("Player", false);
            b.isSuicideBomber     = c.index == 3;
            b.shootRange          = 2;
            b.dontComeCloserRange = 15;
            b.runSpeed            = 1;
        });
        RunGameTime(1);
        EXPECT_EQ(screens->suicideAttackWarning->activeSelf(), c.shown);
        // With the whole warning hidden, the state of its two parts says nothing, so they are
        // checked in the other rows alone.
        if (!c.shown) continue;
        EXPECT_EQ(screens->attackWarning->activeSelf(), c.attack);
        EXPECT_EQ(screens->rangeWarning->activeSelf(), !c.attack);
        if (c.attack) {
            // The distance shown is what is left until the blast: the straight distance less the
            // `shootRange` of 2 m. A target 11 m away would read "9.00m".
            const float left = Vec3::Distance(Pos(brain), brain->target->position()) - 2;
            EXPECT_EQ(screens->suicideDistance->text, fmt::format("{:.2f}m", left));
        }
    }
}

// The wall keeps the bomber calm for the whole test, so it is the range warning that is followed
// and not a run.
TEST_F(BomberTest, TheRangeWarningStaysWhileTheBomberIsNearAndHidesASecondAfter) {
    Build({.rig = false});
    Bake();
    Ref<GameObject> target = Marker("Player", {0, 1, 10});
    Block("Wall", {0, 1.5f, 3}, {6, 3, 1});
    Spawn(3, {0, 0, 0}, 0, [](EnemyAI& b) {
        b.SetTarget("Player", false);
        b.isSuicideBomber = true;
    });
    // Checks for 2.5 s, longer than the second after which the warning hides, so a bomber nearby
    // must keep renewing it.
    for (int i = 0; i < 5; ++i) {
        RunGameTime(0.5f);
        ASSERT_TRUE(screens->suicideAttackWarning->activeSelf()) << "after " << 0.5f * (i + 1);
    }
    // 30 m is beyond the 17 m limit. The warning still stands 0.9 s later and is gone after 1.1 s.
    target->transform()->SetPosition({0, 1, 30});
    RunGameTime(0.9f);
    EXPECT_TRUE(screens->suicideAttackWarning->activeSelf());
    RunGameTime(0.2f);
    EXPECT_FALSE(screens->suicideAttackWarning->activeSelf());
}

// --- Pushing

TEST_F(EnemyAttackTest, ALooseBodyInTheWayIsPushedAsideButNeverThePlayers) {
    struct Case {
        const char* name;
        int         layer;
        bool        kinematic;
        bool        pushed;
    };
    const Case cases[] = {
        {"a loose crate", 0, false, true},
        {"a kinematic crate", 0, true, false},
        {"a body on the player's layer", 11, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build({.rig = false});
        // Baked before the crate exists, so the path to the waypoint leads straight through it and
        // the soldier has to walk into the body.
        Bake();
        Ref<GameObject> route = GameObject::Create("Route");
        Ref<GameObject> node  = GameObject::Create("Waypoint1");
        node->transform()->SetParent(route->transform(), false);
        node->transform()->SetPosition({0, 0, 10});
        node->AddComponent<AutoWayPoint>()->waypointNumber = 1;
        Ref<GameObject> crate                              = GameObject::Create("Crate");
        crate->layer                                       = c.layer;
        // The 1 m cube reaches from z = 1.5 to 2.5. At 2 m/s the soldier could come 3 m in the 1.5
        // s of the test, enough to meet the near face and push.
        crate->transform()->SetPosition({0, 0.5f, 2});
        crate->AddComponent<BoxCollider>()->size = {1, 1, 1};
        auto body                                = crate->AddComponent<Rigidbody>();
        body->isKinematic                        = c.kinematic;
        // Without gravity the crate stays where it is put, so a change of z comes from the
        // soldier.
        body->useGravity                         = false;
        Spawn(0, {0, 0, 0}, 0, [&](EnemyAI& b) {
            b.doPatrol      = true;
            b.firstWayPoint = node->GetComponent<AutoWayPoint>();
            b.walkSpeed     = 2;
        });
        RunGameTime(1.5f);
        // More than 0.3 m from its start at z = 2 counts as pushed; smaller shifts from mere
        // contact don't.
        EXPECT_EQ(crate->transform()->position().z > 2.3f, c.pushed)
            << "crate at z = " << crate->transform()->position().z;
    }
}

}  // namespace
