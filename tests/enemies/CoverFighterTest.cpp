// The cover-fighting brain in small scenes: each move of its state table, the cover it holds and
// frees, sight and hearing, the lengths of bursts and volleys, and its ranges at a target other
// than the player.

#include <optional>
#include <vector>

#include "enemies/CarDamage.h"
#include "engine/base/Log.h"
#include "engine/physics/SphereCollider.h"
#include "mission/TargetScript.h"
#include "tests/enemies/CoverFixture.h"

namespace {

// Scenes for the soldier's brain. Stage builds a row's scene and returns before any frame has run,
// so a test can still change the soldier, the covers or the walls before the first Engine::Step.
class CoverFighterTest : public CoverTest {
  protected:
    // The scene of a row: a soldier (template 8) at the origin facing +z, the player 14 m ahead,
    // and what the row adds.
    struct Scene {
        Ref<EnemyAINew>         brain;
        Ref<CoverParent>        cover;  // the crate 4 m ahead, when the row has it
        Ref<CoverPointsManager> registry;
        Ref<FireProbe>          probe;
    };
    static constexpr float kCrateZ = 4;  // its back point lies at z = 3, its front one at 5

    // The order matters: the registry lists the covers that exist at its first frame, and the
    // floor is baked around the crate, so both come before the soldier. Without a crate `cover`
    // stays null until a row's setup fills it.
    Scene Stage(bool crate, bool registry = true) {
        Scene s;
        if (crate) s.cover = Crate({0, 0, kCrateZ});
        if (registry) s.registry = Registry();
        Bake();
        PlacePlayer({0, 1.1f, 14});
        s.brain = Fighter(8, {0, 0, 0});
        s.probe = s.brain->gameObject()->AddComponent<FireProbe>();
        return s;
    }
    // Runs until the soldier is in `state`; false when it timed out.
    static bool RunUntilIn(const Ref<EnemyAINew>& brain, CoverState state, float seconds) {
        return RunUntil([&] { return brain->enemyState == state; }, seconds);
    }
};

TEST_F(CoverFighterTest, EachMoveOfTheStateTable) {
    using S = CoverState;
    // One scene and the states it must pass through. An empty `when` skips `then` and traces from
    // the first frame. `setup` may be empty too, but `check` is called without a test and an empty
    // std::function would throw, so rows with nothing to check pass noCheck.
    struct Row {
        const char*                 name;
        bool                        crate;
        std::function<void(Scene&)> setup;  // before the soldier's first frame
        std::optional<S>            when;   // on first reaching this state...
        std::function<void(Scene&)> then;   // ...this happens
        float                       seconds;
        std::vector<S>              path;  // passed in this order
        std::function<void(Scene&)> check;
    };
    const auto noCheck = [](Scene&) {};
    const Row  rows[]  = {
          {"sighted with a cover free: runs there, hides, volleys, hides again",
           true,
           {},
           {},
           {},
           9,
           {S::Idle, S::CoverMove, S::Cover, S::CoverShoot, S::Cover},
           [&](Scene& s) {
             EXPECT_EQ(s.brain->coverPoint, s.cover);
             EXPECT_TRUE(s.cover->occupied);
             // The player at z = 14 is 11 m from the back point at z = 3 and 9 m from the front
             // one at z = 5, so the soldier must end at the farther one, with the crate between
             // them.
             EXPECT_LT(Horizontal(Pos(s.brain), {0, 0, kCrateZ - 1}), 0.5f) << "the back point";
             EXPECT_GE(s.probe->bursts, 1) << "the volley fired";
         }},
          {"sighted with no cover: attacks and shoots from the open",
           false,
           {},
           {},
           {},
           4,
           {S::Idle, S::Attack, S::Shoot},
           [](Scene& s) { EXPECT_GE(s.probe->bursts, 1); }},
          {"sighted in a scene without a registry: the same",
           false,
           [](Scene& s) { DestroyImmediate(s.registry->gameObject()); },
           {},
           {},
           4,
           {S::Idle, S::Attack, S::Shoot},
           [](Scene& s) { EXPECT_GE(s.probe->bursts, 1); }},
          {"alerted far from the target with a cover free: takes it",
           true,
           [](Scene& s) { s.brain->GoToAttack(); },
           {},
           {},
           0.1f,
           {S::Attack, S::CoverMove},
           noCheck},
          {"taking a cover while holding one left on the way: the old one is freed",
           true,
           [&](Scene& s) {
             // At (30, -30) this cover is about 42 m from the soldier, three times as far as the
             // player, so it cannot be chosen again. It is made before the registry's first frame
             // and so is listed as well, which lets the check see whether it was freed.
             Ref<CoverParent> old = BareCover({30, 0.1f, -30});  // qualifies for nobody
             old->occupied        = true;
             // The hold is faked by setting both sides, the cover's flag and the soldier's
             // reference, as if it had been taken earlier. This precedes GoToAttack so that the
             // choice of a new cover finds an old one to free.
             s.brain->coverPoint  = old;
             s.brain->GoToAttack();
         },
           {},
           {},
           0.1f,
           {S::Attack, S::CoverMove},
           [](Scene& s) {
             EXPECT_EQ(s.brain->coverPoint, s.cover);
             for (const auto& c : s.registry->coverPoints) {
                 // Looks at each listed cover, not just the two involved: exactly the one now held
                 // may be occupied.
                 EXPECT_EQ(c->occupied, c == s.cover) << c->name();
             }
         }},
          {"alerted within 3.75 m of the target: shoots from the open, the cover left free",
           false,
           [&](Scene& s) {
             // The player is about 3.2 m away on the ground, inside 3.75 m. The cover is 1.3 m
             // from the soldier and 3.7 m from the player, so only the short distance to the
             // target can be the reason it is not taken.
             PlacePlayer({2, 1.1f, 2.5f});
             s.cover = BareCover({-1.2f, 0.1f, 0.6f});  // would qualify
             s.brain->GoToAttack();
         },
           {},
           {},
           1.5f,
           {S::Attack, S::Shoot},
           [](Scene& s) {
             EXPECT_FALSE(s.cover->occupied);
             EXPECT_FALSE(s.brain->coverPoint);
         }},
          {"on the way, the target comes within 3.75 m: stops and shoots, holding the cover",
           true,
           {},
           S::CoverMove,
           [&](Scene& s) { PlacePlayer(Pos(s.brain) + Vector3(1.5f, 1.1f, 1.5f)); },
           1.5f,
           {S::CoverMove, S::Shoot},
           [](Scene& s) {
             // The player was put 1.5 m off on both axes, about 2.1 m away. Unlike the soldier
             // alerted at close range, this one had already taken its cover, and stopping to shoot
             // does not give it up.
             EXPECT_EQ(s.brain->coverPoint, s.cover);
             EXPECT_TRUE(s.cover->occupied);
         }},
          {"a cover whose point sees the target: left on arrival, not taken again",
           false,
           [&](Scene& s) {
             // The scene has no crate, so nothing stands between this point and the player 11 m
             // further on. The cover is given and reached, and the view from the point then makes
             // the soldier leave it.
             s.cover = BareCover({0, 0.1f, 3});
         },
           {},
           {},
           4,
           {S::Idle, S::CoverMove, S::Attack, S::Shoot},
           [](Scene& s) {
             EXPECT_FALSE(s.cover->occupied);
             EXPECT_FALSE(s.brain->coverPoint);
         }},
          {"in cover, the target shows from the point: shoots from the open, the cover freed",
           true,
           {},
           S::Cover,
           [&](Scene&) {
             // The soldier waits at about (0, 0, 3) and the crate begins at z = 3.7, so a line
             // along z = 3 passes it. The player is 6 m away, beyond 3.75 m: the open view causes
             // the change here, not closeness.
             PlacePlayer({6, 1.1f, 3});
         },
           1,
           {S::Cover, S::Shoot},
           [](Scene& s) {
             EXPECT_FALSE(s.cover->occupied);
             EXPECT_FALSE(s.brain->coverPoint);
         }},
          {"in cover, a wall hides the target from the shoot point: the cover freed, then a chase",
           true,
           [](Scene&) {
             // The wall spans x from 9.75 to 10.25 and z from 8 to 14. It is clear of the line x =
             // 0, so the first sighting and the run to cover go on as without it.
             Block("Wall", {10, 1.5f, 11}, {0.5f, 3, 6});
         },
           S::Cover,
           [&](Scene&) {
             // From the point at (0, 3) the line to (14, 14) crosses x = 10 at z of about 10.9,
             // inside the wall. The soldier leaves its cover to shoot, finds no view from there
             // either and goes on to Attack.
             PlacePlayer({14, 1.1f, 14});
         },
           1,
           {S::Cover, S::Shoot, S::Attack},
           [](Scene& s) { EXPECT_FALSE(s.cover->occupied); }},
          {"in cover, the player dies: idles holding still",
           true,
           {},
           S::Cover,
           [&](Scene&) { player->hitPoints = 0; },
           1,
           {S::Cover, S::Idle},
           [](Scene& s) { EXPECT_FLOAT_EQ(AgentSpeed(s.brain), 0); }},
          {"shooting from the open, the player dies: idles",
           false,
           {},
           S::Shoot,
           [&](Scene&) { player->hitPoints = 0; },
           1,
           {S::Shoot, S::Idle},
           [](Scene& s) { EXPECT_FLOAT_EQ(AgentSpeed(s.brain), 0); }},
          {"attacking, the player dies: idles",
           false,
           {},
           S::Attack,
           [&](Scene&) { player->hitPoints = 0; },
           1,
           {S::Attack, S::Idle},
           noCheck},
          {"the target out of sight: chases to where it was",
           false,
           [&](Scene& s) {
             // The wall covers x from -3 to 3 at z = 10, across the line to the player at z = 14.
             // GoToAttack puts the soldier in Attack directly, since it cannot get there by sight.
             Block("Wall", {0, 1.5f, 10}, {6, 3, 0.5f});
             s.brain->GoToAttack();
         },
           {},
           {},
           1.5f,
           {S::Attack},
           [](Scene& s) {
             // The trace begins with the state at its start, which is already Attack, so the path
             // alone would pass even if the soldier left that state. This makes sure it still
             // attacks at the end.
             EXPECT_EQ(s.brain->enemyState, S::Attack);
             EXPECT_GT(Pos(s.brain).z, 3) << "ran toward the player";
         }},
          {"unseen, a grenade lies near: attacks",
           false,
           [&](Scene& s) {
             // The wall rules out sight of the player as the cause, so leaving Idle has to come
             // from the object on layer 28 placed 2 m to the soldier's side.
             Block("Wall", {0, 1.5f, 10}, {6, 3, 0.5f});
             auto grenade   = GameObject::Create("Grenade");
             grenade->layer = 28;
             grenade->transform()->SetPosition(Pos(s.brain) + Vector3(2, 0.2f, 0));
             grenade->AddComponent<SphereCollider>()->radius = 0.1f;
         },
           {},
           {},
           1,
           {S::Idle, S::Attack},
           noCheck},
          {"on the way, the cover's prop breaks: attacks and never touches it",
           true,
           {},
           S::CoverMove,
           [](Scene& s) { s.registry->RemoveCoverPoint(s.cover); },
           0.5f,
           {S::CoverMove, S::Attack},
           [](Scene& s) { EXPECT_FALSE(s.brain->coverPoint); }},
          {"in cover, the cover's prop breaks: shoots from the open",
           true,
           {},
           S::Cover,
           [](Scene& s) { s.registry->RemoveCoverPoint(s.cover); },
           0.5f,
           {S::Cover, S::Shoot},
           [](Scene& s) { EXPECT_FALSE(s.brain->coverPoint); }},
    };
    // Each row gets a new scene, because the rows before it leave covers held or destroyed and the
    // player moved or dead.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Restart();
        BuildUnhurt();
        Scene s = Stage(r.crate);
        if (r.setup) r.setup(s);
        // Made after the setup, so that the count below is about the run and not about building
        // the scene.
        LogCapture log;
        if (r.when) {
            // A timeout fails this row and goes on to the next one. A fatal assertion here would
            // end the whole test and hide the remaining rows.
            if (!RunUntilIn(s.brain, *r.when, 8)) {
                ADD_FAILURE() << "never reached the state it waits for";
                continue;
            }
            r.then(s);
            // Most of these steps move the player by his transform. The sync brings his colliders
            // along before the next frame's sight tests.
            Physics::SyncTransforms();
        }
        // The first entry is the state right now, so a row with `when` can begin its path with
        // that state.
        const std::vector<CoverState> states = Trace(s.brain, r.seconds);
        // The path has to appear in order, but other states may lie between and after. Idle,
        // CoverMove, Cover, CoverShoot, Cover also passes when the soldier starts another volley
        // before the time is up.
        EXPECT_TRUE(Passed(states, r.path)) << Names(states);
        EXPECT_EQ(log.Count(s.brain->gameObject()->name) + log.Count("Cover"), 0)
            << "nothing logged about the soldier or the covers";
        r.check(s);
    }
}

TEST_F(CoverFighterTest, HearingMultipliesTheRangeOnEveryTestWhileThePlayerFires) {
    struct Case {
        const char* name;
        bool        shooting, silent;
        float       distance;  // m to the player
        float       range;     // attackRange after three tests
    };
    // Each test that hears the gun multiplies the range by 6, so three tests take it from 30 to
    // 180, 1080 and 6480. In the other rows it stays at 30, even with the gun firing at 31 m.
    const Case cases[] = {
        {"firing within listening range", true, false, 20, 30 * 6 * 6 * 6},
        {"not firing", false, false, 20, 30},
        {"a silent gun", true, true, 20, 30},
        {"firing beyond listening range", true, false, 31, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildUnhurt();
        Bake();
        PlacePlayer({0, 1.1f, c.distance});
        Ref<EnemyAINew> brain = Fighter(8, {0, 0, 0});
        Engine::Step();
        brain->dead = true;  // its own tests stay out of the count
        // The gun comes out only after the first frame and after `dead` is set. Earlier, the
        // soldier's own sight test could hear it and multiply the range once more.
        GunInHand(c.shooting, c.silent);
        for (int i = 0; i < 3; ++i) brain->CanSeeTarget(false);
        EXPECT_FLOAT_EQ(brain->attackRange, c.range);
        brain->dead = false;
        // Alive again, the soldier runs its own tests for 2 s with the gun unchanged. They may
        // raise the range further, so only a lower bound is checked.
        RunGameTime(2);
        EXPECT_GE(brain->attackRange, c.range) << "never reduced";
    }
}

TEST_F(CoverFighterTest, SightUsesTheRangeBeforeTheTestsHearingAndAimsOverACoveredTarget) {
    BuildUnhurt();
    Bake();
    Block("Low", {0, 0.5f, 8}, {4, 1, 0.5f});  // hides the player's centre from a low origin
    PlacePlayer({0, 1.1f, 12});
    Ref<EnemyAINew> brain = Fighter(8, {0, 0, 0});
    Engine::Step();
    brain->dead = true;  // its own tests stay out

    // Two points of the player are tried, his centre at 1.1 m and one 0.5 m above it. From 0.1 m
    // high at z = 6, the lines to them pass z = 8.25 at about 0.48 m and 0.66 m, both under the
    // wall's top at 1 m.
    brain->coverPosition = {0, 0.1f, 6};
    EXPECT_FALSE(brain->CanSeeTarget(true)) << "from the ground the wall hides both points";
    // A sight test also sets how near the agent may come: 1 m while the target is unseen,
    // dontComeCloserRange once it is seen.
    EXPECT_FLOAT_EQ(brain->GetComponent<NavMeshAgent>()->stoppingDistance, 1) << "unseen";
    EXPECT_TRUE(brain->CanSeeTarget(false)) << "from the shoot point";
    EXPECT_EQ(brain->aimTarget, playerObj->transform()->position());
    // From 0.85 m the line to the centre still meets the wall, at about 0.92 m, but the one to the
    // upper point is at 1.07 m when it reaches it and clears the top. The aim therefore moves up
    // by 0.5 m.
    brain->coverPosition = {0, 0.85f, 6};
    EXPECT_TRUE(brain->CanSeeTarget(true)) << "the raised point shows over the wall";
    EXPECT_EQ(brain->aimTarget, playerObj->transform()->position() + Vector3(0, 0.5f, 0));

    // The range is one metre short of the player. The first call compares 12 m with 11 and fails,
    // yet leaves 11 * 6 = 66 behind, which the second call then uses.
    brain->attackRange = 11;
    GunInHand(true);
    EXPECT_FALSE(brain->CanSeeTarget(false)) << "12 m: beyond the range before hearing";
    EXPECT_FLOAT_EQ(brain->attackRange, 66);
    EXPECT_TRUE(brain->CanSeeTarget(false)) << "the next test hears further";
    EXPECT_FLOAT_EQ(brain->GetComponent<NavMeshAgent>()->stoppingDistance,
                    brain->dontComeCloserRange);
}

TEST_F(CoverFighterTest, BurstsAndVolleysLastTheirDrawnLengths) {
    struct Case {
        const char* name;
        bool        volley;
        float       durationMin, durationMax;
        int         burstsMin, burstsMax;
        float       shortest, longest;  // s, of every burst or volley
    };
    // A default volley lasts at most 3.4 s, two bursts of 1.7 s: with different counts the upper
    // one is not reached, while equal counts give exactly that many, as 3 * 0.51 = 1.53 s. The
    // last row shows that a burst outside a volley ignores the counts.
    const Case cases[] = {
        {"a burst with the defaults", false, 0.8f, 1.7f, 1, 3, 0.8f, 1.7f},
        {"a volley with the defaults", true, 0.8f, 1.7f, 1, 3, 0.8f, 3.4f},
        {"a volley of two fixed bursts", true, 0.51f, 0.51f, 2, 2, 1.02f, 1.02f},
        {"a volley of three fixed bursts", true, 0.51f, 0.51f, 3, 3, 1.53f, 1.53f},
        {"a burst of fixed length", false, 0.51f, 0.51f, 3, 3, 0.51f, 0.51f},
    };
    constexpr float kFrame = 1.0f / 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildUnhurt({.rig = false});
        Bake();
        // At 10 m the marker is inside the 12 m to which both ranges are set for a target other
        // than the player, so the soldier can shoot from where it stands.
        Ref<GameObject> marker = Marker("Target1", {0, 1.1f, 10});
        Ref<EnemyAINew> brain  = Fighter(8, {0, 0, 0}, 0, [&](EnemyAINew& b) {
            b.shootDurationMin = c.durationMin;
            b.shootDurationMax = c.durationMax;
            b.minBurstsInCover = c.burstsMin;
            b.maxBurstsInCover = c.burstsMax;
            b.canTakeCover     = false;
            b.targetTag        = "Target1";
            b.targetPlayer     = false;
        });
        auto            probe  = brain->gameObject()->AddComponent<FireProbe>();
        Engine::Step();
        // The default lengths are drawn at random, so several rounds are tried against the same
        // bounds.
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            if (c.volley)
                brain->GoToCoverShoot();
            else
                brain->GoToShoot();
            // Read anew in each round, since the probe keeps counting through all twelve.
            const int fired = probe->bursts;
            ASSERT_TRUE(RunUntil([&] { return brain->inShoot; }, 1));
            const float start = Time::time();
            EXPECT_EQ(probe->bursts, fired + 1) << "one message starts it";
            // The limit must stay above the longest volley, 3.4 s, or a correct one would time
            // out.
            ASSERT_TRUE(RunUntil([&] { return !brain->inShoot; }, 4));
            const float length = Time::time() - start;
            // It ends on the first frame past its length.
            EXPECT_GE(length, c.shortest - kFrame - 1e-3f);
            // The measure starts on the frame that first shows inShoot, so it may fall short by a
            // frame but not run over. For 0.51 s, or 30.6 frames, 30 frames (0.5 s) fit and 31
            // (0.517 s) do not.
            EXPECT_LE(length, c.longest + 1e-3f);
            EXPECT_EQ(probe->bursts, fired + 1) << "and only one";
            if (c.volley) {
                EXPECT_EQ(brain->enemyState, CoverState::Cover) << "hides again";
            } else {
                EXPECT_LT(brain->delay, kFrame * 1.5f) << "the delay starts again";
            }
        }
    }
}

TEST_F(CoverFighterTest, ATargetOtherThanThePlayerSetsBothRangesTo12) {
    struct Case {
        const char* tag;
        float       range;
    };
    const Case cases[] = {{"Player", 30}, {"Target1", 12}, {"Hostage", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Restart();
        BuildUnhurt();
        Bake();
        // The scene already has its player, so only the other tags need an object to be found.
        if (std::string(c.tag) != "Player") Marker(c.tag, {0, 1, 20});
        // Both ranges start at 30, so the rows show the cut to 12 as well as the player's row left
        // alone. The values are set before the first frame, in which the target is found and the
        // ranges are changed.
        Ref<EnemyAINew> brain = Fighter(9, {0, 0, 0}, 0, [&](EnemyAINew& b) {
            b.targetTag           = c.tag;
            b.targetPlayer        = std::string(c.tag) == "Player";
            b.shootRange          = 30;
            b.dontComeCloserRange = 30;
        });
        Engine::Step();
        EXPECT_FLOAT_EQ(brain->shootRange, c.range);
        EXPECT_FLOAT_EQ(brain->dontComeCloserRange, c.range);
        ASSERT_TRUE(brain->target);
        EXPECT_TRUE(brain->target->gameObject()->CompareTag(c.tag));
    }
}

TEST_F(CoverFighterTest, AProtectedTargetIsGoneByItsOwnHealthOnlyAndNeverDereferencedMissing) {
    struct Case {
        const char*                          name;
        std::function<void(Ref<GameObject>)> prepare;  // on the "Target1" object, before SetTarget
        std::function<void(Ref<GameObject>)> change;   // after the soldier started shooting
        bool                                 idles;
    };
    // The last two rows have neither component: such a target counts as present for as long as its
    // object exists, so only destroying it makes the soldier idle.
    const Case cases[] = {
        {"a protected target losing its health",
         [](Ref<GameObject> t) { t->AddComponent<TargetScript>(); },
         [](Ref<GameObject> t) { t->GetComponent<TargetScript>()->health = 0; }, true},
        {"a protected target switched off",
         [](Ref<GameObject> t) { t->AddComponent<TargetScript>(); },
         [](Ref<GameObject> t) { t->GetComponent<TargetScript>()->SetEnabled(false); }, true},
        {"a friendly car wrecked", [](Ref<GameObject> t) { t->AddComponent<CarDamage>(); },
         [](Ref<GameObject> t) { t->GetComponent<CarDamage>()->Health = 0; }, true},
        {"neither: attacked on", [](Ref<GameObject>) {}, [](Ref<GameObject>) {}, false},
        {"neither, and the object destroyed", [](Ref<GameObject>) {},
         [](Ref<GameObject> t) { Destroy(t); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildUnhurt({.rig = false});
        Bake();
        Ref<GameObject> goal = Marker("Target1", {0, 1, 8});
        // Components are added before SetTarget, so the soldier meets a target that is already
        // complete.
        c.prepare(goal);
        Ref<EnemyAINew> brain = Fighter(10, {0, 0, 0});
        brain->SetTarget("Target1", true);
        LogCapture log;
        ASSERT_TRUE(RunUntilIn(brain, CoverState::Shoot, 3));
        c.change(goal);
        RunGameTime(0.5f);
        // Compared as a whole, so the unchanged target also fails the test if the soldier stops
        // attacking it.
        EXPECT_EQ(brain->enemyState == CoverState::Idle, c.idles);
        EXPECT_EQ(log.Count(brain->gameObject()->name), 0) << "nothing failed";
    }
}

TEST_F(CoverFighterTest, AFailedMissionHoldsTheAgentAndAKilledSoldierStops) {
    BuildUnhurt();
    Scene s = Stage(false);
    // Waits for Attack, in which the soldier runs. In Idle its speed could be 0 anyway and the
    // check below would show nothing.
    ASSERT_TRUE(RunUntilIn(s.brain, CoverState::Attack, 2));
    screens->stateGame = GUIManagerInGame::GamePlayState::FAILED;
    for (int i = 0; i < 30; ++i) {
        Engine::Step();
        EXPECT_FLOAT_EQ(AgentSpeed(s.brain), 0) << "frame " << i;
    }
    // Back to a running mission before the kill, so that what stops the soldier afterwards is its
    // death and not the failed mission.
    screens->stateGame = GUIManagerInGame::GamePlayState::GAME;
    s.brain->GetComponent<CharacterDamage>()->ApplyDamage(500, Vec3::forward, Vec3::zero, false);
    EXPECT_TRUE(s.brain->dead);
    // Death leaves the state as it was instead of moving to another one, so the test notes
    // whichever state it is and expects it to last.
    const CoverState held  = s.brain->enemyState;
    const int        fired = s.probe->bursts;
    Frames(10);  // before the body goes
    EXPECT_EQ(s.brain->enemyState, held);
    EXPECT_EQ(s.probe->bursts, fired);
}

}  // namespace
