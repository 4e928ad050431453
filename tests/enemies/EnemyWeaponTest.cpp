// The soldiers' rifle: burst lengths at the fire rate, the damage curve over distance, the
// receiver of each layer the ray hits, the spread around the player, the first-shot alert, the
// stealth alarm of a rifle that keeps hitting the player, and the flash and tracer after a shot.

#include <cmath>
#include <functional>
#include <vector>

#include "enemies/BulletTrailManager.h"
#include "enemies/CarDamage.h"
#include "enemies/EnemyAINew.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "hud/HUDFPS.h"
#include "mission/AppleFall.h"
#include "mission/BombScript.h"
#include "mission/BreakableObject.h"
#include "mission/ExplosiveObject.h"
#include "mission/HostageScript.h"
#include "mission/MineExplosion.h"
#include "mission/TargetScript.h"
#include "player/LeanColliderDamage.h"
#include "tests/enemies/EnemyFixture.h"

namespace {

// The build functions in the case table receive the test as an EnemyWeaponTest reference. A test
// body is a class derived from this one, and C++ does not let it reach protected members through a
// reference to the base, so the two helpers they need are public.
class EnemyWeaponTest : public EnemyTest {
  public:  // the case tables place the player
    Ref<GameObject> PlayerAt(Vector3 at) const {
        PlacePlayer(at);
        return playerObj;
    }
    Ref<FPSPlayer> Vitals() const { return player; }

  protected:
    // A quiet soldier at the origin facing +z whose rifle aims at `target`.
    Ref<NPCAttack> Shooter(const Ref<GameObject>& target, const std::string& tag = "Target1",
                           const std::function<void(EnemyAI&)>& preset = {}) {
        // Target and tag are set in the preset, ahead of the soldier's start, because the start
        // picks its ranges by the target. The caller's preset runs last and can override both.
        Ref<EnemyAI> brain = Quiet(0, [&](EnemyAI& b) {
            b.target    = target->transform();
            b.targetTag = tag;
            if (preset) preset(b);
        });
        // The brain is kept for tests that change its state or send it messages; it is empty until
        // Shooter has been called.
        soldier            = brain;
        return brain->GetComponent<NPCAttack>();
    }
    // A box the rifle can hit, centred on the line of the shoot point (1.5 m up) `z` m ahead.
    static Ref<GameObject> Box(const std::string& name, int layer, float z = 10,
                               Vector3 size = {1, 1, 1}) {
        Ref<GameObject> box = GameObject::Create(name);
        box->layer          = layer;
        box->transform()->SetPosition({0, 1.5f, z});
        box->AddComponent<BoxCollider>()->size = size;
        // The collider is handed to the physics at once, so a shot in the same frame can already
        // hit the box.
        Physics::SyncTransforms();
        return box;
    }
    // The frames (from 0) of `frames` in which the rifle fired.
    static std::vector<int> ShotFrames(const Ref<NPCAttack>& rifle, int frames) {
        std::vector<int> shots;
        for (int i = 0; i < frames; ++i) {
            // A shot is recognised by a change of its start time across one frame. A shot fired
            // directly by a message before the call is therefore not in the list, and callers have
            // to add it themselves.
            const float before = rifle->shootStartTime;
            Engine::Step();
            if (rifle->shootStartTime != before) shots.push_back(i);
        }
        return shots;
    }
    // One shot now; true when it hit something.
    static bool ShotHits(const Ref<NPCAttack>& rifle) {
        // A hit overwrites this marker. The damage is held at zero or above, so -1 cannot be
        // mistaken for a real result, not even for a hit that does nothing.
        rifle->damageAmt = -1;
        rifle->FireOneShot();
        return rifle->damageAmt != -1;
    }

    Ref<EnemyAI> soldier;
};

TEST_F(EnemyWeaponTest, ABurstFiresBurstShotsAndFiveMoreOrASingleShotOnePerFireRate) {
    struct Case {
        int  burstShots;
        int  shots;
        bool fireAgainMidway;  // a second "Fire" message during the burst
    };
    // Values 0 and 1 both give a single shot; 3 gives 3 + 5 = 8. The last case repeats the message
    // during the burst and still expects 8, so the second message neither restarts nor lengthens
    // it.
    const Case cases[] = {{0, 1, false}, {1, 1, false}, {3, 8, false}, {3, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("burstShots " + std::to_string(c.burstShots) +
                     (c.fireAgainMidway ? ", fired again midway" : ""));
        Restart();
        Build({.rig = false});
        Ref<NPCAttack> rifle = Shooter(Box("Wall", 0));
        rifle->burstShots    = c.burstShots;
        // The second round shows that a finished burst leaves the rifle ready for another one of
        // the same length.
        for (int burst = 0; burst < 2; ++burst) {
            soldier->gameObject()->SendMessage("Fire");
            std::vector<int> shots = ShotFrames(rifle, 20);
            if (c.fireAgainMidway) soldier->gameObject()->SendMessage("Fire");
            // The second stretch counts its frames from 0 again, so 20 is added to keep the gaps
            // across the join correct. The 80 frames together leave room for the seven later
            // shots, which need about 42.
            for (int frame : ShotFrames(rifle, 60)) shots.push_back(frame + 20);
            // The first shot leaves with the message itself, before any frame is watched, so one
            // fewer is seen: 7 of 8, or none for a single shot.
            ASSERT_EQ(static_cast<int>(shots.size()), c.shots - 1) << "burst " << burst;
            // A shot can only fall on a frame, and 0.097 s is 5.82 frames, so the rate is rounded
            // up to 6. A list with fewer than two shots has no gap to check.
            for (size_t i = 1; i < shots.size(); ++i)
                EXPECT_EQ(shots[i] - shots[i - 1], 6) << "0.097 s at 60 frames per second";
            EXPECT_TRUE(rifle->doneShooting);
            EXPECT_EQ(rifle->shotsFired, 0);
        }
        EXPECT_EQ(rifle->GetBulletsLeft(), 50) << "never runs out";
    }
}

TEST_F(EnemyWeaponTest, AnEmptyRifleOrAStoppedBurstFiresNoMore) {
    Build({.rig = false});
    Ref<NPCAttack> rifle = Shooter(Box("Wall", 0));
    rifle->burstShots    = 3;
    soldier->gameObject()->SendMessage("Fire");
    // Eight frames are enough for one follow-up shot at a gap of 6 frames and too few for the
    // second, so the burst is stopped while shots are still due.
    EXPECT_EQ(ShotFrames(rifle, 8).size(), 1u);
    rifle->DisableShootBurst();
    // Thirty frames would hold about five more shots if the burst were still running.
    EXPECT_TRUE(ShotFrames(rifle, 30).empty()) << "the cover brain took cover";
    rifle->bulletsLeft = 0;
    soldier->gameObject()->SendMessage("Fire");
    EXPECT_TRUE(ShotFrames(rifle, 30).empty());
}

// damage 10, damageX 15: x1.15 at point blank, x1 at the brain's shooting range, falling beyond.
TEST_F(EnemyWeaponTest, DamageFallsFromTheFullBonusAtPointBlankAndNeverBelowNothing) {
    struct Case {
        const char* name;
        float       shootRange, distance, damage;
    };
    // The values fit 10 + 1.5 * (1 - distance / range). Half of 15 gives 10.75 and twice 15 gives
    // 8.5. At 40 m with a range of 2 the sum is -18.5, which is held at 0, and a range of 0 gives
    // the plain 10 instead of a division by zero.
    const Case cases[] = {
        {"point blank", 15, 0, 11.5f},
        {"half the shooting range", 15, 7.5f, 10.75f},
        {"at the shooting range", 15, 15, 10},
        {"twice the shooting range", 15, 30, 8.5f},
        {"far beyond: nothing, never a heal", 2, 40, 0},
        {"no shooting range: no bonus", 0, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build({.rig = false});
        // The barrel is 1 m deep, so centred at distance 0 it would enclose the origin. At 0.6 its
        // near face lies at 0.1 m and the ray can still enter it.
        Ref<GameObject> barrel = Box("Barrel", 19, std::max(c.distance, 0.6f));
        auto            health = barrel->AddComponent<BreakableObject>();
        Ref<NPCAttack>  rifle  = Shooter(barrel);
        soldier->shootRange    = c.shootRange;  // after its start, which sets 12 for this target
        rifle->FireOneShot();                   // the shoot point now lies on the aim line
        Engine::Step();                         // the distance is measured after the frame
        // The distance is overwritten after the frame that measured it. The shot then uses exactly
        // the value of the table, free of the barrel's depth and of the 0.6 m minimum.
        rifle->distanceFromPlayer = c.distance;
        // The aligning shot above has already cost the barrel some health, so the reference is
        // read only now.
        const float before        = health->hitPoints;
        rifle->FireOneShot();
        EXPECT_NEAR(rifle->damageAmt, c.damage, 1e-4f);
        // The health lost must equal the computed damage, which shows that the barrel receives the
        // scaled value and not the plain 10.
        EXPECT_NEAR(before - health->hitPoints, c.damage, 1e-4f);
    }
}

TEST_F(EnemyWeaponTest, EachLayerHandsTheHitToItsReceiver) {
    using M = GameState::AllMissions;
    struct Case {
        const char* name;
        M           mission = M::k_JungleDay_Easy;
        bool        alarm   = false;
        // Builds what the rifle aims at; the check runs after one shot.
        std::function<Ref<GameObject>(EnemyWeaponTest&)>                   build;
        std::function<void(const Ref<GameObject>&, const Ref<NPCAttack>&)> check;
    };
    // This returns a builder with the timer captured by value, so one function serves all the
    // hostage cases after the outer call has ended.
    const auto hostage = [](float timer) {
        return [timer](EnemyWeaponTest&) {
            auto box                                       = Box("Hostage", 26);
            box->AddComponent<HostageScript>()->timerValue = timer;
            return box;
        };
    };
    // The hostage starts with 10 points and the plain damage is 10, so a hit leaves exactly 0.
    // Scaled damage at this distance would differ from 10 and miss that value.
    const auto hostageHit = [](bool hurt) {
        return [hurt](const Ref<GameObject>& box, const Ref<NPCAttack>&) {
            EXPECT_FLOAT_EQ(box->GetComponent<HostageScript>()->hitPoints, hurt ? 0 : 10)
                << "the undiminished damage";
        };
    };
    const Case cases[] = {
        {"9: a falling prop starts to fall", M::k_JungleDay_Easy, false,
         [](EnemyWeaponTest&) {
             auto box                                    = Box("Prop", 9);
             // With gravity off and the body kinematic the prop hangs still, so gravity being on
             // afterwards can only come from the hit.
             box->AddComponent<Rigidbody>()->useGravity  = false;
             box->GetComponent<Rigidbody>()->isKinematic = true;
             box->AddComponent<AppleFall>();
             return box;
         },
         [](const Ref<GameObject>& box, const Ref<NPCAttack>&) {
             EXPECT_TRUE(box->GetComponent<Rigidbody>()->useGravity);
         }},
        {"10: a C4 collider arms its bomb to go off", M::k_JungleDay_Easy, false,
         [](EnemyWeaponTest&) {
             // The bomb script sits on the parent while the ray hits the child, so the hit has to
             // climb one level to find it.
             auto bomb = GameObject::Create("Bomb");
             auto box  = Box("C4", 10);
             box->tag  = "C4";
             box->transform()->SetParent(bomb->transform(), true);
             bomb->AddComponent<BombScript>();
             return box;
         },
         [](const Ref<GameObject>& box, const Ref<NPCAttack>&) {
             auto bomb = box->transform()->parent()->GetComponent<BombScript>();
             EXPECT_TRUE(bomb->activated);
             EXPECT_FLOAT_EQ(bomb->timerValue, -1);
         }},
        {"10: another mission object is left alone", M::k_JungleDay_Easy, false,
         [](EnemyWeaponTest&) {
             // This is built like the case before except for the tag, which shows that the C4 tag,
             // and not the layer or the parent, decides whether the bomb is armed.
             auto bomb = GameObject::Create("Bomb");
             auto box  = Box("Casing", 10);
             box->transform()->SetParent(bomb->transform(), true);
             bomb->AddComponent<BombScript>();
             return box;
         },
         [](const Ref<GameObject>& box, const Ref<NPCAttack>&) {
             EXPECT_FALSE(box->transform()->parent()->GetComponent<BombScript>()->activated);
         }},
        {"19: a barrel takes the shot", M::k_JungleDay_Easy, false,
         [](EnemyWeaponTest&) {
             // The box carries two possible receivers on purpose. The breakable part loses the
             // damage from its 150 points and the explosive part keeps its 100, so the search ends
             // at the first one found.
             auto box = Box("Barrel", 19);
             box->AddComponent<BreakableObject>();
             box->AddComponent<ExplosiveObject>();
             return box;
         },
         [](const Ref<GameObject>& box, const Ref<NPCAttack>& rifle) {
             EXPECT_FLOAT_EQ(box->GetComponent<BreakableObject>()->hitPoints,
                             150 - rifle->damageAmt);
             EXPECT_FLOAT_EQ(box->GetComponent<ExplosiveObject>()->hitPoints, 100) << "first only";
         }},
        {"19: else an explosive prop", M::k_JungleDay_Easy, false,
         [](EnemyWeaponTest&) {
             // The explosive part now stands beside a mine. Together with the case before and the
             // one after, this fixes the order: breakable, explosive, mine.
             auto box = Box("Explosive", 19);
             box->AddComponent<ExplosiveObject>();
             box->AddComponent<MineExplosion>();
             return box;
         },
         [](const Ref<GameObject>& box, const Ref<NPCAttack>& rifle) {
             EXPECT_FLOAT_EQ(box->GetComponent<ExplosiveObject>()->hitPoints,
                             100 - rifle->damageAmt);
             EXPECT_FALSE(box->GetComponent<MineExplosion>()->detonated);
         }},
        {"19: else a proximity mine", M::k_JungleDay_Easy, false,
         [](EnemyWeaponTest&) {
             auto box = Box("Mine", 19);
             box->AddComponent<MineExplosion>();
             return box;
         },
         [](const Ref<GameObject>& box, const Ref<NPCAttack>&) {
             EXPECT_TRUE(box->GetComponent<MineExplosion>()->detonated);
         }},
        {"26: a hostage whose timer runs is spared", M::k_JungleDay_Easy, false, hostage(210),
         hostageHit(false)},
        {"26: a hostage whose time is nearly out is hit", M::k_JungleDay_Easy, false, hostage(0.5f),
         hostageHit(true)},
        {"26: after the alarm every hostage can be hit", M::k_JungleDay_Easy, true, hostage(210),
         hostageHit(true)},
        {"26: in mission 22 always", M::k_PathwayRescue_Hostage, false, hostage(210),
         hostageHit(true)},
        {"29: a protected target loses a point", M::k_JungleDay_Easy, false,
         [](EnemyWeaponTest&) {
             // The target loses one point, from 1000 to 999, whatever the damage, and the car part
             // on the same box stays at 500.
             auto box = Box("Target", 29);
             box->AddComponent<TargetScript>();
             box->AddComponent<CarDamage>();
             return box;
         },
         [](const Ref<GameObject>& box, const Ref<NPCAttack>&) {
             EXPECT_FLOAT_EQ(box->GetComponent<TargetScript>()->health, 999);
             EXPECT_FLOAT_EQ(box->GetComponent<CarDamage>()->Health, 500) << "first only";
         }},
        {"29: else a friendly car takes the undiminished damage", M::k_JungleDay_Easy, false,
         [](EnemyWeaponTest&) {
             auto box = Box("Car", 29);
             box->AddComponent<CarDamage>();
             return box;
         },
         [](const Ref<GameObject>& box, const Ref<NPCAttack>&) {
             // The loss from 500 to 490 is the plain damage of 10, with no bonus for distance.
             EXPECT_FLOAT_EQ(box->GetComponent<CarDamage>()->Health, 490);
         }},
        {"11: the player is hurt by the scaled damage", M::k_JungleDay_Easy, false,
         [](EnemyWeaponTest& t) {
             return t.PlayerAt({0, 1.1f, 10});
         },
         [](const Ref<GameObject>& player, const Ref<NPCAttack>& rifle) {
             const auto vitals = player->GetComponent<FPSPlayer>();
             EXPECT_FLOAT_EQ(vitals->hitPoints, vitals->maximumHitPoints - rifle->damageAmt);
         }},
        {"20: the lean collider hurts the player", M::k_JungleDay_Easy, false,
         [](EnemyWeaponTest& t) {
             // The player stands far behind the lean box, so the ray ends at the box and the loss
             // of health has to come through the component's link to the player.
             t.PlayerAt({0, 1.1f, 40});
             auto box                                                    = Box("Lean", 20);
             box->AddComponent<LeanColliderDamage>()->FPSPlayerComponent = t.Vitals();
             return box;
         },
         [](const Ref<GameObject>&, const Ref<NPCAttack>& rifle) {
             // A shot that did no damage would make the comparison of hit points below pass
             // without proving anything, so the damage must be positive first.
             EXPECT_GT(rifle->damageAmt, 0);
             const auto vitals = GameObject::Find("Player")->GetComponent<FPSPlayer>();
             EXPECT_FLOAT_EQ(vitals->hitPoints, vitals->maximumHitPoints - rifle->damageAmt);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build({.mission = c.mission});
        controller->alarmRaised = c.alarm;
        // The player is first moved behind the soldier, out of the line of fire. This has to come
        // before the build, because two of the cases then place the player themselves.
        PlacePlayer({0, 1.1f, -40});
        Ref<GameObject> target = c.build(*this);
        // The default tag Target1 is used even where the player is the target. It keeps the spread
        // out, so the single shot flies straight and must hit.
        Ref<NPCAttack>  rifle  = Shooter(target);
        rifle->damageAmt       = -1;
        rifle->FireOneShot();
        // Cases that expect no effect would also pass if the ray missed, so the hit is confirmed
        // before the receiver is looked at.
        EXPECT_NE(rifle->damageAmt, -1) << "the ray hit";
        c.check(target, rifle);
    }
}

// A 1 m wide player box 10 m ahead, square to the soldier, 200 shots each; or a 1.6 m wide
// capsule body in its place (the player rig's own collider), or a target with neither.
TEST_F(EnemyWeaponTest, TheSpreadAroundThePlayerHitsInProportionToTheAccuracy) {
    enum class Body { Box, Capsule, None };
    struct Case {
        const char* name;
        float       accuracy;
        const char* tag;
        Body        body;
        float       minShare, maxShare;
        float       spread;  // half-width of the spread, m
    };
    // The half-width is half the body's width divided by the accuracy as a fraction. A 1 m box
    // gives 0.5 at 100, 1 at 50 and 50 at the floor of 1 %; a 1.6 m capsule at 40 gives 0.8 / 0.4
    // = 2. Shots spread evenly over that width hit in the same proportion as the accuracy.
    const Case cases[] = {
        {"100: every shot", 100, "Player", Body::Box, 1, 1, 0.5f},
        {"50: about half", 50, "Player", Body::Box, 0.4f, 0.6f, 1},
        {"50 at another target: no spread", 50, "Target1", Body::Box, 1, 1, 0},
        {"0 counts as 1 %", 0, "Player", Body::Box, 0, 0.05f, 50},
        {"a capsule body: its width, 1.6 m", 100, "Player", Body::Capsule, 1, 1, 0.8f},
        {"a capsule body at 40: about 40 %", 40, "Player", Body::Capsule, 0.3f, 0.5f, 2},
        {"neither: the default width, 0.7 m", 100, "Player", Body::None, 0, 1, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build({.rig = false});
        // The fixed seed makes the shares repeatable, so the bounds cannot fail by chance from one
        // run to the next.
        Random::InitState(7);
        Ref<GameObject> target =
            Box("PlayerBox", 11, 10, {c.body == Body::Box ? 1.0f : 1.6f, 2, 0.5f});
        target->tag = c.tag;
        if (c.body != Body::Box) {
            Destroy(target->GetComponent<BoxCollider>());
            if (c.body == Body::Capsule) target->AddComponent<CapsuleCollider>()->radius = 0.8f;
            // The box collider is gone only after a frame. Without this step the width would still
            // be taken from it, and the rays would still hit it.
            Engine::Step();
        }
        Ref<NPCAttack> rifle = Shooter(target, c.tag);
        rifle->accuracy      = c.accuracy;
        int hits             = 0;
        for (int i = 0; i < 200; ++i) {
            hits += ShotHits(rifle);
            // An accuracy of 0 or a body without a width must not lead to a division that gives an
            // infinite or undefined origin.
            EXPECT_TRUE(std::isfinite(rifle->rayOrigin.x));
            // The bound is checked for every shot and so also covers the last case, which has no
            // collider to hit and accepts any share.
            EXPECT_LE(std::abs(rifle->inAccuracy.x), c.spread + 1e-4f);
        }
        // For a target other than the player the offset is zero and the table gives no width to
        // compare, so the factor is left out.
        if (c.spread > 0) {
            EXPECT_NEAR(rifle->inAccuracyFactor, c.spread, 1e-4f);
        }
        // With 200 shots, the case at 50 allows 80 to 120 hits, and the case at 0 allows at most
        // 10 where about 2 are expected.
        EXPECT_GE(hits, c.minShare * 200);
        EXPECT_LE(hits, c.maxShare * 200);
    }
}

TEST_F(EnemyWeaponTest, TheFirstShotPutsCalmSoldiersWithinTheActionRangeIntoAttackOnce) {
    Build({.rig = false});
    controller->actionRange = 20;
    Ref<NPCAttack> rifle    = Shooter(Box("Wall", 0));
    struct Case {
        const char* name;
        Vector3     at;
        bool        attacking;  // already
        bool        alerted;
    };
    // The distances 15 and 25 lie on either side of the action range of 20, measured from the
    // shooter at the origin.
    const Case cases[] = {
        {"calm, 15 m off", {15, 0, 0}, false, true},
        {"calm, 25 m off", {-25, 0, 0}, false, false},
    };
    std::vector<Ref<EnemyAI>> others;
    for (const Case& c : cases) {
        Ref<EnemyAI> other = Spawn(1, c.at);
        others.push_back(other);
    }
    // Cover brains: the same range; a switched-off brain (a dead soldier's) stays as it is.
    struct CoverCase {
        const char* name;
        Vector3     at;
        bool        enabled;
        bool        alerted;
    };
    const CoverCase coverCases[] = {
        {"a cover brain 7 m off", {5, 0, 5}, true, true},
        {"a cover brain 25 m off", {0, 0, -25}, true, false},
        {"a switched-off cover brain 7 m off", {-5, 0, 5}, false, false},
    };
    std::vector<Ref<EnemyAINew>> covers;
    for (const CoverCase& c : coverCases) {
        auto coverObj = GameObject::Create("CoverSoldier");
        coverObj->transform()->SetPosition(c.at);
        covers.push_back(coverObj->AddComponent<EnemyAINew>());
    }
    // The frames let the brains start before their states are forced below; a later start could
    // overwrite what the test sets.
    Frames(2);
    for (size_t i = 0; i < others.size(); ++i) {
        // Their running routines are stopped so that nothing but the alert can change the state
        // set on the next line.
        others[i]->StopAllCoroutines();
        others[i]->enemyState = cases[i].attacking ? State::Attack : State::Idle;
    }
    for (size_t i = 0; i < covers.size(); ++i) {
        covers[i]->enemyState = EnemyAINew::EnemyState::Idle;
        // The brain is switched off only after its start, like that of a soldier who was alive
        // before.
        covers[i]->SetEnabled(coverCases[i].enabled);
    }
    // The states are read straight after the message with no frame between, so an attack state
    // comes from the alert and not from a soldier's own sight.
    soldier->gameObject()->SendMessage("Fire");
    for (size_t i = 0; i < others.size(); ++i)
        EXPECT_EQ(others[i]->enemyState == State::Attack, cases[i].alerted) << cases[i].name;
    for (size_t i = 0; i < covers.size(); ++i)
        EXPECT_EQ(covers[i]->enemyState == EnemyAINew::EnemyState::Attack, coverCases[i].alerted)
            << coverCases[i].name;
    EXPECT_EQ(soldier->enemyState, State::Idle) << "not itself";

    // This soldier is calm and only 10 m away, so distance cannot explain its silence; the one
    // alert has been used up by the first shot.
    Ref<EnemyAI> late = Spawn(2, {10, 0, 0});
    // The wait is longer than the fire rate of 0.097 s, so the rifle can fire again on the next
    // message.
    RunGameTime(0.2f);
    late->StopAllCoroutines();
    late->enemyState = State::Idle;
    soldier->gameObject()->SendMessage("Fire");
    EXPECT_EQ(late->enemyState, State::Idle) << "later shots alert nobody";
}

// Hits on the player at 0 s, 2 s and 4 s from the rifle's first hit.
TEST_F(EnemyWeaponTest, ARifleThatKeepsHittingThePlayerRaisesTheStealthAlarmAfter3_5Seconds) {
    using M = GameState::AllMissions;
    struct Case {
        M    mission;
        int  wave;
        bool raised;
    };
    // Mission and wave both count: the same hostage mission raises the alarm in wave 0 and not in
    // wave 1, and the easy day mission does not raise it at all.
    const Case cases[] = {
        {M::k_JungleNightStealth_Legendary, 0, true}, {M::k_TunnelHostages_Legendary, 0, true},
        {M::k_CompoundNight_StealthHostage, 3, true}, {M::k_PathwayRescue_Hostage, 0, true},
        {M::k_PathwayRescue_Hostage, 1, false},       {M::k_JungleDay_Easy, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(static_cast<int>(c.mission)) + ", wave " +
                     std::to_string(c.wave));
        Restart();
        Build({.mission = c.mission});
        controller->currentWaveIndex = c.wave;
        PlacePlayer({0, 1.1f, 10});
        Ref<NPCAttack> rifle = Shooter(playerObj, "Player");
        // Each shot has to hit, because the time is counted from the first hit; a miss here would
        // shift or empty the two checks that follow.
        ASSERT_TRUE(ShotHits(rifle));
        RunGameTime(2);
        ASSERT_TRUE(ShotHits(rifle));
        // The threshold of 3.5 s lies between the second hit at 2 s and the third at 4 s, so only
        // the third may raise the alarm.
        EXPECT_FALSE(controller->alarmRaised) << "2 s after the first hit";
        RunGameTime(2);
        ASSERT_TRUE(ShotHits(rifle));
        EXPECT_EQ(controller->alarmRaised, c.raised) << "4 s after the first hit";
        // The player's loss of health is checked in every case, so a silent alarm cannot be
        // explained by shots that did no harm.
        EXPECT_LT(player->hitPoints, player->maximumHitPoints);
    }
}

TEST_F(EnemyWeaponTest, EachShotFlashesAndSendsATracerAtTheTarget) {
    struct Case {
        const char* name;
        float       fps;     // of the HUD meter
        float       trail;   // s
        float       factor;  // of the tracer's velocity
    };
    // Trail time and velocity factor balance each other: 0.025 * 5 and 3.75 / 30 both give 0.125.
    // The visible streak thus covers the same eighth of the way to the target at either frame
    // rate.
    const Case cases[] = {{"60 frames per second", 60, 0.025f, 5},
                          {"30 frames per second", 30, 1.0f / 30, 3.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build({.rig = false});
        HUDFPS::instance->SetEnabled(false);  // holds its reading
        // The reading is written after the meter is switched off, so no later update replaces it
        // before the shot.
        HUDFPS::instance->fps   = c.fps;
        auto pool               = GameObject::Create("Tracers")->AddComponent<BulletTrailManager>();
        pool->bulletTrailPrefab = Prefabs::Load("BulletTrail");
        Ref<GameObject> wall    = Box("Wall", 0, 20);
        Ref<NPCAttack>  rifle   = Shooter(wall);
        auto            flash   = rifle->muzzleFlash;
        auto            anims   = soldier->GetComponent<Animator>();
        ASSERT_TRUE(flash);
        soldier->enemyState = State::Attack;
        soldier->inShoot    = true;
        // One frame passes in the attack state before the shot, since the flash object is active
        // only while the soldier attacks.
        Engine::Step();

        soldier->gameObject()->SendMessage("Fire");
        Engine::Step();
        EXPECT_TRUE(flash->enabled());
        EXPECT_TRUE(anims->GetBool("MuzzleFlashActive"));
        int flying = 0;
        for (const auto& tracer : pool->bulletTrailsPool) {
            // The pool also holds tracers at rest; only the active ones belong to this shot.
            if (!tracer->activeSelf()) continue;
            ++flying;
            EXPECT_NEAR(tracer->GetComponent<TrailRenderer>()->time, c.trail, 1e-5f);
            const Vector3 v = tracer->GetComponent<Rigidbody>()->velocity();
            // The velocity is the way from the muzzle to the target times the factor, so at a
            // factor of 5 the tracer needs a fifth of a second to arrive, however far the target
            // is.
            const Vector3 along =
                (wall->transform()->position() - flash->transform()->position()) * c.factor;
            EXPECT_NEAR(v.z, along.z, 0.1f);
            // The tracer aims about 0.75 m above the target's centre, give or take 0.05 m. At a
            // factor of 5 that is an upward speed of 3.75, with 0.35 allowed either way.
            EXPECT_NEAR(v.y - along.y, c.factor * 0.75f, c.factor * 0.05f + 0.1f) << "lifted";
        }
        EXPECT_EQ(flying, 1);
        // The wait of 0.1 s is just longer than the fire rate of 0.097 s, after which the flash
        // and its animator flag must be off.
        RunGameTime(0.1f);
        EXPECT_FALSE(flash->enabled()) << "the fire rate has passed";
        EXPECT_FALSE(anims->GetBool("MuzzleFlashActive"));
        RunGameTime(1.5f);
        // After the longer wait no tracer may still be active, so each can be taken from the pool
        // again.
        for (const auto& tracer : pool->bulletTrailsPool) EXPECT_FALSE(tracer->activeSelf());

        soldier->enemyState = State::Idle;
        Engine::Step();
        // This looks at the object itself, while the check after the fire rate looked at the
        // component: leaving the attack state switches the whole flash object off.
        EXPECT_FALSE(flash->gameObject()->activeSelf()) << "not attacking: no flash";
    }
}

}  // namespace
