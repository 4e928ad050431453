// The hit of a player's shot: the damage with the bonus of the crosshair's distance, the silenced
// pistol in the stealth-hostage missions, the receiver of each layer with what it counts and what
// a knife leaves alone, one counted hit per shot (the shotgun's pellets, the knife's four casts),
// the shot that goes on under water, and soldiers that hear a miss nearby.

#include <functional>

#include "enemies/BossAI.h"
#include "enemies/CarDamage.h"
#include "enemies/CharacterDamage.h"
#include "enemies/CharacterDamageHead.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyGunnerAI.h"
#include "enemies/EnemySniperAI.h"
#include "engine/base/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "mission/AppleFall.h"
#include "mission/BombScript.h"
#include "mission/BreakableObject.h"
#include "mission/DestructableObject.h"
#include "mission/ExplosiveObject.h"
#include "mission/HostageScript.h"
#include "mission/MineExplosion.h"
#include "mission/MineScript.h"
#include "mission/TargetDamage.h"
#include "player/WeaponEffects.h"
#include "tests/player/WeaponsFixture.h"

namespace {

// Fixture for hits in two forms. Most tests pass a hand-made RaycastHit straight to HitObject, so
// no ray is cast and the distance, damage and aim are exactly what the test sets; the others run a
// real FireOneShot coroutine through Shoot, where the casts must find the colliders. Box, HitOn,
// Camera and Forward have to be public because the builders in the case tables reach them through
// a const WeaponHitTest&, which gives a derived test no access to protected members.
class WeaponHitTest : public WeaponsTest {
  public:  // the case tables build their targets
    // A 1 m box on `layer`, `z` m ahead of the camera.
    Ref<GameObject> Box(const std::string& name, int layer, float z = 5) const {
        auto box   = GameObject::Create(name);
        box->layer = layer;
        // The position is the box's centre, so its near face is half a metre closer: at z = 2 a
        // hit lands 1.5 m from the camera.
        box->transform()->SetPosition(Camera() + Forward() * z);
        box->AddComponent<BoxCollider>();
        // Pushes the new position into the physics world at once, so that a cast can find the box
        // without waiting for a physics step.
        Physics::SyncTransforms();
        return box;
    }
    // The hit of a ray from the camera on the box's collider.
    RaycastHit HitOn(const Ref<GameObject>& box) const {
        // Filled in by hand instead of cast, so nothing standing between camera and box can take
        // the hit. The point lies on the near face of a 1 m box; a box that a test has resized no
        // longer matches it.
        RaycastHit hit;
        hit.collider  = box->GetComponent<Collider>();
        hit.rigidbody = hit.collider->attachedRigidbody();
        hit.transform = box->transform();
        hit.point     = box->transform()->position() - Forward() * 0.5f;
        hit.normal    = -Forward();
        hit.distance  = Vec3::Distance(Camera(), hit.point);
        return hit;
    }
    // Both follow the camera of the weapon in hand, so a test needs a built scene and a weapon up
    // before it places a box.
    Vector3 Camera() const { return InHand()->mainCamTransform->position(); }
    Vector3 Forward() const { return InHand()->mainCamTransform->forward(); }

  protected:
    // A running total for the level. Tests that fire at several targets compare it with a value
    // taken before the hit.
    int Counted() const { return stats->shotsHitEnemyCurrentLevel; }
    // A real shot of the weapon in hand, run to its end.
    void Shoot() {
        // The weapon is read once, so the coroutine is created by and started on the same object.
        // The engine is stepped until the shot has ended, which lets later checks see its complete
        // result.
        auto      weapon = InHand();
        Coroutine shot   = weapon->StartCoroutine(weapon->FireOneShot());
        while (shot.Running()) Engine::Step();
    }
};

// Every target stands 2 m off, so a bonus taken from the hit's own distance of 1.5 m would be
// nearly full in each case with a range. Only aimDistance and range vary.
TEST_F(WeaponHitTest, TheBonusFollowsTheCrosshairsDistanceNotTheHits) {
    struct Case {
        const char* name;
        float       aimDistance, range, damage;
    };
    // The bonus falls in a straight line from 1.5 at distance 0 to nothing at the range: half the
    // range leaves 0.75, and 80 of 100 m leaves a fifth, 0.3. A range of 0 must give the plain 10
    // and not a division by zero.
    const Case cases[] = {
        {"crosshair at point blank", 0, 100, 11.5f},
        {"crosshair at half the range", 50, 100, 10.75f},
        {"crosshair at the range", 100, 100, 10},
        {"a near hit while the crosshair rests 80 m off", 80, 100, 10.3f},
        {"no range: no bonus", 0, 0, 10},
    };
    BuildWith({});
    Ready();
    auto weapon = InHand();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target         = Box("Target", 13, 2);
        auto body           = target->AddComponent<CharacterDamage>();
        body->hitPoints     = 1000;
        weapon->damage      = 10;
        weapon->damageX     = 15;
        weapon->range       = c.range;
        weapon->aimDistance = c.aimDistance;
        weapon->HitObject(HitOn(target), Forward());
        // Near 1000 a float moves in steps of about 0.00006, so 989.7 is not stored exactly and
        // the difference needs this tolerance.
        EXPECT_NEAR(1000 - body->hitPoints, c.damage, 1e-4f);
        EXPECT_EQ(body->attackDir2, Forward());
        EXPECT_EQ(body->attackerPos2, Camera()) << "from the camera";
        Destroy(target);
    }
}

// Both conditions must hold: the silenced pistol in a stealth mission without a listed hostage
// stays at 10, and so does the plain pistol in a mission that doubles the silenced one.
TEST_F(WeaponHitTest, TheSilencedPistolHitsTwiceAsHardInTheStealthHostageMissions) {
    using M = Mission;
    struct Case {
        M    mission;
        Gun  inHand;
        bool doubled;
    };
    const Case cases[] = {
        {M::k_TunnelHostages_Legendary, Gun::M1911S, true},
        {M::k_CompoundNight_StealthHostage, Gun::M1911S, true},
        {M::k_PathwayRescue_Hostage, Gun::M1911S, true},
        {M::k_JungleNightStealth_Legendary, Gun::M1911S, false},
        {M::k_TunnelHostages_Legendary, Gun::M1911, false},
    };
    BuildWith({});
    Ready();
    auto weapon = InHand();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mission)));
        // Mission and weapon are changed in the game state after the build, while the same weapon
        // object fires throughout. The doubling therefore has to be decided from the game state at
        // the moment of the hit.
        GameState::GetInstance().currentMission = c.mission;
        GameState::GetInstance().currentWeapon  = c.inHand;
        auto target                             = Box("Target", 13, 2);
        auto body                               = target->AddComponent<CharacterDamage>();
        body->hitPoints                         = 1000;
        weapon->damage                          = 10;
        // An aim at the full range leaves no distance bonus, so the loss is exactly 10 or 20.
        weapon->aimDistance                     = weapon->range;
        weapon->HitObject(HitOn(target), Forward());
        EXPECT_FLOAT_EQ(1000 - body->hitPoints, c.doubled ? 20 : 10);
        Destroy(target);
    }
}

// Runs each case twice, first with the shotgun and then with the knife, against a freshly built
// target each time. A case that the knife must leave alone has to show an untouched receiver and
// an unchanged count.
TEST_F(WeaponHitTest, EachLayerHandsTheHitToItsReceiverAndCountsAtMostOnce) {
    struct Case {
        const char* name;
        bool        counted;
        bool        meleeToo;  // a knife hit reaches it as well
        // Builds the hit object; the check says whether the receiver took the hit.
        std::function<Ref<GameObject>(const WeaponHitTest&)> build;
        // Compared for equality with the expected answer, so it must return false when the knife
        // should not reach the receiver. A check that always returns true therefore fits only a
        // case with meleeToo set.
        std::function<bool(const Ref<GameObject>&)>          reached;
    };
    // The tagged collider is a child and the receiver sits on its parent, so the hit has to be
    // passed up one level.
    const auto onParent = [](const char* tag, auto add) {
        return [tag, add](const WeaponHitTest& t) {
            auto parent = GameObject::Create("Parent");
            auto box    = t.Box("Collider", 10);
            box->tag    = tag;
            // Keeping the world position matters: the parent is created elsewhere, and the box
            // must stay ahead of the camera.
            box->transform()->SetParent(parent->transform(), true);
            add(parent);
            return box;
        };
    };
    const auto parentOf = [](const Ref<GameObject>& box) {
        return box->transform()->parent()->gameObject();
    };
    // The hit part is always a child on layer 13; onRoot chooses whether the receiver goes on the
    // root or on the part itself.
    const auto soldierPart = [](bool onRoot, auto add) {
        return [onRoot, add](const WeaponHitTest& t) {
            auto root = GameObject::Create("Root");
            auto box  = t.Box("Part", 13);
            box->transform()->SetParent(root->transform(), true);
            add(onRoot ? root : box);
            return box;
        };
    };
    const Case cases[] = {
        {"9: a falling prop", false, true,
         [](const WeaponHitTest& t) {
             auto box        = t.Box("Prop", 9);
             auto rb         = box->AddComponent<Rigidbody>();
             // With gravity off and the body kinematic, the prop cannot drop during the step
             // before the hit. Gravity switched on afterwards is the sign that the hit arrived.
             rb->useGravity  = false;
             rb->isKinematic = true;
             box->AddComponent<AppleFall>();
             return box;
         },
         [](const Ref<GameObject>& box) { return box->GetComponent<Rigidbody>()->useGravity; }},
        {"10: C4 explodes its bomb", false, false,
         onParent(
             "C4",
             [](const Ref<GameObject>& p) { p->AddComponent<BombScript>()->activated = true; }),
         [=](const Ref<GameObject>& box) {
             return !parentOf(box)->GetComponent<BombScript>()->activated;
         }},
        {"10: a mine explodes and counts", true, false,
         onParent("Mine", [](const Ref<GameObject>& p) { p->AddComponent<MineScript>(); }),
         [=](const Ref<GameObject>& box) {
             // The flag is not set by the builder; the knife's run, which expects this check to
             // fail, also proves that the mine is still active when left alone.
             return !parentOf(box)->GetComponent<MineScript>()->activated;
         }},
        {"10: a destructible target is destroyed", false, false,
         onParent("destructible",
                  [](const Ref<GameObject>& p) { p->AddComponent<DestructableObject>(); }),
         [=](const Ref<GameObject>& box) {
             return parentOf(box)->GetComponent<DestructableObject>()->destructed;
         }},
        {"12: a car takes the plain damage", false, true,
         [](const WeaponHitTest& t) {
             auto box = t.Box("Car", 12);
             box->AddComponent<CarDamage>();
             return box;
         },
         [](const Ref<GameObject>& box) {
             return box->GetComponent<CarDamage>()->Health == 500 - 10;
         }},
        {"13: a soldier's body on its root", true, true,
         soldierPart(true, [](const Ref<GameObject>& o) { o->AddComponent<CharacterDamage>(); }),
         [](const Ref<GameObject>& box) {
             return box->transform()->root()->GetComponent<CharacterDamage>()->hitPoints < 100;
         }},
        {"13: a gunner under the root", true, true,
         soldierPart(true,
                     [](const Ref<GameObject>& o) {
                         // A sibling of the hit part and not its parent, so it is found by going
                         // up to the root and searching down through the children.
                         auto child = GameObject::Create("Gunner");
                         child->transform()->SetParent(o->transform(), false);
                         child->AddComponent<EnemyGunnerAI>();
                     }),
         [](const Ref<GameObject>& box) {
             return box->transform()->root()->GetComponentInChildren<EnemyGunnerAI>()->hitPoints <
                    100;
         }},
        {"13: the boss's body", true, true,
         soldierPart(true,
                     [](const Ref<GameObject>& o) {
                         auto child = GameObject::Create("Boss");
                         child->transform()->SetParent(o->transform(), false);
                         // The boss stays on only in its own mission.
                         auto&      game     = GameState::GetInstance();
                         // The mission has to be in place while the component is added, and is put
                         // back at once so that the hit itself and the later cases run in the
                         // mission that was built.
                         const auto before   = game.currentMission;
                         game.currentMission = GameState::AllMissions::k_CompoundNight_Boss;
                         child->AddComponent<BossAI>();
                         game.currentMission = before;
                         child->AddComponent<CharacterDamage>();
                     }),
         [](const Ref<GameObject>& box) {
             return box->transform()->root()->GetComponentInChildren<CharacterDamage>()->hitPoints <
                    100;
         }},
        {"13: a sniper on the hit part", true, true,
         soldierPart(false, [](const Ref<GameObject>& o) { o->AddComponent<EnemySniperAI>(); }),
         [](const Ref<GameObject>& box) {
             // Here the receiver is looked up on the hit part, in contrast to the bodies above,
             // which hang on the root or below it.
             return box->GetComponent<EnemySniperAI>()->hitPoints < 100;
         }},
        {"13: no receiver counts nothing", false, true, soldierPart(true, [](auto&&) {}),
         [](const Ref<GameObject>&) { return true; }},
        {"19: a barrel counts", true, false,
         [](const WeaponHitTest& t) {
             auto box = t.Box("Barrel", 19);
             box->AddComponent<BreakableObject>();
             return box;
         },
         [](const Ref<GameObject>& box) {
             return box->GetComponent<BreakableObject>()->hitPoints == 150 - 10;
         }},
        {"19: an explosive prop", false, false,
         [](const WeaponHitTest& t) {
             auto box = t.Box("Explosive", 19);
             box->AddComponent<ExplosiveObject>();
             return box;
         },
         [](const Ref<GameObject>& box) {
             return box->GetComponent<ExplosiveObject>()->hitPoints == 100 - 10;
         }},
        {"19: a proximity mine", false, false,
         [](const WeaponHitTest& t) {
             auto box = t.Box("Mine", 19);
             box->AddComponent<MineExplosion>();
             return box;
         },
         [](const Ref<GameObject>& box) { return box->GetComponent<MineExplosion>()->detonated; }},
        {"26: a head doubles on its body", true, true,
         [](const WeaponHitTest& t) {
             auto root                                        = GameObject::Create("Soldier");
             root->AddComponent<CharacterDamage>()->hitPoints = 1000;
             auto box                                         = t.Box("Head", 26);
             box->transform()->SetParent(root->transform(), true);
             box->AddComponent<CharacterDamageHead>()->root = root;
             return box;
         },
         [](const Ref<GameObject>& box) {
             // The head's box has no hit points of its own in this check: 10 damage arrives on the
             // body as 20. The direction stays zero, unlike a body hit, which stores the shot's
             // direction.
             auto body = box->transform()->root()->GetComponent<CharacterDamage>();
             return body->hitPoints == 1000 - 20 && body->attackDir2 == Vec3::zero;
         }},
        {"26: a hostage, shot by the player", false, true,
         [](const WeaponHitTest& t) {
             auto box                                      = t.Box("Hostage", 26);
             box->AddComponent<HostageScript>()->hitPoints = 0;
             return box;
         },
         [](const Ref<GameObject>& box) {
             return box->GetComponent<HostageScript>()->friendlyFire;
         }},
        {"29: a training target counts", true, true,
         [](const WeaponHitTest& t) {
             // Nothing on the target is checked; the counted hit alone shows that it was received.
             auto box = t.Box("PopUp", 29);
             box->AddComponent<TargetDamage>();
             return box;
         },
         [](const Ref<GameObject>&) { return true; }},
    };
    BuildWith({}, {.primary = Gun::Shotgun});
    Ready();
    ASSERT_EQ(Current(), Gun::Shotgun);
    for (const bool melee : {false, true}) {
        // The knife is taken from its slot without being drawn. HitObject is called directly, so
        // the shotgun may stay in hand and still supply the camera.
        auto weapon = melee ? Slot(Gun::Knife) : InHand();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (melee ? ", by the knife" : ""));
            weapon->damage = 10;
            auto target    = c.build(*this);
            // Gives the new components a frame to start up before they are hit.
            Engine::Step();
            // Set after the step, because a frame may refresh the aim from the crosshair.
            weapon->aimDistance = weapon->range;  // no bonus
            const int before    = Counted();
            // Arms the count for one shot. It is not set again before the second HitObject, which
            // is how two hits come to stand for two pellets of the same shot.
            weapon->onceHit     = true;
            // Built before the first hit and used for both, since that hit may break up the target
            // it describes.
            const auto hit      = HitOn(target);
            weapon->HitObject(hit, Forward());
            EXPECT_EQ(c.reached(target), !melee || c.meleeToo);
            // The conditional binds more loosely than &&, so this reads as 1 when the case counts
            // and the weapon reaches the receiver, otherwise 0.
            EXPECT_EQ(Counted() - before, c.counted && (!melee || c.meleeToo) ? 1 : 0);
            weapon->HitObject(hit, Forward());
            EXPECT_LE(Counted() - before, 1) << "once per shot";
            // Goes through the root so that parents made by the builders vanish too. The step
            // after it lets the removal take effect before the next target is built.
            Destroy(target->transform()->root()->gameObject());
            Engine::Step();
        }
    }
}

// Separates the numbers of one shot: eight pellets are eight flesh hits but one shot fired, one
// counted hit, one round and one impact sound. The knife's four casts likewise count once, yet
// each deals its full damage.
TEST_F(WeaponHitTest, AShotgunShotCountsOneShotAndOneHitAndTheKnifeHitsFourTimes) {
    struct Case {
        const char* name;
        Mission     mission;
        Gun         primary;
        Gun         inHand;
        float       distance;  // m to the soldier
        int         hits;      // flesh hits of the shot
        int         blows;     // the knife's damage dealt, in blows
        const char* fleshSound;
    };
    const Case cases[] = {
        {"eight pellets", Mission::k_JungleDay_Easy, Gun::Shotgun, Gun::Shotgun, 6, 8, 8,
         "Sounds/ImpactFlesh"},
        {"the knife's four casts", Mission::k_JungleNight_First, Gun::Mp5, Gun::Knife, 1.3f, 4, 4,
         "Sounds/KnifeImpactFlesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildWith({.mission = c.mission}, {.primary = c.primary});
        Ready();
        ASSERT_EQ(Current(), c.inHand);
        auto weapon      = InHand();
        // Full accuracy, so that the expected number of hits does not hang on the spread.
        weapon->accuracy = 100;
        Ref<CharacterDamage> body;
        if (weapon->Melee()) {  // a wide body: the side casts find it too
            auto box                               = Box("Body", 13, c.distance);
            box->GetComponent<BoxCollider>()->size = Vector3(2, 2, 0.4f);
            box->tag                               = "Flesh";
            body                                   = box->AddComponent<CharacterDamage>();
        } else {  // a soldier whose capsule (1.8 m from its feet) covers the crosshair's line
            // The feet are 1.2 m below the crosshair's line, so a level line passes through the
            // 1.8 m capsule with 0.6 m left above it.
            const Vector3 at = Camera() + Forward() * c.distance - Vector3(0, 1.2f, 0);
            auto soldier     = Instantiate(Prefabs::Load("Terrorist0"), at, Quat::Euler(0, 180, 0));
            // Without a patrol the soldier does not walk out of the line of fire.
            soldier->GetComponent<EnemyAI>()->doPatrol = false;
            body                                       = soldier->GetComponent<CharacterDamage>();
        }
        // Enough to outlast both shots, so that the second one still meets a living body and makes
        // its sound.
        body->hitPoints = 100000;
        Frames(3);
        // Taken after the settling frames, so the differences below cover the shot alone.
        const int   fired = stats->shotsFiredCurrentLevel;
        const int   hits  = stats->shotsHitEnemyCurrentLevel;
        const int   ammo  = weapon->bulletsLeft;
        const float hp    = body->hitPoints;
        auto        blood = player->WeaponEffectsComponent->fleshImpact;
        ASSERT_TRUE(blood);
        auto splatter = blood->GetComponentInChildren<ParticleSystem>();
        ASSERT_TRUE(splatter);
        // Stopped first, so that an effect already playing cannot pass for the one this shot must
        // start.
        splatter->Stop();
        const int sounds = AudioHistory::Count(c.fleshSound);
        Shoot();
        EXPECT_EQ(stats->shotsFiredCurrentLevel - fired, 1);
        EXPECT_EQ(stats->shotsHitEnemyCurrentLevel - hits, 1);
        EXPECT_EQ(weapon->hitCount, c.hits);
        EXPECT_EQ(AudioHistory::Count(c.fleshSound) - sounds, 1) << "flesh: the impact once";
        EXPECT_TRUE(splatter->isPlaying()) << "flesh: the impact effect emits";
        if (weapon->Melee()) {
            EXPECT_FLOAT_EQ(hp - body->hitPoints, c.blows * static_cast<float>(weapon->damage));
        }
        EXPECT_EQ(ammo - weapon->bulletsLeft, weapon->Melee() ? 0 : 1);
        // A second shot shows that the limit of one sound applies per shot: the total since the
        // snapshot goes to 2, where a limit that was never reset would leave it at 1.
        Shoot();
        EXPECT_EQ(AudioHistory::Count(c.fleshSound) - sounds, 2) << "the next shot's impact";
    }
}

// Both surfaces are on layer 18 at 4 m, in front of a barrel at 8 m, and differ only in their tag.
// The tag and not the layer decides whether the shot goes on.
TEST_F(WeaponHitTest, AShotThroughWaterGoesOnToWhatLiesBelow) {
    for (const bool water : {true, false}) {
        SCOPED_TRACE(water ? "a water surface" : "a plain surface on the water layer");
        Restart();
        BuildWith({});
        Ready();
        auto weapon                                = InHand();
        weapon->accuracy                           = 100;
        auto surface                               = Box("Surface", 18, 4);
        surface->GetComponent<BoxCollider>()->size = Vector3(3, 3, 0.1f);
        if (water) surface->tag = "Water";
        auto barrel = Box("Barrel", 19, 8)->AddComponent<BreakableObject>();
        Frames(2);  // the crosshair finds the surface
        Shoot();
        // Below water the barrel loses exactly the weapon's damage; behind the plain surface it
        // keeps all 150.
        EXPECT_FLOAT_EQ(barrel->hitPoints, water ? 150 - weapon->damage : 150);
    }
}

// deathRange 15 and a stop distance of 5: a miss alerts within 15 / 1.75 = 8.57 m; a stealth
// soldier with a stop distance of 20 also within 11.43 m.
TEST_F(WeaponHitTest, SoldiersNearAMissLookAroundButNotNearAHitOnFlesh) {
    struct Case {
        const char* name;
        float       distance;
        bool        stealth, attacking, flesh;
        bool        looks;
    };
    // 8 m and 9 m lie either side of 8.57 m. At 10 m only the stealth reach of 11.43 m can raise
    // the alarm. The last two are well inside both limits, so it is the attack state or the flesh
    // tag that keeps them from looking around.
    const Case cases[] = {
        {"8 m off", 8, false, false, false, true},
        {"9 m off", 9, false, false, false, false},
        {"a stealth soldier 10 m off", 10, true, false, false, true},
        {"an attacking soldier 2 m off", 2, false, true, false, false},
        {"2 m off a hit on flesh", 2, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        BuildWith({});
        Ready();
        auto wall = Box("Wall", 0, 30);
        if (c.flesh) wall->tag = "Flesh";
        const RaycastHit hit       = HitOn(wall);
        // Measured sideways from the hit point, which is 29.5 m from the camera, and not from the
        // player. Even the nearest soldier, 2 m off, stands clear of the 1 m wall box.
        const Vector3    at        = hit.point + Vector3(c.distance, 0, 0);
        auto             soldier   = Instantiate(Prefabs::Load("Terrorist1"), at, Quat::identity());
        auto             brain     = soldier->GetComponent<EnemyAI>();
        brain->doPatrol            = false;
        brain->isStealthMode       = c.stealth;
        brain->dontComeCloserRange = c.stealth ? 20 : 5;
        brain->attackRange         = 1;  // sees nothing of the player
        Frames(2);
        // The order matters: the frames let the soldier start up, then its coroutines are stopped,
        // and only then is the state set, so that no routine of its own overwrites it before the
        // hit.
        brain->StopAllCoroutines();
        brain->enemyState = c.attacking ? EnemyAI::EnemyState::Attack : EnemyAI::EnemyState::Idle;
        InHand()->HitObject(hit, Forward());
        // Leaves time for the reaction, which need not come in the same frame as the hit.
        RunGameTime(0.4f);
        EXPECT_EQ(brain->enemyState == EnemyAI::EnemyState::LookAround, c.looks);
    }
}

TEST_F(WeaponHitTest, HitsOnTheManagersCanvasAreIgnored) {
    BuildWith({});
    Ready();
    // The name of the root is what marks the hit as one to ignore. In the tests above, a layer 13
    // box with the same component and no parent loses hit points and is not exempt.
    auto canvasRoot = GameObject::Create("CanvasAllPrefabs&ManagersGAME");
    auto box        = Box("Panel", 13, 2);
    box->transform()->SetParent(canvasRoot->transform(), true);
    auto body = box->AddComponent<CharacterDamage>();
    InHand()->HitObject(HitOn(box), Forward());
    EXPECT_FLOAT_EQ(body->hitPoints, 100);
    // Compared with 0 directly, as nothing else is hit in this test after the build.
    EXPECT_EQ(stats->shotsHitEnemyCurrentLevel, 0);
}

}  // namespace
