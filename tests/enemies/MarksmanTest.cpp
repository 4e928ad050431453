// The mounted gunner and the sniper: the view cone and the yaw limits, the spread, the shot's
// damage by distance, the ring after every shot, the soldiers a gunner alerts, the hits and the
// kill's statistics, the death, a dead player, the mission objectives, the sniper's irregular
// shots and its aim held while a shot plays.

#include <cmath>
#include <vector>

#include "core/AchievementsManager.h"
#include "enemies/CharacterDamageHead.h"
#include "enemies/FadeOut.h"
#include "enemies/MarksmanShared.h"
#include "engine/audio/AudioHistory.h"
#include "engine/audio/AudioSource.h"
#include "hud/CanvasBloodEffects.h"
#include "hud/DirectionRing.h"
#include "tests/enemies/KindsFixture.h"

namespace {

using Gun    = GameState::AllGuns;
using GState = EnemyGunnerAI::EnemyState;

// Places copies of the gunner and sniper templates near a player whose distance and yaw each test
// chooses, then reads the brains' public state after some frames or game time. Most tests loop
// over a table, and Restart() with BuildKinds() gives each case a fresh scene, so no kill, timer
// or alert carries over.
class MarksmanTest : public KindsTest {
  protected:
    // The player at `distance` m from the origin, along the world yaw `yaw`.
    void PlayerAt(float distance, float yaw, float y = 1.1f) const {
        // Yaw 0 is +z and 90 is +x, hence sine for x and cosine for z: 10 m at yaw 90 gives x =
        // 10, z = 0.
        const float r = yaw * Mathf::Deg2Rad;
        PlacePlayer({distance * std::sin(r), y, distance * std::cos(r)});
    }
    // A calm soldier that cannot see the player by itself.
    static Ref<EnemyAI> CalmSoldier(Vector3 at) {
        // A range of 1 m and no hearing mean that an Attack state seen later must come from
        // another's alert.
        return Spawn(0, at, 0, [](EnemyAI& b) {
            b.attackRange = 1;
            b.listenRange = 0;
        });
    }
};

TEST_F(MarksmanTest, TheGunnerSeesAndTurnsWithinItsView) {
    struct Case {
        const char* name;
        float       view, facing, playerYaw;
        bool        attacks;
        float       yaw;  // where it ends up facing
    };
    // The cone is centred on the facing, but the turn is limited in world yaw to half the view.
    // Facing 30 with a view of 90, a player at 70 is 40 degrees off and inside the 45-degree half
    // cone, yet the gunner stops at 45. Facing 0, a player at 60 is outside it, so the gunner
    // neither attacks nor turns.
    const Case cases[] = {
        {"360: behind it on the right", 360, 0, 150, true, 150},
        {"360: behind it on the left", 360, 0, -120, true, -120},
        {"90: in the cone, turned as far as the yaw limit", 90, 30, 70, true, 45},
        {"90: in the cone on the left, to the other limit", 90, -30, -70, true, -45},
        {"90: outside the cone", 90, 0, 60, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildKinds();
        // Enough hit points to outlast three seconds of fire; a dead player would send the gunner
        // back to Idle.
        player->hitPoints = 1e6f;
        PlayerAt(10, c.playerYaw);
        auto gunner = Gunner({0, 0, 0}, c.facing, [&](EnemyGunnerAI& g) { g.viewAngle = c.view; });
        RunGameTime(3);
        EXPECT_EQ(gunner->enemyState == GState::Attack, c.attacks);
        EXPECT_NEAR(Yaw(*gunner), c.yaw, 1);
        EXPECT_FLOAT_EQ(gunner->upLimit, c.view / 2);
        EXPECT_FLOAT_EQ(gunner->downLimit, -c.view / 2);
    }
}

TEST_F(MarksmanTest, TheSpreadGrowsAsTheAccuracyFalls) {
    struct Case {
        const char* name;
        float       accuracy;
        float       box;  // m wide; 0 for the player's own rig, which has none
        float       halfWidth;
    };
    // The half width is half the box's width times 100 / accuracy, with accuracy taken as at least
    // 1: a 1 m box gives 0.5 at 100, 1 at 50 and 50 at 0. Without a box the kept 1.5 m gives 0.75.
    const Case cases[] = {
        {"accuracy 100, a box 1 m wide", 100, 1, 0.5f},
        {"accuracy 50", 50, 1, 1},
        {"accuracy 0 counts as 1 %", 0, 1, 50},
        {"no box: the width it keeps, 1.5 m", 100, 0, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildKinds();
        player->hitPoints = 1e6f;
        if (c.box > 0) {
            auto box       = playerObj->AddComponent<BoxCollider>();
            // A trigger gives the player a width to measure without adding a solid obstacle.
            box->isTrigger = true;
            box->size      = {c.box, 2, c.box};
        }
        PlayerAt(10, 0);
        auto gunner = Gunner({0, 0, 0}, 0, [&](EnemyGunnerAI& g) {
            g.accuracy = c.accuracy;
            g.damage   = 0;
        });
        Frames(2);
        float lo = 0, hi = 0;
        for (int i = 0; i < 300; ++i) {
            // No frame passes in this loop: starting the sequence runs it up to its first wait,
            // which already includes the draw, so 300 draws can be read at once.
            gunner->StartCoroutine(gunner->StartShooting());
            const float r = gunner->inAccuracyFactorRand;
            ASSERT_TRUE(std::isfinite(r));
            lo = std::min(lo, r);
            hi = std::max(hi, r);
            EXPECT_FLOAT_EQ(gunner->shootPointObject->localPosition().x, r) << "shifted sideways";
        }
        EXPECT_FLOAT_EQ(gunner->inAccuracyFactor, c.halfWidth);
        EXPECT_GE(lo, -c.halfWidth);
        EXPECT_LE(hi, c.halfWidth);
        // The outer fifth of one side is a tenth of the whole spread. If the draws are uniform,
        // 300 of them all miss it with a chance of 0.9 to the power 300, about 2 in 10^14, so this
        // does not fail by bad luck.
        EXPECT_LT(lo, -0.8f * c.halfWidth) << "the draws cover the spread";
        EXPECT_GT(hi, 0.8f * c.halfWidth);
    }
}

TEST_F(MarksmanTest, TheShotHurtsMoreTheNearerThePlayer) {
    struct Case {
        const char* name;
        float       distance, range;
        float       damage;  // taken by the player from the first shot
    };
    // The figures fit a base of 10 plus up to 15 % that shrinks with distance: at 15 of 30 m, 10 *
    // (1 + 0.15 * 0.5) = 10.75; at 2 m, 10 * (1 + 0.15 * 28 / 30) = 11.4.
    const Case cases[] = {
        {"15 m with a range of 30", 15, 30, 10.75f},
        {"2 m", 2, 30, 11.4f},
        {"beyond the range: no attack", 35, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildKinds();
        PlacePlayer({0, 1.4f, c.distance});  // level with the shoot point
        const float before = player->hitPoints;
        auto        gunner = Gunner({0, 0, 0}, 0, [&](EnemyGunnerAI& g) {
            g.shootRange = c.range;
            g.accuracy   = 1e6f;  // no spread
        });
        // Long enough for the first shot and too short for a second, which would double the loss.
        // The flag checked below is still set because that cycle has not ended.
        RunGameTime(0.3f);
        EXPECT_NEAR(before - player->hitPoints, c.damage, 0.01f);
        EXPECT_EQ(gunner->isShooting, c.damage > 0) << "a cycle runs";
    }
}

TEST_F(MarksmanTest, TheRingLightsTowardTheShooterAfterEveryShotHitOrMiss) {
    struct Case {
        const char* name;
        Vector3     at;     // the gunner
        float       angle;  // seen from the player, who faces +z
    };
    const Case cases[] = {
        {"on the right, out of range: a miss", {40, 0, 0}, 90},
        {"on the left, in range", {-10, 0, 0}, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildKinds();
        player->hitPoints = 1e6f;
        PlacePlayer({0, 1.1f, 0});
        auto gunner = Gunner(c.at, 0, [](EnemyGunnerAI& g) { g.damage = 0; });
        Frames(2);
        // The gunner in range may have begun a cycle of its own in those two frames. It is stopped
        // and the timers are zeroed, so any light seen later belongs to the cycle started below.
        gunner->StopAllCoroutines();
        auto ring = CanvasBloodEffects::instance;
        ASSERT_TRUE(ring);
        std::fill(ring->indicatorTimer.begin(), ring->indicatorTimer.end(), 0.0f);
        // A stopped sequence cannot clear its own flag, so the test does it before starting
        // another.
        gunner->isShooting = false;
        gunner->StartCoroutine(gunner->StartShooting());
        // Turns the angle into an index of the ring's timers; the check on the next line guards
        // against a negative result before it is used as an index.
        const int sector = hud::RingSector(c.angle, ring->angleGap, ring->indicatorTimer.size());
        ASSERT_GE(sector, 0);
        EXPECT_EQ(ring->indicatorTimer[sector], 0) << "not before the cycle ends";
        // The ring is lit at the end of the cycle, one fire rate after its start; the extra 0.05 s
        // covers the frame in which that falls.
        RunGameTime(gunner->fireRate + 0.05f);
        EXPECT_GT(ring->indicatorTimer[sector], 0);
    }
}

TEST_F(MarksmanTest, AGunnersCyclesSendTheCalmSoldiersNearItToAttackInMissions3And4) {
    using M = GameState::AllMissions;
    struct Case {
        const char* name;
        M           mission;
        bool        first, later;  // a near soldier attacks after the first cycle, after later
    };
    // The near soldier is about 7 m from the gunner. In mission 3 the alert is given once, in
    // mission 4 it is repeated with each cycle, and in mission 1 the flag alertOthers is never
    // set.
    const Case cases[] = {
        {"mission 3: the first cycle only", M::k_PathwayToTunnel_Part1, true, false},
        {"mission 4: every cycle", M::k_PathwayToTunnel_Part2, true, true},
        {"mission 1: never", M::k_JungleDay_Easy, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildKinds({.mission = c.mission});
        player->hitPoints = 1e6f;
        PlayerAt(10, 0);
        Ref<EnemyAI> near = CalmSoldier({5, 0, -5});
        Ref<EnemyAI> far  = CalmSoldier({0, 0, -30});  // beyond the action range of 20 m
        Frames(2);
        // Puts both soldiers back to Idle with nothing running, so a later Attack shows a new
        // alert and not the remains of an earlier one.
        auto calm = [&] {
            for (const auto& s : {near, far}) {
                s->StopAllCoroutines();
                s->enemyState = State::Idle;
            }
        };
        calm();
        auto gunner = Gunner({0, 0, 0}, 0, [](EnemyGunnerAI& g) { g.damage = 0; });
        Frames(3);
        ASSERT_TRUE(gunner->isShooting);
        EXPECT_EQ(near->enemyState == State::Attack, c.first);
        EXPECT_NE(far->enemyState, State::Attack);
        // Calmed again after the first cycle: without this the near soldier would still be
        // attacking and mission 3 could not be told from mission 4.
        calm();
        RunGameTime(gunner->fireRate + 0.1f);  // the next cycle has started
        EXPECT_EQ(near->enemyState == State::Attack, c.later);
        EXPECT_EQ(gunner->alertOthers, c.first);
    }
}

// Hits: damage, head shot, then seconds to wait before the next.
struct Blow {
    float damage;
    bool  head;
    // Zero lands the next blow in the same frame.
    float wait = 0;
};

TEST_F(MarksmanTest, TheKillScoresByHeadHitsAndTimeAndLaterHitsOnlyShowTheBar) {
    struct Case {
        const char*       name;
        Gun               inHand;
        std::vector<Blow> blows;
        int               points, headKills, headHits;
    };
    // A gunner has 100 hit points, so two blows of 50 kill. More head than body hits score 50 and
    // count as a head kill; a tie of one each scores the plain 25. The time limit from the first
    // hit lies between 4 and 6 s: past it the kill scores 0 but still counts.
    const Case cases[] = {
        {"two head hits of a rifle", Gun::AK47, {{50, true}, {50, true}}, 50, 1, 2},
        {"the knife's head hits count as body hits",
         Gun::Knife,
         {{50, true}, {50, true}},
         25,
         0,
         0},
        {"as many head as body hits", Gun::AK47, {{50, true}, {50, false}}, 25, 0, 1},
        {"killed 4 s after the first hit", Gun::AK47, {{50, false, 4}, {50, false}}, 25, 0, 0},
        {"killed 6 s after the first hit", Gun::AK47, {{50, false, 6}, {50, false}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildKinds();
        GameState::GetInstance().currentWeapon = c.inHand;
        PlayerAt(60, 0);  // out of range: it stays idle
        auto gunner = Gunner({0, 0, 0});
        Frames(2);
        EXPECT_FALSE(gunner->healthBar->activeSelf());
        for (const Blow& b : c.blows) {
            gunner->ApplyDamage(b.damage, Vec3::forward, Vec3::zero, b.head);
            if (b.wait > 0) RunGameTime(b.wait);
        }
        EXPECT_TRUE(gunner->dead);
        EXPECT_EQ(stats->killsCurrentLevel, 1);
        EXPECT_EQ(stats->killPointsCurrentLevel, c.points);
        EXPECT_EQ(stats->headKillsCurrentLevel, c.headKills);
        EXPECT_EQ(gunner->hitHeadShotCount, c.headHits);
        EXPECT_NEAR(stats->longestShotDistanceCurrentLevel, 60, 0.5f);

        // Hidden by hand, so that finding it shown again proves the hits on the dead gunner did
        // it. No frame has passed since the killing blow, so the rig is still there to be hit.
        gunner->healthBar->SetActive(false);
        for (int i = 0; i < 10; ++i) gunner->ApplyDamage(50, Vec3::forward, Vec3::zero, true);
        EXPECT_TRUE(gunner->healthBar->activeSelf()) << "the bar still shows";
        // Two blows were dealt before the death in each case; the ten after it add to neither
        // counter.
        EXPECT_EQ(gunner->hitHeadShotCount + gunner->hitBodyShotCount, 2);
        EXPECT_EQ(stats->killsCurrentLevel, 1);
        EXPECT_EQ(stats->killPointsCurrentLevel, c.points);
    }
}

TEST_F(MarksmanTest, TheHeadHitBoxDoublesTheBlowForTheRigsBrain) {
    BuildKinds();
    PlayerAt(60, 0);
    auto gunner = Gunner({0, 0, 0});
    auto sniper = Sniper({5, 0, 0});
    Frames(2);
    // The two brains are reached through Component, as the loop needs one type for both. Each has
    // its own hit box lookup, so a head wired to the wrong brain would show in the totals.
    for (Component* brain :
         {static_cast<Component*>(gunner.get()), static_cast<Component*>(sniper.get())}) {
        auto head = brain->GetComponentInChildren<CharacterDamageHead>();
        ASSERT_TRUE(head);
        // No head flag is passed: the hit box itself doubles 10 to 20, leaving 80 of 100, and
        // reports the blow as a head hit.
        head->ApplyDamage(10, Vec3::forward, Vec3::zero);
    }
    EXPECT_FLOAT_EQ(gunner->hitPoints, 80);
    EXPECT_EQ(gunner->hitHeadShotCount, 1);
    EXPECT_FLOAT_EQ(sniper->hitPoints, 80);
    EXPECT_EQ(sniper->hitHeadShotCount, 1);
}

TEST_F(MarksmanTest, TheDeathCountsOnceLeavesARagdollUnderDeadBodiesAndRemovesTheRig) {
    BuildKinds();
    PlayerAt(60, 0);
    Ref<EnemyAI> soldier = CalmSoldier({5, 0, 0});
    auto         gunner  = Gunner({0, 0, 0});
    auto         sniper  = Sniper({-20, 0, 0});
    Frames(2);
    // Idle and with nothing running, so the LookAround expected below can only be a reaction to
    // the death.
    soldier->StopAllCoroutines();
    soldier->enemyState        = State::Idle;
    // The handles are taken while the rig is whole, since the death moves its parts to different
    // parents and destroys the root. A handle tests false once its object is destroyed, which the
    // checks below rely on.
    const Ref<GameObject> rig  = gunner->transform()->parent()->gameObject();
    const Ref<Transform>  body = gunner->gunnerBody, gun = gunner->gunBody,
                         stand      = gunner->gunStandBody;
    const Ref<GameObject> sniperRig = sniper->transform()->parent()->gameObject();
    const Ref<Transform>  sniperGun = sniper->gunBody;
    auto sniperHead = sniper->GetComponentInChildren<CharacterDamageHead>()->gameObject();

    AudioHistory::Clear();
    gunner->ApplyDamage(500, Vec3::forward, Vec3::zero, false);
    // The blow has already scheduled a death; dying directly as well must count one kill, not two.
    gunner->Die();  // its car's explosion in the same frame
    EXPECT_EQ(Killed(), 1);
    sniper->ApplyDamage(500, Vec3::forward, Vec3::zero, false);
    // The checks at 0.2 s and 0.3 s straddle the quarter-second delay between the fatal blow and
    // the death.
    RunGameTime(0.2f);
    EXPECT_EQ(Killed(), 1) << "the sniper's death comes a quarter of a second later";
    RunGameTime(0.1f);
    EXPECT_EQ(Killed(), 2) << "and the gunner's own invocation counts nothing more";
    EXPECT_EQ(GUI_Controller::KilledAnimals, 2);
    EXPECT_EQ(GameController::waveIndexCounter, 2);
    EXPECT_EQ(AudioHistory::Count("Voice/SoldierDeath1"), 2);
    RunGameTime(0.3f);
    EXPECT_EQ(soldier->enemyState, State::LookAround) << "within its death range";

    EXPECT_FALSE(rig) << "the rig's root goes";
    ASSERT_TRUE(body);
    EXPECT_EQ(body->parent(), deadBodies->transform());
    // The search includes inactive bones. Each must be moved by physics and have a solid collider,
    // or the ragdoll would hang in the air or fall through the ground.
    for (const auto& bone : body->GetComponentsInChildren<Rigidbody>(true)) {
        EXPECT_FALSE(bone->isKinematic) << bone->name();
        EXPECT_FALSE(bone->GetComponent<Collider>()->isTrigger) << bone->name();
    }
    ASSERT_TRUE(gun && stand);
    EXPECT_FALSE(gun->parent()) << "the gunner's gun is left at the scene root";
    EXPECT_FALSE(stand->parent());

    EXPECT_FALSE(sniperRig);
    EXPECT_FALSE(sniperGun) << "the sniper's gun is hidden and goes with the rig";
    EXPECT_FALSE(sniperHead) << "its head's hit box is removed";
    EXPECT_EQ(sniper->gunnerBody->parent(), deadBodies->transform());

    auto fade = body->GetComponentInChildren<FadeOut>();
    ASSERT_TRUE(fade);
    // About 0.6 s have passed since the blow, so the fade is checked near 5.7 s and the removal
    // near 11.2 s.
    RunGameTime(5.1f);
    EXPECT_TRUE(fade->startFading);
    RunGameTime(5.5f);
    EXPECT_FALSE(body) << "faded and removed";
}

TEST_F(MarksmanTest, ADeadPlayerIdlesEveryGunnerAndSilencesIt) {
    BuildKinds();
    player->hitPoints = 1e6f;
    PlayerAt(10, 0);
    std::vector<Ref<EnemyGunnerAI>> gunners = {Gunner({-3, 0, 0}), Gunner({3, 0, 0})};
    // Harmless shots, so the player's death comes from the line that sets its hit points to 0 and
    // at a known frame.
    for (auto& g : gunners) g->damage = 0;
    Frames(3);
    for (auto& g : gunners) ASSERT_EQ(g->enemyState, GState::Attack);
    player->hitPoints = 0;
    Frames(2);
    for (auto& g : gunners) {
        EXPECT_EQ(g->enemyState, GState::Idle);
        EXPECT_FALSE(g->GetComponent<AudioSource>()->isPlaying());
    }
}

TEST_F(MarksmanTest, DeadGunnersAndSnipersTickTheirMissionsObjective) {
    using M = GameState::AllMissions;
    struct Case {
        const char* name;
        M           mission;
        bool        sniper;
        int         total, diedBefore;
        const char* banner;  // "" for no count
        bool        ticked;
    };
    // An empty banner marks a kill that must not count: the mission and the kind have to match.
    // The objective is ticked only when the count reaches the total, so 1 of 2 becomes 2 of 2 and
    // ticks, while 0 of 3 becomes 1 of 3 and does not.
    const Case cases[] = {
        {"the last of two gunners in mission 11", M::k_CompoundDay_Gunners, false, 2, 1,
         "Dead Gunners 2/2", true},
        {"the first of three gunners in mission 11", M::k_CompoundDay_Gunners, false, 3, 0,
         "Dead Gunners 1/3", false},
        {"the fifth of five snipers in mission 29", M::k_SeaPortEnemySnipers, true, 5, 4,
         "Snipers Killed 5/5", true},
        {"a gunner in mission 29", M::k_SeaPortEnemySnipers, false, 5, 4, "", false},
        {"a sniper in mission 1", M::k_JungleDay_Easy, true, 5, 4, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildKinds({.mission = c.mission});
        auto objectives = Objectives();
        // A reference to the counter of the kind under test, so the writes and checks below act on
        // the objectives themselves.
        int& died       = c.sniper ? objectives->snipersDied : objectives->gunnersDied;
        (c.sniper ? objectives->snipers : objectives->gunners) = c.total;
        died                                                   = c.diedBefore;
        PlayerAt(60, 0);
        if (c.sniper) {
            auto s = Sniper({0, 0, 0});
            Frames(2);
            s->ApplyDamage(500, Vec3::forward, Vec3::zero, false);
        } else {
            auto g = Gunner({0, 0, 0});
            Frames(2);
            g->ApplyDamage(500, Vec3::forward, Vec3::zero, false);
        }
        // Outlasts the quarter-second delay before the death, which is when the count moves.
        RunGameTime(0.3f);
        EXPECT_EQ(died, c.diedBefore + (*c.banner ? 1 : 0));
        if (*c.banner) {
            EXPECT_EQ(Banner(objectives), c.banner);
        }
        EXPECT_EQ(objectives->missionObjectives[0].isComplete, c.ticked);
        // The other kind's counter starts at 0, so the sum equals the tested counter only if the
        // other stayed there.
        EXPECT_EQ(objectives->gunnersDied + objectives->snipersDied,
                  c.diedBefore + (*c.banner ? 1 : 0))
            << "the other kind's count is untouched";
    }
}

TEST_F(MarksmanTest, OnlyTheGunnersLongestShotAdvancesTheLongShotAchievements) {
    for (bool sniper : {false, true}) {
        SCOPED_TRACE(sniper ? "sniper" : "gunner");
        Restart();
        BuildKinds();
        PlayerAt(100, 0);
        auto&     achievements = Achievements::AchievementsManager::GetInstance();
        // The achievements are a single shared instance that other tests may have advanced, so the
        // change is compared and not the total.
        const int before       = achievements.k_longest_100;
        if (sniper) {
            auto s = Sniper({0, 0, 0});
            Frames(2);
            s->ApplyDamage(500, Vec3::forward, Vec3::zero, false);
        } else {
            auto g = Gunner({0, 0, 0});
            Frames(2);
            g->ApplyDamage(500, Vec3::forward, Vec3::zero, false);
        }
        // Both kinds record the 100 m in the level's statistics; the next check shows that only
        // the gunner passes it on to the achievement.
        EXPECT_NEAR(stats->longestShotDistanceCurrentLevel, 100, 0.5f);
        EXPECT_EQ(achievements.k_longest_100 - before, sniper ? 0 : 1);
    }
}

TEST_F(MarksmanTest, TheSnipersShotsComeAtIrregularGapsAroundItsFireRate) {
    BuildKinds();
    player->hitPoints = 1e6f;
    PlayerAt(20, 0);
    auto sniper = Sniper({0, 0, 0}, 0, [](EnemySniperAI& s) {
        s.fireRate = 2;
        s.damage   = 0;
    });
    AudioHistory::Clear();
    std::vector<float> shots;
    int                heard = 0;
    const float        until = Time::time() + 40;
    // Even at the longest gap of about 3.1 s, 40 s leave room for the 12 shots required below.
    while (Time::time() < until) {
        Engine::Step();
        // The count only grows, so a rise marks a shot, timed to the frame because one frame is
        // stepped per look.
        const int now = AudioHistory::Count("Sounds/SniperShot");
        if (now > heard) shots.push_back(Time::time());
        heard = now;
    }
    ASSERT_GE(shots.size(), 12u);
    float shortest = 99, longest = 0;
    for (size_t i = 1; i < shots.size(); ++i) {
        const float gap = shots[i] - shots[i - 1];
        shortest        = std::min(shortest, gap);
        longest         = std::max(longest, gap);
    }
    // With a fire rate of 2 the gaps run from 1.1 to 3.1 s. Shots are timed in whole frames, so
    // both bounds get a small allowance.
    EXPECT_GE(shortest, 1.1f - 0.02f);
    EXPECT_LE(longest, 3.1f + 0.05f) << "plus the frame in which the next cycle starts";
    EXPECT_GT(longest - shortest, 0.5f) << "the gaps vary";
}

TEST_F(MarksmanTest, TheSniperKeepsItsAimWhileItsShotPlays) {
    BuildKinds();
    player->hitPoints = 1e6f;
    PlacePlayer({0, 1.1f, 40});  // about 12 degrees below: a level aim
    auto sniper  = Sniper({0, 10, 0}, 0, [](EnemySniperAI& s) {
        // A short cycle brings a shot within the three seconds waited below, and the range of 100
        // m keeps the player in reach at 40 m.
        s.fireRate   = 1;
        s.shootRange = 100;
        s.damage     = 0;
    });
    auto anims   = sniper->animator;
    auto playing = [&] { return anims->GetCurrentAnimatorStateInfo(0).IsName("OneShotNormal"); };
    ASSERT_TRUE(RunUntil(playing, 3)) << "a shot plays";
    EXPECT_EQ(anims->GetInteger("state"), 11);
    // Moved while the shot is playing: 8.9 m down over 4 m is about 66 degrees, so the wanted aim
    // changes at once and only the running shot holds state 11.
    PlacePlayer({0, 1.1f, 4});  // far below the 22-degree line
    while (playing()) {
        Engine::Step();
        EXPECT_EQ(anims->GetInteger("state"), 11) << "held while the shot plays";
    }
    // The aim is chosen again only after the shot has left the animator, so it gets two frames to
    // change from level to one of the two downward states.
    Frames(2);
    EXPECT_TRUE(anims->GetInteger("state") == 20 || anims->GetInteger("state") == 21)
        << "then it turns to aim down";
}

TEST_F(MarksmanTest, TheAimAndShotFiguresStayFiniteAtTheirEdges) {
    struct Case {
        const char* name;
        float       value, expected;
    };
    // The expected pitch straight below is about -90.05, not -90, because the conversion to
    // degrees uses 3.14 for pi; the tolerance of 0.001 tells the two apart. A range of 0 gives the
    // base damage instead of dividing by it. Both limits of the downward aim are exclusive:
    // exactly 2 m or exactly -22 degrees still gives the level aim 11.
    const Case cases[] = {
        {"pitch at distance 0", marksman::Pitch({1, 2, 3}, {1, 2, 3}), 0},
        {"pitch straight below", marksman::Pitch({0, 5, 0}, {0, 0, 0}), -90 * 3.14159265f / 3.14f},
        {"the spread at accuracy 0", marksman::SpreadHalfWidth(1, 0), 50},
        {"the spread at a negative accuracy", marksman::SpreadHalfWidth(1, -20), 50},
        {"damage with a range of 0", marksman::ShotDamage(10, 15, 5, 0), 10},
        {"damage at the range limit", marksman::ShotDamage(10, 15, 30, 30), 10},
        {"aim at 2 m, steeply below", static_cast<float>(marksman::WantedAim(2, -60)), 11},
        {"aim beyond 2 m, steeply below", static_cast<float>(marksman::WantedAim(2.1f, -60)), 21},
        {"aim beyond 2 m, 22 degrees below", static_cast<float>(marksman::WantedAim(10, -22)), 11},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(std::isfinite(c.value)) << c.name;
        EXPECT_NEAR(c.value, c.expected, 1e-3f) << c.name;
    }
}

}  // namespace
