// Grenades and explosions: what a blast does to each receiver by kind and distance, its pushes,
// its length, the explode calls, the enemy's throw and the incoming-grenade indicator. Frames of
// 0.02 s: one physics step each.

#include <cmath>

#include "enemies/BossAI.h"
#include "enemies/CarDamage.h"
#include "enemies/CharacterDamage.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyGunnerAI.h"
#include "enemies/EnemySniperAI.h"
#include "enemies/NPCAttack.h"
#include "engine/audio/AudioHistory.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "hud/CanvasGrenadeEffects.h"
#include "hud/DirectionRing.h"
#include "mission/BreakableObject.h"
#include "mission/DestructableObject.h"
#include "mission/Hit.h"
#include "mission/HostageScript.h"
#include "mission/TargetDamage.h"
#include "mission/WeaponRepository.h"
#include "player/GrenadeScript.h"
#include "player/GrenadeThrow.h"
#include "tests/player/PlayerFixture.h"

namespace {

// Sets off charges beside receivers and reads health, velocities and objects after a counted
// number of physics steps. The fixture's helpers build an already lit charge and the bodies it can
// find; a test places the receivers first, then the charge, then steps once and checks. A blast
// keeps working for about three seconds, so tables that reuse one spot run past its end and clear
// up before the next row. Most blasts happen far from the player, and the later tests cover the
// explode calls, the enemy's throw and the indicator.
enum class Kind { PlayerGrenade, EnemyGrenade, Bomber, C4, Landmine, Car, Bazooka };

// The layer Spine puts its bones on unless a test asks for another. Soldiers on it are hit, while
// the same soldier on layer 10 is not.
constexpr int kCharacterLayer = 13;

class GrenadeTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Engine::SetFrameTime(0.02f);
        Build();
        Settle();
        player->isArmor          = 0;
        // The base of the losses expected from the player: a hand grenade at 10 m costs 200 / 10 =
        // 20, a rocket 200 / 2 = 100. Changing it changes that table.
        player->maximumHitPoints = 200;
        player->hitPoints        = 5000;  // alive through every case
        away                     = PlayerAt() + Vector3(0, 0, 60);
    }
    Vector3 PlayerAt() const { return playerObj->transform()->position(); }

    // A charge of that kind at `at`, lit to go off at the next physics step.
    static Ref<GrenadeScript> Charge(Vector3 at, Kind kind, float multiplier = 1) {
        auto obj = GameObject::Create("Charge");
        obj->transform()->SetPosition(at);
        auto g              = obj->AddComponent<GrenadeScript>();
        // A player's grenade sets none of these six flags; it is the kind that remains when all
        // are false.
        g->isEnemyGrenade   = kind == Kind::EnemyGrenade;
        g->isSuicideBomber  = kind == Kind::Bomber;
        g->isC4             = kind == Kind::C4;
        g->isLandmine       = kind == Kind::Landmine;
        g->isCar            = kind == Kind::Car;
        g->isBazooka        = kind == Kind::Bazooka;
        g->damageMultiplier = multiplier;
        // The fuse is shorter than one 0.02 s step, so it runs out in the very next one. A test
        // that needs an unlit charge must clear isTrigger before it steps.
        g->isTrigger        = true;
        g->explodeTimer     = 0.001f;
        return g;
    }
    // A ragdoll body: a root and its spine bone with a sphere and a rigid body.
    static Ref<Rigidbody> Spine(const std::string& root, const char* bone, Vector3 at,
                                bool kinematic = true) {
        auto top = GameObject::Create(root);
        top->transform()->SetPosition(at);
        auto spine = GameObject::Create(bone);
        // With false the bone keeps its local position of zero and so lands on the root. Keeping
        // the world position instead would leave it at the origin, far from the blast.
        spine->transform()->SetParent(top->transform(), false);
        spine->layer                                  = kCharacterLayer;
        spine->AddComponent<SphereCollider>()->radius = 0.25f;
        auto body                                     = spine->AddComponent<Rigidbody>();
        body->useGravity                              = false;
        // A kinematic body ignores forces, so by default the distance to the charge stays the same
        // from step to step. Tests about pushes pass false.
        body->isKinematic                             = kinematic;
        return body;
    }
    // The collider sits on the bone but the health on the root, so the blast has to climb from
    // what it found to the root. The layer is set after Spine has run, because Spine writes its
    // own.
    static Ref<CharacterDamage> Soldier(Vector3 at, float hitPoints, int layer = kCharacterLayer) {
        auto spine                 = Spine("Soldier", "Bip01_Spine2", at);
        spine->gameObject()->layer = layer;
        auto health = spine->transform()->root()->gameObject()->AddComponent<CharacterDamage>();
        health->hitPoints = hitPoints;
        return health;
    }
    static Ref<GameObject> Box(const char* name, Vector3 at, int layer = 0) {
        auto obj = GameObject::Create(name);
        obj->transform()->SetPosition(at);
        obj->layer                             = layer;
        obj->AddComponent<BoxCollider>()->size = Vector3(0.5f, 0.5f, 0.5f);
        return obj;
    }

    Vector3 away;  // 60 m in front of the player: out of every blast below
};

TEST_F(GrenadeTest, ASoldierTakesTheKindsDamageEveryStep) {
    struct Case {
        const char* name;
        Kind        kind;
        float       multiplier, distance, hitPoints;
        float       afterOne, afterTwo;  // health after the first and second physics step
    };
    // Enemy grenades and bombers take a share of the health left, multiplier / distance, with the
    // distance at least 1 m and the result never below zero. At 8 m with multiplier 1 that is 100
    // - 100 / 8 = 87.5, then 87.5 - 87.5 / 8 = 76.5625. At 4 m with multiplier 5 the share is 5 /
    // 4, more than everything. The other kinds that hurt a soldier take a fixed amount, the same
    // in both steps.
    const Case cases[] = {
        {"the player's grenade: 1000", Kind::PlayerGrenade, 1, 6, 1e6f, 1e6f - 1000, 1e6f - 2000},
        {"a bazooka rocket: 1000", Kind::Bazooka, 1, 6, 1e6f, 1e6f - 1000, 1e6f - 2000},
        {"C4: 4500", Kind::C4, 1, 6, 1e6f, 1e6f - 4500, 1e6f - 9000},
        {"a land mine: 150", Kind::Landmine, 1, 6, 1e6f, 1e6f - 150, 1e6f - 300},
        {"an enemy grenade at 4 m, x5: dead", Kind::EnemyGrenade, 5, 4, 100, 0, 0},
        {"an enemy grenade at 8 m, x1: an eighth each step", Kind::EnemyGrenade, 1, 8, 100, 87.5f,
         87.5f * 7 / 8},
        {"a bomber at 2 m, x2: dead", Kind::Bomber, 2, 2, 100, 0, 0},
        {"within 1 m counts as 1 m", Kind::EnemyGrenade, 0.5f, 0.3f, 100, 50, 25},
        {"a car: nothing", Kind::Car, 1, 6, 100, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto soldier = Soldier(away + Vector3(c.distance, 0, 0), c.hitPoints);
        auto charge  = Charge(away, c.kind, c.multiplier);
        Engine::Step();
        EXPECT_TRUE(charge->broken);
        EXPECT_NEAR(soldier->hitPoints, c.afterOne, 1e-2f);
        Engine::Step();
        EXPECT_NEAR(soldier->hitPoints, c.afterTwo, 1e-2f);
        // The next soldier stands near the same spot, so the old blast has to be over before it is
        // made, or two charges would hurt it.
        RunFor(3.2f);
        Destroy(soldier->gameObject());
        // A car's object outlives its blast, while the other charges have removed themselves by
        // now and their reference reads as empty.
        if (charge) Destroy(charge->gameObject());
        Engine::Step();
    }
}

// The player is hurt once per blast, whatever its kind; a rocket takes half the maximum.
TEST_F(GrenadeTest, ThePlayerIsHurtOncePerBlastByDistance) {
    struct Case {
        const char* name;
        Kind        kind;
        float       distance, loss;
    };
    // With a maximum of 200 the loss is 200 / distance: 50 at 4 m, 20 at 10 m, and the full 200 at
    // 0.4 m because less than 1 m counts as 1 m. The rocket's 100 does not come from the distance.
    const Case cases[] = {
        {"standing on a hand grenade", Kind::PlayerGrenade, 0.4f, 200},
        {"a hand grenade 10 m away", Kind::PlayerGrenade, 10, 20},
        {"an enemy grenade 4 m away", Kind::EnemyGrenade, 4, 50},
        {"a bazooka rocket 10 m away", Kind::Bazooka, 10, 100},
        {"C4 out of reach", Kind::C4, 16, 0},
        {"a car beside the player", Kind::Car, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Health is not refilled between rows, so the loss is taken from the value at the start of
        // the row. All rows together cost 370 of the 5000.
        const float before = player->hitPoints;
        Charge(PlayerAt() + Vector3(c.distance, 0, 0), c.kind);
        Engine::Step();
        EXPECT_NEAR(before - player->hitPoints, c.loss, 1e-3f) << "at once";
        // The blast is still going during this time. Damage repeated per step, as soldiers take
        // it, would show here as many times the expected loss.
        RunFor(3.2f);
        EXPECT_NEAR(before - player->hitPoints, c.loss, 1e-3f) << "and never again";
    }
}

// Layer 10 (the hit parts of bombs and mines) is never found; the same receivers elsewhere are.
TEST_F(GrenadeTest, LayerTenIsNeverFound) {
    // All three receivers stand 3 m from the charge, well within its reach, so only the layer can
    // spare one.
    auto hidden  = Soldier(away + Vector3(3, 0, 0), 1e6f, 10);
    auto barrel1 = Box("Barrel", away + Vector3(0, 0, 3), 10)->AddComponent<BreakableObject>();
    auto barrel2 = Box("Barrel", away + Vector3(0, 0, -3), 19)->AddComponent<BreakableObject>();
    Charge(away, Kind::PlayerGrenade);
    Engine::Step();
    EXPECT_FLOAT_EQ(hidden->hitPoints, 1e6f);
    EXPECT_FLOAT_EQ(barrel1->hitPoints, 150);
    // Health is not clamped at zero for a barrel: after one step it stands at -850.
    EXPECT_FLOAT_EQ(barrel2->hitPoints, 150 - 1000) << "a barrel takes 1000 each step";
}

TEST_F(GrenadeTest, EachReceiverByItsRule) {
    const Vector3 o = away;
    // Props: a loose one breaks, one below a shipment takes the shipment.
    auto loose    = Box("Crate", o + Vector3(2, 0, 0))->AddComponent<Hit>();
    // The shipment has no collider of its own, so the blast can reach it only through the box
    // parented below it.
    auto shipment = GameObject::Create("Shipment")->AddComponent<WeaponRepository>();
    auto packed   = Box("Box", o + Vector3(-2, 0, 0))->AddComponent<Hit>();
    // Parenting without the extra argument keeps the world position, so the box stays 2 m from the
    // charge although the shipment is elsewhere.
    packed->transform()->SetParent(shipment->transform());
    auto car = Box("Car", o + Vector3(0, 0, 2))->AddComponent<CarDamage>();
    // A destruction target: its part is hit, the bodies below the part's parent are pushed.
    auto target = GameObject::Create("Target")->AddComponent<DestructableObject>();
    target->transform()->SetPosition(o + Vector3(0, 0, -4));
    // Only this child carries a collider for the target, so the hit has to be passed up to the
    // parent. The debris hangs below the same parent and is found from there for the push.
    Box("Part", o + Vector3(0, 0, -4))->transform()->SetParent(target->transform());
    auto debris = Box("Debris", o + Vector3(0, 2, -4));
    debris->transform()->SetParent(target->transform());
    auto debrisBody        = debris->AddComponent<Rigidbody>();
    // Without gravity, an upward velocity after the step can only come from the blast.
    debrisBody->useGravity = false;
    // Gunner, sniper and boss keep their health elsewhere than the root.
    auto gunnerSpine = Spine("EnemyGunner (3)", "Bip001 Spine2", o + Vector3(4, 0, 0));
    // The health sits on a child of the root, beside the bone and not above it. A search for a
    // component on the root alone would miss it, and the same goes for the sniper and the boss
    // below.
    auto gunner      = GameObject::Create("Brain")->AddComponent<EnemyGunnerAI>();
    gunner->transform()->SetParent(gunnerSpine->transform()->root());
    gunner->hitPoints = 5000;
    auto sniperSpine  = Spine("EnemySniper", "Bip01_Spine2", o + Vector3(-4, 0, 0));
    auto sniper       = GameObject::Create("Brain")->AddComponent<EnemySniperAI>();
    sniper->transform()->SetParent(sniperSpine->transform()->root());
    sniper->hitPoints = 5000;
    auto bossSpine    = Spine("EnemyBossPrefab", "Bip01_Spine2", o + Vector3(0, 0, 5));
    auto boss         = GameObject::Create("Boss");
    boss->transform()->SetParent(bossSpine->transform()->root());
    {  // the boss stays on only in its own mission
        // The mission is changed only while BossAI is being added and then put back, so the blast
        // itself runs in the mission the fixture had chosen.
        auto&      game     = GameState::GetInstance();
        const auto mission  = game.currentMission;
        game.currentMission = GameState::AllMissions::k_CompoundNight_Boss;
        boss->AddComponent<BossAI>();
        game.currentMission = mission;
    }
    // The boss's hit points are in a CharacterDamage next to BossAI, not in BossAI itself, unlike
    // the gunner's and the sniper's.
    auto bossHealth       = boss->AddComponent<CharacterDamage>();
    bossHealth->hitPoints = 5000;

    Charge(o, Kind::PlayerGrenade);
    Engine::Step();
    // These flags must be read after the first step, while the objects still exist. One step later
    // the loose crate's reference is already empty.
    EXPECT_TRUE(loose->destroyed);
    EXPECT_TRUE(shipment->destroyed);
    EXPECT_TRUE(packed->destroyed) << "broken by its shipment";
    EXPECT_FLOAT_EQ(car->Health, 500 - 300);
    EXPECT_TRUE(target->destructed);
    EXPECT_GT(debrisBody->velocity().y, 0) << "the target's bodies are pushed";
    EXPECT_FLOAT_EQ(gunner->hitPoints, 4000);
    EXPECT_FLOAT_EQ(sniper->hitPoints, 4000);
    EXPECT_FLOAT_EQ(bossHealth->hitPoints, 4000);
    Engine::Step();
    EXPECT_FALSE(loose) << "the prop's object is gone";
    // The car's health also runs below zero: 500, 200, then -100.
    EXPECT_FLOAT_EQ(car->Health, 500 - 600) << "every step of the blast";
    EXPECT_FLOAT_EQ(gunner->hitPoints, 3000);
}

// One blast that reaches any hostage kills every active hostage below the hostage manager.
TEST_F(GrenadeTest, OneHostageReachedKillsEveryActiveHostage) {
    auto       manager = GameObject::Create("HostageManager");
    const auto hostage = [&](Vector3 at, bool active) {
        auto h = GameObject::Create("Hostage");
        h->transform()->SetParent(manager->transform());
        h->transform()->SetPosition(at);
        // The script is added while the object is still active; only then is the resting hostage
        // switched off.
        auto script = h->AddComponent<HostageScript>();
        h->SetActive(active);
        return script;
    };
    auto nearby  = hostage(away, true);
    auto farOff  = hostage(away + Vector3(0, 0, 100), true);
    // It rests at the same place as the one that is reached, so being inactive is what spares it,
    // not distance.
    auto resting = hostage(away, false);
    // Only the nearby hostage gets a collider and a body. The far one, 100 m off, has nothing the
    // blast could find, so its death must come through the manager.
    auto spine   = GameObject::Create("Bip001 Spine2");
    spine->transform()->SetParent(nearby->transform(), false);
    spine->AddComponent<SphereCollider>()->radius = 0.25f;
    auto body                                     = spine->AddComponent<Rigidbody>();
    body->useGravity                              = false;
    // The charge lies on the positive x side of the hostage, which is why the push is expected
    // towards negative x.
    Charge(away + Vector3(3, 0, 0), Kind::EnemyGrenade);
    Engine::Step();
    EXPECT_TRUE(nearby->dead);
    EXPECT_TRUE(farOff->dead) << "out of reach, but active";
    EXPECT_FALSE(resting->dead);
    EXPECT_LT(body->velocity().x, 0) << "pushed away from the blast";
}

// A pop-up target ends the blast's work: the colliders found are dropped.
TEST_F(GrenadeTest, APopUpTargetDropsTheRestOfTheBlast) {
    // Both receivers are 2 m from the charge, and the order in which their colliders are handled
    // is not fixed. The soldier may be hit once before the target is met or not at all, hence a
    // lower bound instead of an exact value.
    auto soldier = Soldier(away + Vector3(2, 0, 0), 1e6f);
    Box("PopUp", away + Vector3(-2, 0, 0), 29)->AddComponent<TargetDamage>();
    Charge(away, Kind::PlayerGrenade);
    // One second is 50 steps. If the colliders were kept, the soldier would lose about 50000
    // instead of at most 1000.
    RunFor(1);
    EXPECT_GE(soldier->hitPoints, 1e6f - 1000) << "hit at most in the step that found the target";
}

// Soldier spines are pushed away and up, a sniper's twice as hard; other bodies are left.
TEST_F(GrenadeTest, TheBlastPushesRagdollSpines) {
    // The three bodies are alike in size, settings and distance, and none has a health component.
    // Only the names of root and bone differ, so these names decide who is pushed and how hard.
    // The bodies must not be kinematic here, or no push would show.
    auto plain  = Spine("Corpse", "Bip01_Spine2", away + Vector3(5, 0, 0), false);
    auto sniper = Spine("EnemySniper 2", "Bip01_Spine2", away + Vector3(-5, 0, 0), false);
    auto crate  = Spine("Crate", "Crate", away + Vector3(0, 0, 5), false);
    Charge(away, Kind::PlayerGrenade);
    Engine::Step();
    const Vector3 v = plain->velocity();
    EXPECT_GT(v.x, 1);
    EXPECT_GT(v.y, 0) << "the upward modifier lifts it";
    // The sniper stands on the opposite side, so lengths are compared, not vectors. The margin is
    // 5 percent of the plain body's speed.
    EXPECT_NEAR(Vec3::Magnitude(sniper->velocity()), 2 * Vec3::Magnitude(v),
                0.05f * Vec3::Magnitude(v));
    EXPECT_LT(sniper->velocity().x, 0);
    EXPECT_FLOAT_EQ(Vec3::Magnitude(crate->velocity()), 0);
}

// The blast lasts forceTimer: then its effect goes and the charge with it, a car's object stays.
TEST_F(GrenadeTest, TheBlastEndsAfterThreeSeconds) {
    // An inactive template used for both rounds. The charge makes its own instance of it, and the
    // end of the blast removes that instance while the template stays for the second round.
    const auto effect = GameObject::Create("Flash");
    effect->SetActive(false);
    for (Kind kind : {Kind::PlayerGrenade, Kind::Car}) {
        SCOPED_TRACE(kind == Kind::Car ? "car" : "grenade");
        auto charge       = Charge(away, kind);
        charge->explosion = effect;
        Engine::Step();
        auto made = charge->explosionInstance;
        ASSERT_TRUE(made);
        // One step has already passed since the detonation, so this reads at about 2.92 s and the
        // next check at about 3.12 s, on either side of the three seconds.
        RunFor(2.9f);
        EXPECT_TRUE(made) << "still going at 2.9 s";
        RunFor(0.2f);
        EXPECT_FALSE(made);
        EXPECT_EQ(static_cast<bool>(charge), kind == Kind::Car);
        if (charge) Destroy(charge->gameObject());
    }
}

// A grenade that went off in the air and then lands is not lit again by the contact.
TEST_F(GrenadeTest, AContactAfterTheDetonationLightsNothing) {
    auto obj = GameObject::Create("Grenade");
    // The fuse of 0.05 s ends after a fall of about a centimetre, while the floor is roughly a
    // third of a second away under normal gravity. So the detonation comes first and the contact
    // second.
    obj->transform()->SetPosition(away + Vector3(0, 0.6f, 0));
    obj->AddComponent<SphereCollider>()->radius = 0.08f;
    obj->AddComponent<Rigidbody>();
    obj->AddComponent<AudioSource>();
    auto grenade            = obj->AddComponent<GrenadeScript>();
    grenade->explosionSound = "Sounds/Explosion";
    grenade->isTrigger      = true;
    grenade->explodeTimer   = 0.05f;
    // The history may already hold this sound, so the test compares with the count before the
    // drop.
    const int before        = AudioHistory::Count("Sounds/Explosion");
    // Long enough to land, yet shorter than the blast's three seconds: after those the charge's
    // object is gone and its position could no longer be read.
    RunFor(2);
    EXPECT_LT(obj->transform()->position().y, away.y + 0.3f) << "it fell to the floor";
    EXPECT_EQ(AudioHistory::Count("Sounds/Explosion"), before + 1);
    // The detonation cleared the flag, and the landing has not set it again.
    EXPECT_FALSE(grenade->isTrigger);
}

// The explode calls light the fuse to go off at the next physics step, each with its own steps.
TEST_F(GrenadeTest, TheExplodeCallsGoOffAtTheNextStep) {
    struct Case {
        const char* name;
        Kind        kind;
        void (GrenadeScript::*call)();
        bool hidesRenderers, canvasOff;
    };
    // The two flags describe the state right after the call, before a step has run. The detonation
    // that follows may hide more.
    const Case cases[] = {
        {"C4", Kind::C4, &GrenadeScript::ExplodeC4, true, true},
        {"land mine", Kind::Landmine, &GrenadeScript::ExplodeLandMine, true, false},
        {"car", Kind::Car, &GrenadeScript::ExplodeCar, false, true},
        {"bazooka", Kind::Bazooka, &GrenadeScript::ExplodeBazooka, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto charge       = Charge(away, c.kind);
        // Charge hands out a lit fuse. It is cleared here and a step is run below, so only the
        // explode call can set the charge off.
        charge->isTrigger = false;
        auto obj          = charge->gameObject();
        auto shell        = GameObject::Create("Shell");
        shell->transform()->SetParent(obj->transform());
        auto mesh         = shell->AddComponent<MeshRenderer>();
        auto body         = shell->AddComponent<Rigidbody>();
        // The body starts fixed and weightless, so the check after the call sees the car's call
        // change both settings and the other three leave them.
        body->isKinematic = true;
        body->useGravity  = false;
        auto canvas       = GameObject::Create("Marker")->AddComponent<Canvas>();
        canvas->transform()->SetParent(obj->transform());
        Engine::Step();
        (charge.get()->*c.call)();
        EXPECT_EQ(!mesh->enabled(), c.hidesRenderers);
        EXPECT_EQ(!canvas->enabled(), c.canvasOff);
        EXPECT_EQ(!body->isKinematic && body->useGravity, c.kind == Kind::Car);
        // The call only lights the fuse; the blast itself has to wait for the physics step.
        EXPECT_FALSE(charge->broken);
        Engine::Step();
        EXPECT_TRUE(charge->broken);
        // For C4 and the land mine the call had hidden the mesh already. For the car and the
        // rocket it is the detonation that does it.
        EXPECT_FALSE(mesh->enabled()) << "the mesh is hidden at the detonation (not for C4)";
        RunFor(3.2f);
        // The object was kept in a variable of its own before the blast; only the car still has
        // one to remove.
        if (charge) Destroy(obj);
    }
}

// A hit bomber stops, is switched off and dies once, and goes off at the next step.
TEST_F(GrenadeTest, ABomberExplodesOnceAndDies) {
    auto bomber = GameObject::Create("Bomber");
    bomber->transform()->SetPosition(away);
    auto brain              = bomber->AddComponent<EnemyAI>();
    auto rifle              = bomber->AddComponent<NPCAttack>();
    auto controller         = bomber->AddComponent<CharacterController>();
    auto body               = bomber->AddComponent<CharacterDamage>();
    auto charge             = bomber->AddComponent<GrenadeScript>();
    charge->isSuicideBomber = true;
    body->isSuicideBomber   = true;  // its body stays for the blast instead of being removed
    Engine::Step();
    // The kill counter is static and may not start at zero, so only its rise is compared.
    const int kills = GUIManagerInGame::KilledAnimals;
    charge->ExplodeBomber();
    // The second call stands for another hit before the fuse has run out; it must not count a
    // second kill.
    charge->ExplodeBomber();
    EXPECT_EQ(GUIManagerInGame::KilledAnimals, kills + 1);
    EXPECT_FALSE(brain->enabled());
    EXPECT_FALSE(rifle->enabled());
    EXPECT_FALSE(controller->enabled());
    Engine::Step();
    EXPECT_TRUE(charge->broken);

    // The counterpart: on a charge that is not a bomber's, the same call must leave the fuse
    // unlit.
    auto grenade       = Charge(away, Kind::PlayerGrenade);
    grenade->isTrigger = false;
    Engine::Step();
    grenade->ExplodeBomber();
    EXPECT_FALSE(grenade->isTrigger) << "only a bomber's charge";
}

// The enemy throws only beyond 5 m, harder the farther and the higher the target; it always logs.
TEST_F(GrenadeTest, AnEnemyThrowsBeyondFiveMetres) {
    auto enemy = GameObject::Create("Thrower");
    auto hand  = GameObject::Create("Hand");
    hand->transform()->SetParent(enemy->transform());
    hand->transform()->SetPosition(away + Vector3(0, 1, 0));
    auto thrower              = enemy->AddComponent<GrenadeThrow>();
    thrower->GrenadeObject    = Prefabs::Load("EnemyGrenade");
    thrower->shootPointObject = hand;
    auto target               = GameObject::Create("Target");
    struct Case {
        const char* name;
        Vector3     offset;  // of the target from the hand
        bool        thrown;
        float       force;
    };
    // The force is the distance times 40 plus the target's height above the hand. Level at 12 m
    // that is 12 * 40 = 480. With 2 m down and 9.79796 m ahead the distance is the root of 4 + 96,
    // so 10, and the force 10 * 38 = 380. Exactly 5 m still gives no throw.
    const Case cases[] = {
        {"5 m: none", {0, 0, 5}, false, 0},
        {"3 m: none", {0, 0, 3}, false, 0},
        {"12 m level", {0, 0, 12}, true, 12 * 40},
        {"10 m away, 2 m below", {0, -2, 9.79796f}, true, 10 * 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->transform()->SetPosition(hand->transform()->position() + c.offset);
        LogCapture log;
        const auto before = FindObjectsOfType<GrenadeScript>().size();
        // The 7 and the 3 must arrive unchanged as the grenade's radius and damage multiplier.
        thrower->ThrowGrenade(target->transform(), 7, 3);
        // Checked before the rows without a throw are left, because the message is logged for them
        // too.
        EXPECT_TRUE(log.Contains("***Throwing Grenade***"));
        const auto after = FindObjectsOfType<GrenadeScript>();
        ASSERT_EQ(after.size(), before + (c.thrown ? 1 : 0));
        if (!c.thrown) continue;
        auto g = after.back();
        EXPECT_TRUE(g->isEnemyGrenade);
        EXPECT_TRUE(g->grenade);
        // In a thrown grenade this field holds the shoot point object of the thrower, not the
        // player.
        EXPECT_EQ(g->player, hand);
        EXPECT_FLOAT_EQ(g->radius, 7);
        EXPECT_FLOAT_EQ(g->damageMultiplier, 3);
        EXPECT_FLOAT_EQ(g->explodeTimer, 4);
        EXPECT_NEAR(g->force, c.force, 1e-2f);
        Destroy(g->gameObject());
        Engine::Step();
    }
}

// A live hand grenade within twice its radius lights the indicator of its side; other kinds,
// grenades farther off and the training range light nothing.
TEST_F(GrenadeTest, ALiveHandGrenadeNearbyLightsTheIndicator) {
    auto ring = CanvasGrenadeEffects::instance;
    ASSERT_TRUE(ring);
    // With no markers the loop at the end would compare nothing and the test would pass without
    // proof.
    ASSERT_FALSE(ring->fireIndicators.empty());
    // Offsets are built from the player's own axes, so the angles hold whichever way the player
    // faces.
    const auto forward = playerObj->transform()->forward();
    const auto right   = playerObj->transform()->right();
    struct Case {
        const char* name;
        Kind        kind;
        Vector3     offset;
        Mission     mission;
        float       angle;  // lit sector's angle, or NaN for none
    };
    const float none    = std::nanf("");
    // Charge leaves the radius at its default, and 29 m and 31 m lie on either side of twice that.
    // The last two rows repeat the offset that lights a marker in the first, so only the kind or
    // the mission can keep them dark.
    const Case  cases[] = {
         {"right", Kind::PlayerGrenade, right * 5.f, Mission::k_JungleDay_Easy, 90},
         {"left, an enemy's", Kind::EnemyGrenade, right * -5.f, Mission::k_JungleDay_Easy, -90},
         {"ahead, 29 m", Kind::PlayerGrenade, forward * 29.f, Mission::k_JungleDay_Easy, 0},
         {"31 m", Kind::PlayerGrenade, forward * 31.f, Mission::k_JungleDay_Easy, none},
         {"C4", Kind::C4, right * 5.f, Mission::k_JungleDay_Easy, none},
         {"training range", Kind::PlayerGrenade, right * 5.f, Mission::k_Tutorial, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState::GetInstance().currentMission = c.mission;
        auto g                                  = Charge(PlayerAt() + c.offset, c.kind);
        // An unlit charge stays live without exploding, so the indicator is tested apart from any
        // blast.
        g->isTrigger                            = false;
        Frames(2);
        // The sector comes from the ring's own gap and marker count, so the table does not depend
        // on how many markers there are. The -1 matches no index and means that all must be off.
        const int lit = std::isnan(c.angle)
                            ? -1
                            : hud::RingSector(c.angle, ring->angleGap, ring->fireIndicators.size());
        for (size_t k = 0; k < ring->fireIndicators.size(); ++k)
            EXPECT_EQ(ring->fireIndicators[k]->activeSelf(), static_cast<int>(k) == lit)
                << "marker " << k;
        Destroy(g->gameObject());
        // Gives the lit marker time to go out before the next row, which may expect none.
        RunFor(0.3f);
    }
}

}  // namespace
