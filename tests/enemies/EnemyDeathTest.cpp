// Damage and death of the soldiers: kill points and head kills, the knife, the bomber's own blast,
// the objectives that count bombers and the stealth soldier, the quarter-second delay and the
// one death per body, the alerts of hits and deaths, the brain's answer to a hit, the boss, the
// ragdoll's fade, the dead body in a soldier's place and the corpse removers.

#include <functional>
#include <vector>

#include "enemies/BossAI.h"
#include "enemies/CharacterDamageHead.h"
#include "enemies/CoverParent.h"
#include "enemies/EnemyAINew.h"
#include "enemies/FadeOut.h"
#include "enemies/RagdollManager.h"
#include "enemies/RemoveBody.h"
#include "enemies/RemoveRagdoll.h"
#include "engine/audio/AudioHistory.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/CanvasBloodEffects.h"
#include "hud/GUI_Controller.h"
#include "mission/NextWaveTrigger.h"
#include "mission/ObjectivesManager.h"
#include "player/GrenadeScript.h"
#include "tests/enemies/EnemyFixture.h"

namespace {

using Gun = GameState::AllGuns;

// Adds to the enemy fixture a clean set of kill counters, the parent for dead bodies and short
// ways to a soldier's damage component, the kill count and the weapon in hand.
class EnemyDeathTest : public EnemyTest {
  protected:
    void BuildScene(const Options& o = {}) {
        Build(o);
        // The parent under which the ragdolls end up; it is found by this tag, so it has to be in
        // the scene before a soldier dies.
        deadBodies                       = GameObject::Create("DeadBodies");
        deadBodies->tag                  = "DeadBodies";
        // These counters are static and outlive the scene. Left alone, the kills of one case would
        // add to the next, and checks such as `Killed() == 1` would depend on the order of the
        // tests.
        GUI_Controller::KilledAnimals    = 0;
        GUIManagerInGame::KilledAnimals  = 0;
        GameController::waveIndexCounter = 0;
    }
    static Ref<CharacterDamage> Body(const Ref<EnemyAI>& brain) {
        return brain->GetComponent<CharacterDamage>();
    }
    static std::string ShaderName(const Ref<SkinnedMeshRenderer>& mesh) {
        auto shader = mesh->material()->shader();
        return shader ? shader->name : "(default)";
    }
    static int  Killed() { return GUIManagerInGame::KilledAnimals; }
    static void Hold(Gun gun) { GameState::GetInstance().currentWeapon = gun; }

    Ref<GameObject> deadBodies;
};

// Hits: damage, head shot, then seconds to wait before the next.
struct Blow {
    float damage;
    bool  head;
    float wait = 0;
};

TEST_F(EnemyDeathTest, TheKillScoresPointsByHeadHitsAndTheTimeToKill) {
    struct Case {
        const char*       name;
        std::vector<Blow> blows;
        int               points, headKills;
    };
    // A kill less than 5 s after the first hit gives 25 points, and more head hits than body hits
    // give 25 more and a head kill. 30 + 30 + 40 with two on the head gives 50; one of each is a
    // tie and stays at 25. At exactly 5 s the quick-kill points are gone.
    const Case cases[] = {
        {"one body shot: a quick kill", {{100, false}}, 25, 0},
        {"one head shot", {{100, true}}, 50, 1},
        {"two head hits to one body hit", {{30, true}, {30, false}, {40, true}}, 50, 1},
        {"as many head as body hits", {{50, true}, {50, false}}, 25, 0},
        {"killed 4.9 s after the first hit", {{50, false, 4.9f}, {50, false}}, 25, 0},
        {"killed 5 s after the first hit", {{50, false, 5}, {50, false}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildScene();
        PlacePlayer({0, 1.1f, 20});
        Ref<EnemyAI> brain               = Quiet();
        // Two hits in four shots, from which the kill must work out an accuracy of 50. The blows
        // below are applied directly to the body and stand for no shots fired.
        stats->shotsFiredCurrentLevel    = 4;
        stats->shotsHitEnemyCurrentLevel = 2;
        for (const Blow& b : c.blows) {
            Body(brain)->ApplyDamage(b.damage, Vec3::forward, Vec3::zero, b.head);
            // The wait follows the blow, so the clock has already started with the first hit when
            // the time passes.
            if (b.wait > 0) RunGameTime(b.wait);
        }
        // Read with no frame after the last blow: the statistics are written by the hit itself,
        // unlike the kill counters, which follow with the delayed death.
        EXPECT_EQ(stats->killsCurrentLevel, 1) << "at the killing hit";
        EXPECT_EQ(stats->killPointsCurrentLevel, c.points);
        EXPECT_EQ(stats->headKillsCurrentLevel, c.headKills);
        EXPECT_EQ(stats->accuracyCurrentLevel, 50);
        EXPECT_NEAR(stats->longestShotDistanceCurrentLevel, 20, 0.1f) << "to its target";
        EXPECT_TRUE(brain->dead);
    }
}

// A blow on a sturdy soldier, then a plain killing hit: the death sound follows the first blow.
TEST_F(EnemyDeathTest, TheKnifeKillsWithItsOverlayAndSoundAndNeverCountsAHeadHit) {
    struct Case {
        const char* name;
        Gun         inHand;
        float       damage;
        bool        onHead;  // through the head collider
        bool        knifeKill, overlay;
        int         headHits;
        float       bodyDamage;
    };
    // The head collider doubles the damage it passes on: 2499 becomes 4998 and 40 becomes 80. A
    // knife kill is recognised when 2499 reaches the body, so the doubled blow isn't one, though
    // it still shows the overlay. With the knife in hand a hit on the head counts as a body hit.
    const Case cases[] = {
        {"the knife on the body", Gun::Knife, 2499, false, true, true, 0, 2499},
        {"the knife on the head arrives doubled: no knife kill", Gun::Knife, 2499, true, false,
         true, 0, 4998},
        {"a rifle on the head", Gun::AK47, 40, true, false, false, 1, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildScene();
        Hold(c.inHand);
        Ref<EnemyAI> brain     = Quiet();
        // More than the largest blow of 4998, so the soldier survives it and the flags and counts
        // can be read on a living body.
        Body(brain)->hitPoints = 5000;
        auto overlay           = CanvasBloodEffects::instance->knifeKillAnimator;
        ASSERT_TRUE(overlay);
        if (c.onHead) {
            auto head = brain->GetComponentInChildren<CharacterDamageHead>();
            ASSERT_TRUE(head && head->root == brain->gameObject());
            head->ApplyDamage(c.damage, Vec3::forward, Vec3::zero);
        } else {
            Body(brain)->ApplyDamage(c.damage, Vec3::forward, Vec3::zero, false);
        }
        // Measured as hit points lost, which shows the doubling by the head collider directly.
        EXPECT_FLOAT_EQ(5000 - Body(brain)->hitPoints, c.bodyDamage);
        EXPECT_EQ(Body(brain)->isKnifeKill, c.knifeKill);
        EXPECT_EQ(overlay->GetInteger("animState") == 1, c.overlay);
        EXPECT_EQ(brain->hitHeadShotCount, c.headHits);
        EXPECT_EQ(brain->hitBodyShotCount, 1 - c.headHits);

        // Forgets the sounds of the first blow, so that what is counted below comes from the
        // death.
        AudioHistory::Clear();
        // Enough for what is left in each row: 2501, 2 and 4920 hit points. This blow has no knife
        // damage, so the sound depends on the flag set by the first one.
        Body(brain)->ApplyDamage(5000, Vec3::forward, Vec3::zero, false);
        RunGameTime(0.3f);
        EXPECT_EQ(AudioHistory::Count("Voice/SoldierKnifeDeath"), c.knifeKill ? 1 : 0);
        // One of two voices may be played, so the sum is checked and not either name.
        EXPECT_EQ(
            AudioHistory::Count("Voice/SoldierDeath1") + AudioHistory::Count("Voice/SoldierDeath2"),
            c.knifeKill ? 0 : 1);
    }
}

// A damage of 999 marks the bomber's own blast: the mission and the kill counters take it in,
// while the statistics and the ragdoll do not. A shot of 100 gives both.
TEST_F(EnemyDeathTest, TheBombersOwnBlastCountsForTheMissionButScoresNothing) {
    using M = GameState::AllMissions;
    struct Case {
        const char* name;
        M           mission;
        float       damage;
        int         diedBefore;
        const char* banner;  // "" for none
        bool        ticked;
        int         kills;  // statistics
        bool        ragdoll;
    };
    // Four dead before plus this one makes 5/5 and ticks the objective; two plus one makes 3/5 and
    // leaves it open. The empty banner also stands for a mission that doesn't count bombers.
    const Case cases[] = {
        {"its own blast, the third of five in mission 4", M::k_PathwayToTunnel_Part2, 999, 2,
         "Dead Bombers 3/5", false, 0, false},
        {"shot dead, the last of five in mission 12", M::k_CompoundDay_Bombers, 100, 4,
         "Dead Bombers 5/5", true, 1, true},
        {"its own blast in mission 1: no count", M::k_JungleDay_Easy, 999, 0, "", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildScene({.mission = c.mission});
        auto objectives           = Objectives();
        objectives->suicdeBombers = 5;
        objectives->suicideDied   = c.diedBefore;
        PlacePlayer({0, 1.1f, 40});  // beyond the bomber's own warning
        Ref<EnemyAI> bomber = Quiet(3);
        auto         body   = Body(bomber);
        ASSERT_TRUE(body->isSuicideBomber);
        // Raised by hand, because the player is too far off for it to show by itself; the death
        // has to take it down.
        screens->EnableSuicideWarning(true);
        // Taken before the blow, as the soldier's body is gone by the time the ragdoll is checked.
        // The check tests the reference first, since the blast can take the ragdoll along.
        auto ragdoll = body->ragdollManager;
        ASSERT_TRUE(ragdoll);

        body->ApplyDamage(c.damage, Vec3::forward, Vec3::zero, false);
        RunGameTime(0.3f);
        EXPECT_EQ(Killed(), 1);
        EXPECT_EQ(GameController::waveIndexCounter, 1);
        EXPECT_EQ(stats->killsCurrentLevel, c.kills);
        EXPECT_FALSE(screens->suicideAttackWarning->activeSelf());
        EXPECT_EQ(objectives->suicideDied, c.diedBefore + (*c.banner ? 1 : 0));
        if (*c.banner) {
            EXPECT_EQ(Banner(objectives), c.banner);
        }
        EXPECT_EQ(objectives->missionObjectives[0].isComplete, c.ticked);
        EXPECT_EQ(ragdoll && ragdoll->gameObject()->activeSelf(), c.ragdoll);
    }
}

TEST_F(EnemyDeathTest, TheStealthSoldiersDeathTicksMission5sObjective) {
    using M = GameState::AllMissions;
    struct Case {
        const char* name;
        M           mission;
        bool        stealth, ticked;
    };
    const Case cases[] = {
        {"the stealth soldier in mission 5", M::k_TunnelBombs, true, true},
        {"another soldier in mission 5", M::k_TunnelBombs, false, false},
        {"a stealth soldier elsewhere", M::k_JungleDay_Easy, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildScene({.mission = c.mission});
        auto         objectives = Objectives();
        Ref<EnemyAI> brain      = Quiet(0, [&](EnemyAI& b) { b.isStealthMode = c.stealth; });
        Body(brain)->ApplyDamage(100, Vec3::forward, Vec3::zero, false);
        // Past the quarter second of the death, yet before the banner's 2 s: the objective is
        // already ticked while its text is still to come.
        RunGameTime(1.5f);
        EXPECT_EQ(objectives->missionObjectives[0].isComplete, c.ticked);
        // Put together from the localized text plus the fixed ending, so the comparison holds for
        // whatever language the text is looked up in.
        const std::string expected =
            GameState::GetInstance().GetLocalizedString("Locate and diffuse all explosives.") +
            "<color=cyan> or Bombs</color>";
        EXPECT_NE(Banner(objectives), expected) << "not before 2 s";
        RunGameTime(1);
        EXPECT_EQ(Banner(objectives) == expected, c.ticked) << Banner(objectives);
    }
}

// A first hit of 150 kills and schedules the death; then something else tries to bring about a
// death as well. The kill may be counted once, whichever call comes first.
TEST_F(EnemyDeathTest, DieCountsOnceAQuarterSecondAfterTheKillingHitWhoeverCallsIt) {
    struct Case {
        const char*                              name;
        int                                      immediate;  // kills counted at once
        std::function<void(const Ref<EnemyAI>&)> more;       // after the killing hit
    };
    // Further hits don't count. `Die` works at once, and the scheduled death that comes later must
    // add nothing. A second `DieAfter` with 0.5 s doesn't push back the first, as the kill is
    // there at 0.3 s.
    const Case cases[] = {
        {"more hits within the delay", 0,
         [](const Ref<EnemyAI>& b) {
             for (int i = 0; i < 5; ++i) Body(b)->ApplyDamage(100, Vec3::forward, Vec3::zero, true);
         }},
        {"the developer key at once", 1, [](const Ref<EnemyAI>& b) { Body(b)->Die(); }},
        {"a later DieAfter", 0, [](const Ref<EnemyAI>& b) { Body(b)->DieAfter(0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildScene();
        Ref<EnemyAI> brain = Quiet();
        // Held apart from the brain to see the object itself go: the reference turns false once it
        // is destroyed.
        auto         root  = brain->gameObject();
        Body(brain)->ApplyDamage(150, Vec3::forward, Vec3::zero, false);
        c.more(brain);
        EXPECT_EQ(stats->killsCurrentLevel, 1);
        EXPECT_EQ(brain->hitHeadShotCount, 0) << "hits on a dead body are ignored";
        // 0.2 s and then 0.3 s after the hit lie on either side of the 0.25 s delay.
        RunGameTime(0.2f);
        EXPECT_EQ(Killed(), c.immediate);
        RunGameTime(0.1f);
        EXPECT_EQ(Killed(), 1);
        EXPECT_FALSE(root) << "the root goes with its ragdoll made";
        // Long enough for the 0.5 s `DieAfter` of the last row to come due; a second count from it
        // would show in the checks below.
        RunGameTime(1);
        EXPECT_EQ(Killed(), 1);
        EXPECT_EQ(GUI_Controller::KilledAnimals, 1);
        EXPECT_EQ(GameController::waveIndexCounter, 1);
        EXPECT_EQ(stats->killsCurrentLevel, 1);
    }
}

// deathRange 15: a hit alerts within 10 m, a death within 15 m.
TEST_F(EnemyDeathTest, HitsAndDeathsMakeCalmSoldiersNearbyLookAround) {
    struct Case {
        const char* name;
        Gun         inHand;
        float       damage;  // 100 kills
        float       distance;
        bool        attacking;
        bool        looks;
    };
    // The rows lie on either side of the two radii: 8 and 12 m for a hit, 12 and 16 m for a death.
    // A knife or a silenced pistol keeps a hit quiet even at 2 m, but a death by the silenced
    // pistol is still noticed. A soldier already attacking isn't called away.
    const Case cases[] = {
        {"a hit 8 m off", Gun::AK47, 10, 8, false, true},
        {"a hit 12 m off", Gun::AK47, 10, 12, false, false},
        {"a knife hit 2 m off", Gun::Knife, 10, 2, false, false},
        {"a silenced pistol hit 2 m off", Gun::M1911S, 10, 2, false, false},
        {"a death 12 m off", Gun::AK47, 100, 12, false, true},
        {"a death by the silenced pistol 12 m off", Gun::M1911S, 100, 12, false, true},
        {"a death 16 m off", Gun::AK47, 100, 16, false, false},
        {"a death beside one attacking", Gun::AK47, 100, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildScene({.rig = false});
        Hold(c.inHand);
        Ref<EnemyAI> brain = Quiet();
        Ref<EnemyAI> other = Spawn(1, {c.distance, 0, 0});
        Frames(2);
        // The neighbour's own routines would go on changing its state. Stopped, with the state set
        // by hand, it can be brought to `LookAround` by the alert alone.
        other->StopAllCoroutines();
        other->enemyState = c.attacking ? State::Attack : State::Idle;
        Body(brain)->ApplyDamage(c.damage, Vec3::forward, Vec3::zero, false);
        // Covers the quarter second before a death takes effect, so hits and deaths can share one
        // wait.
        RunGameTime(0.6f);
        EXPECT_EQ(other->enemyState == State::LookAround, c.looks);
    }
}

// The plain soldier and the cover soldier are both tried, as the damage component has to find and
// inform either kind of brain.
TEST_F(EnemyDeathTest, AHitSendsTheBrainIntoAttackAndTriplesItsRange) {
    BuildScene({.rig = false});
    Ref<EnemyAI> brain = Quiet();
    Body(brain)->ApplyDamage(10, Vec3::forward, Vec3::zero, false);
    EXPECT_EQ(brain->enemyState, State::Attack);
    // Three times a range of 30. One blow is applied, so the factor enters once.
    EXPECT_FLOAT_EQ(brain->attackRange, 90);

    using New = EnemyAINew::EnemyState;
    // A cover soldier hit while idle goes to attack, but one in cover stays there; the longer
    // range and the head hit are recorded in both cases.
    for (New from : {New::Idle, New::Cover}) {
        auto obj   = GameObject::Create("CoverSoldier");
        auto cover = obj->AddComponent<EnemyAINew>();
        auto body  = obj->AddComponent<CharacterDamage>();
        // One frame for the new components to start before the state is set; set earlier, it could
        // be overwritten by their start-up.
        Engine::Step();
        cover->enemyState = from;
        body->ApplyDamage(10, Vec3::forward, Vec3::zero, true);
        EXPECT_EQ(cover->enemyState, from == New::Idle ? New::Attack : New::Cover);
        EXPECT_FLOAT_EQ(cover->attackRange, 90);
        EXPECT_EQ(cover->hitHeadShotCount, 1);
    }
}

TEST_F(EnemyDeathTest, TheCoverSoldiersKillReleasesItsCoverAndCountsBazookasInMission31) {
    using M = GameState::AllMissions;
    BuildScene({.mission = M::k_SeaPortEnemyBazookas, .rig = false});
    auto objectives      = Objectives();
    objectives->bazookas = 2;
    auto cp              = GameObject::Create("Cover")->AddComponent<CoverParent>();
    // Both soldiers use the same cover point in turn. It is marked occupied again each time, so
    // the release has to be done by each death.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto obj            = GameObject::Create("Bazooka");
        auto brain          = obj->AddComponent<EnemyAINew>();
        auto body           = obj->AddComponent<CharacterDamage>();
        brain->bazookaEnemy = true;
        brain->coverPoint   = cp;
        cp->occupied        = true;
        Engine::Step();
        body->ApplyDamage(100, Vec3::forward, Vec3::zero, false);
        // Checked right after the blow: the cover is free at once, without waiting for the delayed
        // death, so another soldier can take it.
        EXPECT_FALSE(cp->occupied);
        EXPECT_FALSE(brain->coverPoint);
        EXPECT_TRUE(brain->dead);
        EXPECT_EQ(stats->killsCurrentLevel, i + 1);
        RunGameTime(0.5f);  // a banner that cuts another short shows 0.4 s later
        EXPECT_EQ(Banner(objectives), "Bazooka Enemies Killed " + std::to_string(i + 1) + "/2");
        EXPECT_EQ(objectives->missionObjectives[0].isComplete, i == 1);
    }
}

TEST_F(EnemyDeathTest, ABossHitFleesAndItsDeathInMission10OpensTheBlockade) {
    using M = GameState::AllMissions;
    // Mission 10 must open the blockade and tick the objective; the other mission shows that the
    // same death elsewhere does neither.
    for (M mission : {M::k_CompoundNight_Boss, M::k_JungleDay_Easy}) {
        SCOPED_TRACE(static_cast<int>(mission));
        Restart();
        BuildScene({.mission = mission, .rig = false});
        auto objectives   = Objectives();
        auto trigger      = GameObject::Create("NextWaveTrigger")->AddComponent<NextWaveTrigger>();
        trigger->blockade = GameObject::Create("Blockade");
        auto obj          = GameObject::Create("EnemyBossPrefab");
        auto boss         = obj->AddComponent<BossAI>();
        auto body         = obj->AddComponent<CharacterDamage>();
        Engine::Step();
        // 40 of 100 hit points: the boss survives and is given 5 s of flight. The 60 that follow
        // bring it to exactly 0.
        body->ApplyDamage(40, Vec3::forward, Vec3::zero, false);
        EXPECT_FLOAT_EQ(boss->fleeSec, 5);
        // Cleared so that a flight started by the deadly blow would show; otherwise the 5 from the
        // first one would hide the difference.
        boss->fleeSec = 0;
        body->ApplyDamage(60, Vec3::forward, Vec3::zero, false);
        EXPECT_FLOAT_EQ(boss->fleeSec, 0) << "dead: no flight";
        const bool m10 = mission == M::k_CompoundNight_Boss;
        EXPECT_EQ(trigger->blockade->activeSelf(), !m10);
        EXPECT_EQ(objectives->missionObjectives[0].isComplete, m10);
        EXPECT_EQ(stats->killsCurrentLevel, 0) << "no brain, no statistics";
        RunGameTime(0.3f);
        EXPECT_EQ(Killed(), 1);
    }
}

TEST_F(EnemyDeathTest, TheRagdollLiesUnderDeadBodiesThenFadesAndGoes) {
    BuildScene({.rig = false});
    Ref<EnemyAI> brain   = Quiet();
    auto         root    = brain->gameObject();
    // The ragdoll and its parts are fetched while the soldier lives, because the root they hang on
    // is destroyed by the death.
    auto         ragdoll = Body(brain)->ragdollManager;
    ASSERT_TRUE(ragdoll && ragdoll->enemyMesh && ragdoll->gunMesh);
    auto head  = ragdoll->head;
    auto bones = ragdoll->ragdollComps;
    ASSERT_GE(bones.size(), 2u);
    // While the soldier lives its bones are kinematic triggers, so physics neither moves them nor
    // lets them block; the second loop below checks that death reverses both.
    for (const auto& bone : bones) {
        EXPECT_TRUE(bone->isKinematic);
        EXPECT_TRUE(bone->GetComponent<Collider>()->isTrigger) << "no block to its controller";
    }
    // Called directly, without a hit, so there is no quarter-second delay and the times below
    // count from this moment.
    Body(brain)->Die();
    const float died = Time::time();
    Engine::Step();
    EXPECT_FALSE(root);
    // The ragdoll outlives the root because it is moved under the dead bodies' parent first;
    // destroyed as a child, it would go with it.
    ASSERT_TRUE(ragdoll);
    EXPECT_EQ(ragdoll->transform()->parent(), deadBodies->transform());
    EXPECT_TRUE(ragdoll->isDead);
    EXPECT_FALSE(head->enabled());
    for (const auto& bone : bones) {
        EXPECT_FALSE(bone->isKinematic);
        EXPECT_FALSE(bone->GetComponent<Collider>()->isTrigger);
    }
    struct Check {
        float at;  // s after the death
        float alpha;
        bool  fading;
    };
    // The fade starts 5 s after the death and lasts 10 s, so alpha is 1 - (t - 5) / 10: 0.5 at 10
    // s and 0.05 at 14.5 s. At 4.5 s it hasn't begun and alpha is 1.
    const Check checks[] = {{4.5f, 1, false}, {10, 0.5f, true}, {14.5f, 0.05f, true}};
    for (const Check& c : checks) {
        SCOPED_TRACE(c.at);
        // Runs up to a time counted from the death, not for a fixed span, so rounding to whole
        // frames doesn't add up over the checks.
        RunGameTime(died + c.at - Time::time());
        ASSERT_TRUE(ragdoll);
        EXPECT_EQ(ragdoll->isFading, c.fading);
        for (const auto& mesh : {ragdoll->enemyMesh, ragdoll->gunMesh}) {
            EXPECT_NEAR(mesh->material()->color().a, c.alpha, 0.02f);
            // The shader changes together with the start of the fade, on the body and on the gun;
            // before that the mesh must keep its own.
            EXPECT_EQ(ShaderName(mesh) == "Mobile/Diffuse", c.fading);
        }
    }
    RunGameTime(died + 15.1f - Time::time());
    EXPECT_FALSE(ragdoll) << "gone 5 + 10 s after the death";
}

TEST_F(EnemyDeathTest, ADeadBodyTakesTheSoldiersPlaceAndStaysItsTime) {
    struct Case {
        const char* name;
        bool        removeBody, notParent;
        bool        goneAt4;  // stay time 3 s
    };
    const Case cases[] = {
        {"removes itself", true, false, true},
        {"stays for good", false, false, false},
        {"the parent goes", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildScene({.rig = false});
        // The template: a root with a child "Chest" that has a rigid body, and a gun.
        auto dead = GameObject::Create("DeadSoldier");
        // Far from the soldier, so that the template's chest can't collide with it or its copy.
        dead->transform()->SetPosition({100, 0, 0});
        auto chest = GameObject::Create("Chest");
        chest->transform()->SetParent(dead->transform(), false);
        chest->transform()->SetLocalPosition({0, 1.2f, 0});
        // Without gravity the speed checked later comes from the push alone, and the chest doesn't
        // drop during the wait.
        chest->AddComponent<Rigidbody>()->useGravity = false;
        chest->AddComponent<BoxCollider>();
        auto gun = GameObject::Create("Gun");
        gun->transform()->SetParent(dead->transform(), false);
        auto remover       = dead->AddComponent<RemoveBody>();
        remover->GunPickup = gun;

        auto holder = GameObject::Create("Squad");
        holder->transform()->SetPosition({4, 0, 0});
        Ref<EnemyAI> brain = Quiet();
        brain->transform()->SetParent(holder->transform(), true);
        // Set after the parent, and as a world position: the soldier stands at z = 6 whatever the
        // offset of its holder.
        brain->transform()->SetPosition({4, 0, 6});
        brain->transform()->SetRotation(Quat::Euler(0, 90, 0));
        auto chestSrc = GameObject::Create("Chest");
        chestSrc->transform()->SetParent(brain->transform(), false);
        chestSrc->transform()->SetLocalPosition({0, 1.3f, 0});
        auto body             = Body(brain);
        body->deadReplacement = dead->transform();
        body->removeBody      = c.removeBody;
        body->bodyStayTime    = 3;
        body->notParent       = c.notParent;
        // The blow points along +z, and the point given with it, at z = -4, lies 10 m behind the
        // soldier on that axis. The chest of the copy must therefore gain speed along +z.
        body->ApplyDamage(100, Vec3::forward, Vector3(4, 1, -4), false);
        RunGameTime(0.3f);

        EXPECT_EQ(Killed(), 1);
        EXPECT_FALSE(brain);
        // With `notParent` set, the soldier's parent is destroyed too; in the other rows the
        // holder has to survive.
        EXPECT_EQ(!holder, c.notParent);
        Ref<RemoveBody> copy = body->RemoveBodyComponent;
        ASSERT_TRUE(copy);
        auto copyRoot = copy->gameObject();
        EXPECT_NEAR(copyRoot->transform()->position().y, 0.1f, 1e-4f) << "its pose, 0.1 m up";
        EXPECT_NEAR(Quat::EulerAngles(copyRoot->transform()->rotation()).y, 90, 0.01f);
        auto copyChest = copyRoot->transform()->Find("Chest");
        ASSERT_TRUE(copyChest);
        EXPECT_GT(copyChest->GetComponent<Rigidbody>()->velocity().z, 0) << "pushed away";
        // The remover runs only when enabled, which is how `removeBody` decides between a body
        // that goes and one that stays.
        EXPECT_EQ(copy->enabled(), c.removeBody);
        // Fetched while the copy exists, since it can't be looked up under a root that has been
        // removed.
        auto copyGun = copyRoot->transform()->Find("Gun");
        // Together with the 0.3 s above this makes 4 s after the hit, past the 3 s stay time even
        // with the quarter-second delay added.
        RunGameTime(3.7f);
        EXPECT_EQ(!copyRoot, c.goneAt4);
        EXPECT_TRUE(copyGun) << "the gun stays in the scene";
    }
}

// With neither a ragdoll nor a replacement set, the death has nothing to leave behind, yet the
// kill must be counted and the object destroyed.
TEST_F(EnemyDeathTest, ASoldierWithoutRagdollOrDeadBodyIsCountedAndRemoved) {
    BuildScene({.rig = false});
    auto obj                               = GameObject::Create("Plain");
    auto body                              = obj->AddComponent<CharacterDamage>();
    obj->AddComponent<EnemyAI>()->doPatrol = false;
    Engine::Step();
    body->Die();
    Engine::Step();
    EXPECT_EQ(Killed(), 1);
    EXPECT_FALSE(obj);
}

// Two removers run side by side from one moment: the fade waits 5 s, then fades for 5 s, while the
// ragdoll remover acts once at 5 s.
TEST_F(EnemyDeathTest, TheCorpseRemoversFadeAndRemoveOnTime) {
    BuildScene({.rig = false});
    auto corpse = GameObject::Create("Hostage");
    auto mesh   = GameObject::Create("Mesh");
    mesh->transform()->SetParent(corpse->transform(), false);
    auto smr           = mesh->AddComponent<SkinnedMeshRenderer>();
    smr->materialNames = {"Hostage"};
    auto fade          = mesh->AddComponent<FadeOut>();
    auto held          = GameObject::Create("Ragdoll");
    // Inactive while the remover is added, so its 5 s begin when the object is switched on below,
    // together with the fade, and not at its creation.
    held->SetActive(false);
    held->AddComponent<RemoveRagdoll>();
    Engine::Step();
    fade->EnableFading();
    held->SetActive(true);
    const float from = Time::time();
    RunGameTime(4.9f);
    EXPECT_FALSE(fade->startFading);
    EXPECT_TRUE(held);
    // Aims at 5.1 s after the start. With the check at 4.9 s this puts the change between the two.
    RunGameTime(from + 5.1f - Time::time());
    EXPECT_TRUE(fade->startFading);
    EXPECT_FALSE(held) << "RemoveRagdoll: 5 s";
    EXPECT_EQ(ShaderName(smr), "Mobile/Diffuse");
    // Now about 7.6 s in, 2.6 s into a fade of 5 s, so alpha is near 1 - 2.6 / 5 = 0.48, within
    // the tolerance of 0.03.
    RunGameTime(2.5f);
    EXPECT_NEAR(smr->material()->color().a, 0.5f, 0.03f);
    // Ends at about 10.2 s, just after the 5 s of waiting and 5 s of fading are over.
    RunGameTime(2.6f);
    EXPECT_FALSE(corpse) << "the parent goes when the fade ends";
}

}  // namespace
