// The bazooka soldier: one rocket per burst or volley with the launcher's tip hidden until it
// ends, the aim and its spread, the launch speed, the rocket's life and its one explosion, and
// the count of bazooka soldiers killed in mission 31.

#include <algorithm>
#include <cmath>
#include <vector>

#include "enemies/BazookaTrigger.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "hud/GUI_Controller.h"
#include "mission/ObjectivesManager.h"
#include "player/GrenadeScript.h"
#include "tests/enemies/CoverFixture.h"

namespace {

// Each test builds a small scene, drives one soldier of kind 7 or a bare rocket, and reads the
// result from live objects. The tests either let the brain run its own bursts or mark it dead and
// call FireBazooka directly, which gives a delayed launch that shows up as a BazookaTrigger
// object. Cases that share a test call Restart before building, so rockets, clock and soldiers
// from one case do not reach the next. Time advances only through Step, RunFor, RunUntil and
// RunGameTime, so whatever is checked between those calls belongs to a single frame.
class BazookaTest : public CoverTest {
  protected:
    static constexpr int kBazooka = 7;

    // The bazooka soldier at the origin facing +z, its brain held still so a test drives it.
    Ref<EnemyAINew> StillBazooka() {
        // The frame comes before the dead flag, so the brain gets one update as a living soldier
        // before it is stopped.
        Ref<EnemyAINew> brain = Fighter(kBazooka, {0, 0, 0});
        Engine::Step();
        brain->dead = true;
        return brain;
    }
    static Ref<BazookaFire> Launcher(const Ref<EnemyAINew>& brain) {
        return brain->GetComponent<BazookaFire>();
    }
    static std::vector<Ref<BazookaTrigger>> Rockets() {
        return FindObjectsOfType<BazookaTrigger>();
    }
    // Counts the explosions alive at this moment, found by the name of the instantiated prefab;
    // one that has already gone is not included.
    static int Explosions() {
        int n = 0;
        for (const auto& obj : FindObjectsOfType<Transform>())
            if (obj->gameObject()->name == "GrenadeExplosion(Clone)") ++n;
        return n;
    }
};

TEST_F(BazookaTest, OneRocketPerBurstOrVolleyItsTipHiddenUntilTheEnd) {
    for (bool volley : {false, true}) {
        SCOPED_TRACE(volley ? "volleys from cover" : "bursts in the open");
        Restart();
        BuildUnhurt({.rig = false});
        Bake();
        Marker("Target1", {0, 1.1f, 10});
        Ref<EnemyAINew> brain = Fighter(kBazooka, {0, 0, 0}, 0, [](EnemyAINew& b) {
            b.targetTag    = "Target1";
            b.targetPlayer = false;
            b.canTakeCover = false;
        });
        Engine::Step();
        ASSERT_TRUE(brain->bazookaTip);
        // Kept across all three bursts. A rocket from an earlier burst that is still flying is
        // skipped, so a size of burst + 1 means exactly one new rocket came out each time.
        std::vector<Ref<BazookaTrigger>> seen;
        for (int burst = 0; burst < 3; ++burst) {
            SCOPED_TRACE(burst);
            volley ? brain->GoToCoverShoot() : brain->GoToShoot();
            // A wait above zero marks the burst as running; the loop below follows it frame by
            // frame until it runs out.
            ASSERT_TRUE(RunUntil([&] { return brain->wait > 0; }, 1)) << "a burst starts";
            const float started = Time::time();
            EXPECT_FALSE(brain->bazookaTip->activeSelf()) << "the tip leaves with the shot";
            EXPECT_EQ(brain->inShoot, !volley) << "a volley leaves inShoot to rifles";
            while (brain->wait > 0) {
                EXPECT_FALSE(brain->bazookaTip->activeSelf());
                for (const auto& rocket : Rockets()) {
                    if (std::find(seen.begin(), seen.end(), rocket) != seen.end()) continue;
                    seen.push_back(rocket);
                    // The tolerance is one frame at 60 per second plus a millisecond, so the
                    // rocket must first be seen between about 0.232 and 0.268 s after the burst
                    // starts.
                    EXPECT_NEAR(Time::time() - started, 0.25f, 1.0f / 60 + 1e-3f)
                        << "a quarter second after the launch";
                }
                Engine::Step();
            }
            EXPECT_TRUE(brain->bazookaTip->activeSelf()) << "shown again at the end";
            EXPECT_EQ(seen.size(), static_cast<size_t>(burst + 1)) << "one rocket each";
        }
        EXPECT_EQ(brain->GetComponent<NPCAttack>()->shotsFired, 0) << "the rifle never fires";
    }
}

TEST_F(BazookaTest, TheLaunchPlaysOnTheLaunchersOwnLayer) {
    BuildUnhurt({.rig = false});
    auto animator = GameObject::Create("Body")->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController("EnemyBazooka");
    Engine::Step();
    // State 900 brings the body layer to its cover pose, and 0.4 s lets it settle before the
    // trigger. The launch is then sampled at 0.2 s, while it plays, and at 0.8 s, when layer 1
    // must be back in its ready state.
    animator->SetInteger("state", 900);
    Engine::RunFor(0.4f);
    animator->SetTrigger("FireBazooka");
    Engine::RunFor(0.2f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("fireBazooka"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("cover")) << "the body stays";
    Engine::RunFor(0.6f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("ready"));
}

TEST_F(BazookaTest, TheAimIsExactAtFullAccuracyOrAnotherTargetElseSpreadAlongX) {
    struct Case {
        const char* name;
        float       accuracy;
        bool        atPlayer;
        float       boxWidth;  // m of a box on the player; 0: none
        float       spread;    // m, the half-width of the offsets
    };
    // The expected half-width is w / 2 + (w / a - w) / 2, which equals w / (2a), with w the full
    // width and a the accuracy as a fraction. With w = 4 and a = 0.75 that is 2 + 0.667 = 2.667 m;
    // with w = 2.8 it is 1.867 m. At the floor of 1 % it is 2 + 198 = 200 m.
    const Case cases[] = {
        {"accuracy 100 at the player", 100, true, 1, 0},
        {"accuracy above 100", 150, true, 1, 0},
        {"accuracy 75 at a player box 1 m wide", 75, true, 1, 4.0f / 2 + (4 / 0.75f - 4) / 2},
        {"accuracy 75 at another target", 75, false, 1, 0},
        {"accuracy 75 at a player without a box: the rifle's width", 75, true, 0,
         2.8f / 2 + (2.8f / 0.75f - 2.8f) / 2},
        {"accuracy 0 counts as 1 %", 0, true, 1, 2 + (400 - 4) / 2.0f},
        {"a negative accuracy too", -5, true, 1, 2 + (400 - 4) / 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildUnhurt();
        Bake();
        PlacePlayer({0, 1.1f, 12});
        if (c.boxWidth > 0) {
            auto box       = playerObj->AddComponent<BoxCollider>();
            box->size      = {c.boxWidth, 1.8f, 0.5f};
            box->isTrigger = true;
        }
        Marker("Target1", {0, 1.1f, 12});
        Ref<EnemyAINew> brain    = StillBazooka();
        auto            launcher = Launcher(brain);
        launcher->accuracy       = c.accuracy;
        if (!c.atPlayer) brain->SetTarget("Target1", false);
        const Ref<Transform> point  = brain->GetComponent<NPCAttack>()->shootPointObject;
        const Vector3        target = brain->target->position();
        float                widest = 0;
        // No frame runs inside this loop, so the 200 launches stay pending and only their computed
        // directions are read. They are cancelled at the end of the case.
        for (int i = 0; i < 200; ++i) {
            launcher->FireBazooka(target, point, 0.25f);
            // The direction starts at the shoot point, so adding it to that point gives the spot
            // aimed at; subtracting the target leaves the offset alone.
            const Vector3 offset = point->position() + launcher->direction - target;
            EXPECT_NEAR(offset.y, 0, 1e-4f);
            EXPECT_NEAR(offset.z, 0, 1e-4f);
            ASSERT_LE(std::abs(offset.x), c.spread + 1e-3f);
            widest = std::max(widest, std::abs(offset.x));
        }
        // Dividing by an accuracy of zero would give an infinite factor, which this catches.
        EXPECT_TRUE(std::isfinite(launcher->inAccuracyFactor));
        if (c.spread == 0) {
            EXPECT_EQ(widest, 0);
        } else {
            EXPECT_NEAR(launcher->inAccuracyFactor, c.spread, 1e-3f);
            // If the offsets are drawn evenly, the chance that all 200 stay within 90 % of the
            // spread is 0.9^200, below one in a billion.
            EXPECT_GT(widest, 0.9f * c.spread) << "the offsets fill the spread";
        }
        brain->GetComponent<BazookaFire>()->StopAllCoroutines();
    }
}

TEST_F(BazookaTest, TheLaunchSpeedGrowsWithTheDistanceAndTheRocketFliesWhereTheTargetWas) {
    struct Case {
        float distance;  // m from the shoot point to the aim point
    };
    const Case cases[] = {{10}, {20}, {30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Restart();
        BuildUnhurt({.rig = false});
        Ref<GameObject> goal  = Marker("Target1", {0, 0, 0});
        Ref<EnemyAINew> brain = Fighter(kBazooka, {0, 50, 0}, 0, [](EnemyAINew& b) {
            b.targetTag    = "Target1";
            b.targetPlayer = false;
        });
        Engine::Step();
        brain->dead                = true;
        const Ref<Transform> point = brain->GetComponent<NPCAttack>()->shootPointObject;
        // The goal is placed straight ahead of the shoot point itself, not of the soldier's feet,
        // so the distance is exact and the flight must follow +z.
        goal->transform()->SetPosition(point->position() + Vector3(0, 0, c.distance));
        Launcher(brain)->FireBazooka(goal->transform()->position(), point, 0.25f);
        // A launch that read the target's position again when the rocket appears would turn toward
        // x = 40 and fail the direction check.
        goal->transform()->SetPosition({40, 0, 0});  // moves away while the shot is pending
        ASSERT_TRUE(RunUntil([] { return !Rockets().empty(); }, 0.5f));
        Engine::Step();
        auto body = Rockets()[0]->GetComponent<Rigidbody>();
        // impulse = distance x frame time x force, on a rocket of 1 kg
        EXPECT_NEAR(Vec3::Magnitude(body->velocity()), c.distance / 60 * 100, 0.05f);
        EXPECT_GT(Vec3::Dot(Vec3::Normalize(body->velocity()), Vec3::forward), 0.999f);
    }
}

TEST_F(BazookaTest, ARocketTouchingNothingIsGoneAfter3sAndTwoContactsExplodeItOnce) {
    struct Case {
        const char* name;
        int         boxes;  // static boxes the rocket overlaps where it appears
        float       aliveAt, goneAt;
        bool        explodes;
    };
    const Case cases[] = {
        {"nothing near", 0, 2.95f, 3.05f, false},
        {"two boxes at once", 2, 0, 3.05f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildUnhurt({.rig = false});
        // The centres lie 0.3 m apart and each box is 0.2 m wide, leaving a 0.1 m gap around the
        // rocket's x = 0, so it touches both sides at once.
        for (int i = 0; i < c.boxes; ++i)
            Block("Box" + std::to_string(i), {i == 0 ? -0.15f : 0.15f, 20, 0}, {0.2f, 0.2f, 0.2f},
                  0);
        Ref<GameObject> rocket =
            Instantiate(Prefabs::Load("BazookaRocket"), {0, 20, 0}, Quat::identity());
        ASSERT_TRUE(rocket);
        // Fetched while the rocket exists, because the triggered flag is read after the rocket has
        // been destroyed.
        auto trigger   = rocket->GetComponent<BazookaTrigger>();
        auto explosive = rocket->GetComponent<GrenadeScript>();
        ASSERT_TRUE(explosive && explosive->isBazooka);
        // The peak is recorded each frame because an explosion may have vanished by the time the
        // loop ends; two at once would show as 2. The 5 s limit ends the loop if the rocket never
        // goes away.
        int   most  = 0;
        float alive = 0;
        while (rocket && Time::time() < 5) {
            Engine::Step();
            most = std::max(most, Explosions());
            if (rocket) alive = Time::time();
        }
        EXPECT_GE(alive, c.aliveAt - 1e-3f);
        EXPECT_LT(alive, c.goneAt);
        EXPECT_EQ(trigger->triggered, c.explodes);
        EXPECT_EQ(most, c.explodes ? 1 : 0);
    }
}

TEST_F(BazookaTest, KillingBazookaSoldiersInMission31CountsThemOnTheBanner) {
    using M = GameState::AllMissions;
    BuildUnhurt({.mission = M::k_SeaPortEnemyBazookas, .rig = false});
    GameObject::Create("DeadBodies")->SetTag("DeadBodies");
    auto objectsObj = GameObject::Create("Objectives");
    // The object stays inactive until the component has its one objective and is disabled, so
    // activation finds the list filled. The goal of 2 is set after activation, so nothing done
    // there can replace it.
    objectsObj->SetActive(false);
    auto objectives = objectsObj->AddComponent<ObjectivesManager>();
    objectives->missionObjectives.resize(1);
    objectives->missionObjectives[0].objective = "Objective";
    objectives->SetEnabled(false);
    objectsObj->SetActive(true);
    objectives->bazookas = 2;
    // The placeholder text makes a missing banner fail the comparison instead of dereferencing an
    // empty reference.
    const auto banner    = [&] {
        auto text = objectives->notificiationAlert
                           ? objectives->notificiationAlert->GetComponentInChildren<Text>(true)
                           : Ref<Text>();
        return text ? text->text : std::string("(no banner)");
    };
    struct Case {
        int         index;
        std::string banner;
        bool        ticked;
    };
    // The first kill is a soldier of another kind and must leave the objective open. Its banner
    // text only labels the trace, since the banner is compared for kind 7 alone; the final count
    // of 2 shows that this kill was not counted.
    const Case kills[] = {{8, "(no banner)", false},
                          {kBazooka, "Bazooka Enemies Killed 1/2", false},
                          {kBazooka, "Bazooka Enemies Killed 2/2", true}};
    for (const Case& k : kills) {
        SCOPED_TRACE(k.banner);
        Ref<EnemyAINew> brain = Fighter(k.index, {0, 0, 0});
        Engine::Step();
        brain->GetComponent<CharacterDamage>()->ApplyDamage(500, Vec3::forward, Vec3::zero, false);
        RunGameTime(0.5f);
        if (k.index == kBazooka) {
            EXPECT_EQ(banner(), k.banner);
        }
        EXPECT_EQ(objectives->missionObjectives[0].isComplete, k.ticked);
    }
    EXPECT_EQ(objectives->bazookasDied, 2);
}

}  // namespace
