// World objects: the explosive barrel (burning, its blast on the player and on ragdoll bodies, its
// end), the explosive prop and the proximity mine (damage by distance and layer, blockers, delays,
// chains), the falling prop and the two movers. Built around the shipped player rig; the props
// are the shipped prefabs.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "enemies/CharacterDamage.h"
#include "enemies/CoverParent.h"
#include "enemies/CoverPointsManager.h"
#include "enemies/EnemyGunnerAI.h"
#include "enemies/EnemySniperAI.h"
#include "engine/audio/AudioHistory.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "mission/AppleFall.h"
#include "mission/BreakableObject.h"
#include "mission/ExplosiveObject.h"
#include "mission/Hit.h"
#include "mission/HostageScript.h"
#include "mission/MineExplosion.h"
#include "mission/MovingElevator.h"
#include "mission/MovingPlatform.h"
#include "mission/WeaponRepository.h"
#include "player/WorldRecenter.h"
#include "tests/player/PlayerFixture.h"

namespace {

constexpr int kCharacterLayer = 13;

class WorldObjectsTest : public PlayerTest {
  protected:
    // The player is built and settled before anything is measured, as `away` is taken from where
    // he comes to rest. Without armour his losses equal the damage dealt, and the maximum of 200
    // is what the barrel's damage is computed from.
    void SetUp() override {
        PlayerTest::SetUp();
        Build();
        Settle();
        player->isArmor          = 0;
        player->maximumHitPoints = 200;
        player->hitPoints        = 5000;  // alive through every case
        away                     = PlayerAt() + Vector3(0, 3, 60);
    }
    Vector3 PlayerAt() const { return playerObj->transform()->position(); }

    // The object is placed before its first frame, which matters for the mine: it looks for the
    // ground below it when it starts.
    static Ref<GameObject> Spawn(const char* prefab, Vector3 at) {
        auto obj = Instantiate(Prefabs::Load(prefab));
        EXPECT_TRUE(obj) << "prefab " << prefab;
        obj->transform()->SetPosition(at);
        return obj;
    }
    // Looks on the prefab's root only. The movers carry their script on a child, so their test
    // uses Spawn and searches the children.
    template <class T>
    static Ref<T> SpawnWith(const char* prefab, Vector3 at) {
        return Spawn(prefab, at)->GetComponent<T>();
    }
    // A soldier as the props' blasts see it: a body on the characters' layer with its health.
    static Ref<CharacterDamage> Soldier(Vector3 at, float hitPoints = 1e6f, bool body = false) {
        // The huge default health keeps a soldier alive through a blast, so the damage can be read
        // as a difference.
        auto obj   = GameObject::Create("Soldier");
        obj->layer = kCharacterLayer;
        obj->transform()->SetPosition(at);
        auto capsule    = obj->AddComponent<CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.6f;
        // Only a rigid body can show a push. It has no gravity, so any speed it has comes from the
        // blast and not from falling.
        if (body) {
            auto rb        = obj->AddComponent<Rigidbody>();
            rb->useGravity = false;
        }
        auto health       = obj->AddComponent<CharacterDamage>();
        health->hitPoints = hitPoints;
        return health;
    }
    // A ragdoll as the barrel's blast sees it: a root and its spine bone with a body.
    static Ref<Rigidbody> Spine(const std::string& root, const char* bone, Vector3 at) {
        auto top = GameObject::Create(root);
        top->transform()->SetPosition(at);
        auto spine = GameObject::Create(bone);
        // With false the bone keeps its local position of zero and so sits at the root. Keeping
        // its world position would leave it at the origin, far from the blast.
        spine->transform()->SetParent(top->transform(), false);
        spine->layer                                  = kCharacterLayer;
        spine->AddComponent<SphereCollider>()->radius = 0.25f;
        auto body                                     = spine->AddComponent<Rigidbody>();
        body->useGravity                              = false;
        return body;
    }
    static Ref<GameObject> Box(const char* name, Vector3 at, Vector3 size, int layer = 0) {
        auto obj = GameObject::Create(name);
        obj->transform()->SetPosition(at);
        obj->layer                             = layer;
        obj->AddComponent<BoxCollider>()->size = size;
        return obj;
    }
    // Frames until `seconds` more of game time have passed.
    static void Wait(float seconds) { RunGameTime(seconds); }
    // Steps until the condition holds, at most `limit` s; the game time it took.
    static float Until(const std::function<bool()>& done, float limit) {
        // The condition is tested before the first step, so one that already holds gives 0. One
        // that never holds ends at about `limit`, which then fails the caller's check of the time.
        const float start = Time::time();
        while (!done() && Time::time() - start < limit) Engine::Step();
        return Time::time() - start;
    }
    static void Clear(std::initializer_list<Ref<GameObject>> objects) {
        // Empty references are allowed, because a prop may have removed itself by now. The step
        // afterwards completes the removals before the caller goes on.
        for (const auto& obj : objects)
            if (obj) Destroy(obj);
        Engine::Step();
    }
    // True only if there is at least one child and each child emits; an effect without children
    // counts as silent. Every child must carry a particle system, as it is read without a test.
    static bool Emitting(const Ref<Transform>& effects) {
        for (Transform* child : effects->Children())
            if (!child->GetComponent<ParticleSystem>()->enableEmission) return false;
        return effects->childCount() > 0;
    }

    Vector3 away;  // 60 m in front of the player and 4 m up: out of every blast, off the ground
};

// --- The explosive barrel

TEST_F(WorldObjectsTest, ABarrelBurnsDownFromItsFlameThreshold) {
    struct Case {
        const char* name;
        float       damage;
        bool        flame;
        float       goesOffAfter;  // s; 0 at once, -1 never
    };
    // The barrel starts with 150 points, catches fire at 100 or less and burns 40 points a second:
    // 150 - 50 = 100 lasts 100 / 40 = 2.5 s, and 150 - 130 = 20 lasts 0.5 s. A loss of 49 leaves
    // 101, one point above the threshold.
    const Case cases[] = {
        {"shot to exactly 100: burns 2.5 s", 50, true, 2.5f},
        {"shot to 101: no flame", 49, false, -1},
        {"shot to 20: burns 0.5 s", 130, true, 0.5f},
        {"shot to 0: at once, without a flame", 150, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto barrel = SpawnWith<BreakableObject>("ExplosiveBarrel", away);
        Engine::Step();
        barrel->ApplyDamage(c.damage);
        EXPECT_EQ(barrel->flame->activeSelf(), c.flame);
        if (c.goesOffAfter == 0) {
            EXPECT_TRUE(barrel->broken);
        } else if (c.goesOffAfter < 0) {
            // Twice the longest burn, so a barrel that burned without showing its flame would have
            // gone off; the unchanged 101 points rule out a slow loss too.
            Wait(5);
            EXPECT_FALSE(barrel->broken);
            EXPECT_FLOAT_EQ(barrel->hitPoints, 101);
        } else {
            const float took = Until([&] { return barrel->broken; }, 5);
            // Allows 2.5 frames, about 0.04 s, because the burning advances by frames and its end
            // is noticed after a step.
            EXPECT_NEAR(took, c.goesOffAfter, 2.5f / 60);
            EXPECT_FALSE(barrel->flame->activeSelf()) << "the flame goes with the blast";
        }
        Clear({barrel->gameObject()});
        // Outlasts the 3 s of a blast, so nothing of this case reaches the next barrel on the same
        // spot.
        Wait(3.1f);
    }
}

// Twice the maximum over the distance (within 1 m counted as 1 m), closer than 6 m only, once.
TEST_F(WorldObjectsTest, ABarrelHurtsThePlayerOnceByDistance) {
    struct Case {
        const char* name;
        float       distance;  // m when it goes off
        float       movesTo;   // m one second later; 0 stays
        float       loss;
    };
    // With a maximum of 200 the loss is 400 / distance: 100 at 4 m and 200 at 2 m. At 0.3 m the
    // distance counts as 1, giving 400 and not 1333.
    const Case cases[] = {
        {"1 m: twice the maximum", 1, 0, 400},
        {"at his feet: as at 1 m", 0.3f, 0, 400},
        {"4 m", 4, 0, 100},
        {"6 m: nothing", 6, 0, 0},
        {"7 m, then 2 m: hurt when he comes closer", 7, 2, 200},
        {"16 m, then 2 m: out of the blast's catch", 16, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set off before any physics step, so the barrel's box never shoves the player away.
        auto barrel =
            SpawnWith<BreakableObject>("ExplosiveBarrel", PlayerAt() + Vector3(c.distance, 0, 0));
        const float before = player->hitPoints;
        barrel->ApplyDamage(1000);
        Engine::Step();
        if (c.movesTo > 0) {
            // One second leaves about two of the blast's three, enough to hurt the player once the
            // barrel is near.
            Wait(1);
            EXPECT_FLOAT_EQ(player->hitPoints, before) << "not hurt from afar";
            // What the blast caught is settled when it goes off. A barrel that started at 7 m
            // therefore hurts at 2 m, while one that started at 16 m does not.
            barrel->transform()->SetPosition(PlayerAt() + Vector3(c.movesTo, 0, 0));
        }
        // Runs past the end of the blast, so damage repeated in later frames would show up in the
        // loss.
        Wait(3.2f);
        EXPECT_NEAR(before - player->hitPoints, c.loss, 1.5f) << "once in the whole blast";
        EXPECT_FALSE(barrel) << "gone after the blast";
        // Refilled so that the losses of several cases cannot add up to his death.
        player->hitPoints = 5000;
    }
}

// Every frame of the blast: soldiers' spines take 1000 and are pushed, props and shipments break,
// gunners and snipers are hurt by their roots, and one hostage reached kills every active one.
TEST_F(WorldObjectsTest, ABarrelsBlastHitsEveryBodyItCaughtEveryFrame) {
    const Vector3 o       = away;
    auto          soldier = Spine("Soldier", "Bip01_Spine2", o + Vector3(3, 0, 0));
    // The health sits on the root while the collider and the body sit on the bone, so the blast
    // has to climb from what it caught to the root.
    auto health       = soldier->transform()->root()->gameObject()->AddComponent<CharacterDamage>();
    health->hitPoints = 1e6f;
    auto gunnerSpine  = Spine("EnemyGunner (2)", "Bip001 Spine2", o + Vector3(-3, 0, 0));
    // The gunner's script is on a sibling of the spine, and the sniper's below likewise. Neither
    // is found on the caught bone or above it, only by searching down from the root.
    auto gunner       = GameObject::Create("Brain")->AddComponent<EnemyGunnerAI>();
    gunner->transform()->SetParent(gunnerSpine->transform()->root());
    gunner->hitPoints = 1e6f;
    auto sniperSpine  = Spine("EnemySniper", "Bip001 Spine2", o + Vector3(0, 0, 4));
    auto sniper       = GameObject::Create("Brain")->AddComponent<EnemySniperAI>();
    sniper->transform()->SetParent(sniperSpine->transform()->root());
    sniper->hitPoints = 1e6f;
    auto manager      = GameObject::Create("HostageManager");
    auto near         = GameObject::Create("Hostage")->AddComponent<HostageScript>();
    near->transform()->SetParent(manager->transform());
    auto far = GameObject::Create("Hostage")->AddComponent<HostageScript>();
    far->transform()->SetParent(manager->transform());
    // 200 m away, so this hostage can die only through the one that was reached.
    far->transform()->SetPosition(o + Vector3(0, 0, 200));
    auto resting = GameObject::Create("Hostage")->AddComponent<HostageScript>();
    resting->transform()->SetParent(manager->transform());
    // Switched off under the same manager, to show that the shared death passes over inactive
    // hostages.
    resting->gameObject()->SetActive(false);
    auto hostageSpine = GameObject::Create("Bip001 Spine2");
    hostageSpine->transform()->SetParent(near->transform());
    // Placed after parenting, in world space, so the spine is 4 m from the barrel wherever its
    // hostage stands.
    hostageSpine->transform()->SetPosition(o + Vector3(0, 0, -4));
    hostageSpine->AddComponent<SphereCollider>()->radius = 0.25f;
    hostageSpine->AddComponent<Rigidbody>()->useGravity  = false;
    auto crate    = Box("Crate", o + Vector3(2, 0, 2), Vector3(0.5f))->AddComponent<Hit>();
    auto shipment = GameObject::Create("Shipment")->AddComponent<WeaponRepository>();
    // The box is a child of the shipment, which has no collider of its own and can be reached only
    // through it.
    auto packed   = Box("Box", o + Vector3(-2, 0, 2), Vector3(0.5f))->AddComponent<Hit>();
    packed->transform()->SetParent(shipment->transform());
    auto barrel = SpawnWith<BreakableObject>("ExplosiveBarrel", o);
    Engine::Step();

    LogCapture log;
    // 150 is the barrel's whole health, so it goes off inside this call; the bodies are first hurt
    // in the step that follows.
    barrel->ApplyDamage(150);
    EXPECT_TRUE(log.Contains("detect"));
    Engine::Step();
    EXPECT_FLOAT_EQ(health->hitPoints, 1e6f - 1000);
    EXPECT_GT(soldier->velocity().x, 0) << "pushed away from the barrel";
    EXPECT_TRUE(log.Contains("Force Applied on: Soldier"));
    EXPECT_FLOAT_EQ(gunner->hitPoints, 1e6f - 1000);
    EXPECT_FLOAT_EQ(sniper->hitPoints, 1e6f - 1000);
    EXPECT_TRUE(near->dead);
    EXPECT_TRUE(far->dead) << "out of reach, but under the manager and active";
    EXPECT_FALSE(resting->dead);
    EXPECT_TRUE(crate->destroyed);
    EXPECT_TRUE(shipment->destroyed);
    EXPECT_TRUE(packed->destroyed) << "broken by its shipment";
    // One step before and nine here make ten frames of 1000 each, hence 10000. An extra step
    // anywhere above would change the sum.
    Frames(9);
    EXPECT_FLOAT_EQ(health->hitPoints, 1e6f - 10000) << "1000 every frame";
}

// The blast lasts forceTimer; then the barrel, its effect and the cover it gave go. Without an
// explosion template the barrel only hides its mesh and collider and stays.
TEST_F(WorldObjectsTest, TheBlastEndsAfterThreeSecondsWithTheBarrelAndItsCover) {
    auto covers = GameObject::Create("Covers")->AddComponent<CoverPointsManager>();
    auto group  = GameObject::Create("BarrelCover");
    auto cover  = GameObject::Create("Cover");
    cover->tag  = "coverPoint";
    cover->transform()->SetParent(group->transform());
    cover->AddComponent<CoverParent>();
    auto barrel = SpawnWith<BreakableObject>("ExplosiveBarrel", away);
    barrel->transform()->SetParent(group->transform());
    // The second barrel stands 30 m away, beyond the reach of the first blast, so its own damage
    // call is what breaks it.
    auto bare       = SpawnWith<BreakableObject>("ExplosiveBarrel", away + Vector3(30, 0, 0));
    // Emptied before the first frame, so this barrel has no explosion to create when it breaks.
    bare->explosion = Ref<GameObject>();
    Engine::Step();
    // Without this the empty list expected at the end would also pass if the cover had never been
    // registered.
    ASSERT_EQ(covers->coverPoints.size(), 1u);

    barrel->ApplyDamage(150);
    bare->ApplyDamage(150);
    // Kept in a local because the barrel that holds it is removed; the reference then tells
    // whether the effect has gone as well.
    auto effect = barrel->explosionInstance;
    ASSERT_TRUE(effect);
    EXPECT_FALSE(barrel->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(barrel->GetComponent<BoxCollider>()->enabled());
    // The checks at 2.9 s and 3.1 s enclose the 3 s of the blast.
    Wait(2.9f);
    EXPECT_TRUE(barrel);
    Wait(0.2f);
    EXPECT_FALSE(barrel);
    EXPECT_FALSE(effect);
    EXPECT_TRUE(covers->coverPoints.empty());
    EXPECT_FALSE(group) << "the cover's parent goes with it";
    EXPECT_TRUE(bare && bare->broken);
    EXPECT_FALSE(bare->GetComponent<MeshRenderer>()->enabled());
}

// The label over the barrel of the road blockage goes with the barrel in that mission only.
TEST_F(WorldObjectsTest, TheBlockageBarrelsLabelGoesInItsMissionOnly) {
    for (Mission mission : {Mission::k_PathwayBlockage, Mission::k_JungleDay_Easy}) {
        const bool blockage = mission == Mission::k_PathwayBlockage;
        SCOPED_TRACE(blockage ? "mission 24" : "mission 1");
        GameState::GetInstance().currentMission = mission;
        auto barrel = SpawnWith<BreakableObject>("BlockageBarrel", away);
        auto label  = barrel->transform()->Find("BlastBarrelText");
        ASSERT_TRUE(label);
        barrel->ApplyDamage(150);
        Engine::Step();
        // A reference to a destroyed object turns false, so one comparison covers both missions:
        // gone in the blockage, present elsewhere.
        EXPECT_EQ(static_cast<bool>(label), !blockage);
        Wait(3.2f);
    }
}

// --- The explosive prop

TEST_F(WorldObjectsTest, APropsBlastHurtsByLayerLessWithDistance) {
    struct Case {
        const char* name;
        float       distance;
        float       damage;  // taken by a soldier there
        bool        pushed;
    };
    // Damage is 200 x (1 - distance / 7): 100 at 3.5 m and 171.4 at 1 m. At 6.98 m it is about
    // 0.57, below 1 and so dropped. Distance is taken to the centre, but the soldier is caught by
    // his capsule of 0.3 m: at 7 m its near side is at 6.7 m and he is pushed, at 7.6 m it is at
    // 7.3 m and he is not.
    const Case cases[] = {
        {"half the radius: half", 3.5f, 100, true},
        {"a metre away", 1, 200 * 6.f / 7, true},
        {"exactly at the radius: pushed, not hurt", 7, 0, true},
        {"just inside: below 1, not applied", 6.98f, 0, true},
        {"beyond the radius", 7.6f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto soldier = Soldier(away + Vector3(c.distance, 0, 0), 1e6f, true);
        auto prop    = SpawnWith<ExplosiveObject>("ExplosiveProp", away);
        Engine::Step();
        prop->ApplyDamage(100);
        EXPECT_TRUE(prop->detonated);
        // 0.18 s and then 0.22 s enclose the prop's delay of 0.2 s.
        Wait(0.18f);
        EXPECT_FLOAT_EQ(soldier->hitPoints, 1e6f) << "not before the delay";
        Wait(0.04f);
        // Floats just below a million are 1/16 apart, so a loss of 171.4286 reads back as
        // 171.4375. That is still within 0.01, but a larger starting health would not be.
        EXPECT_NEAR(1e6f - soldier->hitPoints, c.damage, 0.01f);
        EXPECT_EQ(Vec3::Magnitude(soldier->GetComponent<Rigidbody>()->velocity()) > 0.01f,
                  c.pushed);
        // The prop may already be gone, and its game object can be asked for only while it exists.
        Clear({soldier->gameObject(), prop ? prop->gameObject() : Ref<GameObject>()});
    }
}

TEST_F(WorldObjectsTest, EachLayerTakesThePropsBlastThroughItsReceiver) {
    // Around a prop 2 m ahead and 2 m to the side of the player, at his height.
    const Vector3 centre = PlayerAt() + Vector3(2, 0, 2);
    auto          fruit  = SpawnWith<AppleFall>("FallingProp", centre + Vector3(0, 0, -2));
    auto barrel   = SpawnWith<BreakableObject>("ExplosiveBarrel", centre + Vector3(-3.5f, 0, 0));
    auto other    = SpawnWith<ExplosiveObject>("ExplosiveProp", centre + Vector3(0, 0, 3.5f));
    auto mine     = SpawnWith<MineExplosion>("ProximityMine", centre + Vector3(3.5f, 0, 0));
    auto plain    = Box("Rock", centre + Vector3(2, 0, 2), Vector3(0.5f));
    // Inside the radius and with health to lose, so its untouched 100 points show that the layer
    // decides who is hurt.
    auto plainHit = plain->AddComponent<CharacterDamage>();  // on a layer without a receiver
    auto prop     = SpawnWith<ExplosiveObject>("ExplosiveProp", centre);
    Engine::Step();
    // The first step seated the mine on the ground below. It is lifted back to the prop's height,
    // and the second step lets physics take up the new place.
    mine->transform()->SetPosition(centre + Vector3(3.5f, 0, 0));  // off the ground it sat on
    Engine::Step();
    const float before = player->hitPoints;
    prop->ApplyDamage(100);
    // Stops in the very step of the blast. The barrel starts burning at once and loses 40 / 60,
    // about 0.67 points a frame, so even one more frame would break the check for 50 below.
    Until([&] { return prop->audioPlayed; }, 1);
    EXPECT_TRUE(fruit->GetComponent<Rigidbody>()->useGravity) << "layer 9: the prop falls";
    // The player stands 2 m off on each axis, so at √8, about 2.83 m: 200 x (1 - 2.83 / 7) is
    // about 119.
    EXPECT_NEAR(before - player->hitPoints, 200 * (1 - std::sqrt(8.0f) / 7), 0.5f)
        << "layer 11: the player";
    EXPECT_NEAR(barrel->hitPoints, 150 - 100, 0.01f) << "layer 19: a barrel, now burning";
    EXPECT_TRUE(barrel->flame->activeSelf());
    EXPECT_TRUE(other->detonated) << "layer 19: another prop";
    EXPECT_TRUE(mine->detonated) << "layer 19: a mine";
    EXPECT_FALSE(mine->triggered) << "set off by damage, not proximity";
    EXPECT_FLOAT_EQ(plainHit->hitPoints, 100);
    EXPECT_FALSE(prop->GetComponent<Collider>()->enabled()) << "off after the blast";
    EXPECT_FALSE(prop->GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(Emitting(prop->explosionEffect));
}

// Only something on the blast's mask between the prop and its target shields the target.
TEST_F(WorldObjectsTest, ABlockerShieldsATargetFromHurtAndPush) {
    for (int layer : {0, 20}) {
        const bool shields = layer == 0;
        SCOPED_TRACE(shields ? "a wall on the mask" : "a wall off the mask");
        auto soldier = Soldier(away + Vector3(4, 0, 0), 1e6f, true);
        // The wall stands halfway and clear of both, so it can only act by blocking the line
        // between them. The two rounds differ in its layer alone.
        auto wall    = Box("Wall", away + Vector3(2, 0, 0), Vector3(0.3f, 3, 3), layer);
        auto prop    = SpawnWith<ExplosiveObject>("ExplosiveProp", away);
        Engine::Step();
        prop->ApplyDamage(500);
        Wait(0.25f);
        // Comparing with `!shields` makes the second round the proof that the setup hurts a
        // soldier when nothing shields him.
        EXPECT_EQ(soldier->hitPoints < 1e6f, !shields);
        EXPECT_EQ(Vec3::Magnitude(soldier->GetComponent<Rigidbody>()->velocity()) > 0.01f,
                  !shields);
        Clear({soldier->gameObject(), wall, prop->gameObject()});
    }
}

// The prop plays its sound, muted while the sound setting is off, and goes when it has ended.
TEST_F(WorldObjectsTest, APropGoesWhenItsSoundEndsAndObeysTheSoundSetting) {
    for (int soundfx : {1, 2}) {
        SCOPED_TRACE(soundfx == 1 ? "sound on" : "sound off");
        PlayerPrefs::SetInt("soundfx", soundfx);
        auto prop = SpawnWith<ExplosiveObject>("ExplosiveProp", away);
        Engine::Step();
        AudioHistory::Clear();
        prop->ApplyDamage(100);
        Wait(0.25f);
        // One entry is expected in both rounds: with the sound off the clip still plays, only
        // muted, and so still times the prop's removal.
        ASSERT_EQ(AudioHistory::Count("Sounds/Explosion"), 1);
        EXPECT_EQ(AudioHistory::Entries().back().muted, soundfx != 1);
        const float pitch = AudioHistory::Entries().back().pitch;
        EXPECT_TRUE(pitch >= 0.75f && pitch <= 1) << pitch;
        // A lower pitch plays longer: 2.5 s at pitch 1, about 3.33 s at 0.75.
        const float sound = 2.5f / pitch;  // the clip's length at that pitch
        // The sound began after the 0.2 s delay and has run for about 0.05 s. This wait stops
        // about 0.25 s before its end, and the next 0.4 s pass it.
        Wait(sound - 0.3f);
        EXPECT_TRUE(prop) << "the sound still plays";
        Wait(0.4f);
        EXPECT_FALSE(prop);
    }
}

// A prop's blast sets off every prop it reaches within the same step, each after its own delay.
TEST_F(WorldObjectsTest, ChainsGoOffInOneStep) {
    auto first   = SpawnWith<ExplosiveObject>("ExplosiveProp", away);
    // At 1 m the barrel takes about 171, more than its 150 points, so it breaks without burning
    // first.
    auto barrel  = SpawnWith<BreakableObject>("ExplosiveBarrel", away + Vector3(1, 0, 0));
    auto second  = SpawnWith<ExplosiveObject>("ExplosiveProp", away + Vector3(-3, 0, 0));
    // 7.5 m from the first prop, so his capsule starts at 7.2 m, outside its 7 m. He is 4.5 m from
    // the second, whose blast deals about 71.
    auto soldier = Soldier(away + Vector3(-7.5f, 0, 0));
    Engine::Step();
    first->ApplyDamage(100);
    Until([&] { return first->audioPlayed; }, 1);
    EXPECT_TRUE(barrel->broken) << "in the step of the first blast";
    EXPECT_TRUE(second->detonated);
    EXPECT_FALSE(second->audioPlayed);
    EXPECT_FLOAT_EQ(soldier->hitPoints, 1e6f) << "out of the first blast";
    // Counted from the first blast, so the result is the second prop's own delay and not the sum
    // of both.
    const float took = Until([&] { return second->audioPlayed; }, 1);
    EXPECT_NEAR(took, 0.2f, 1.5f / 60) << "the second after its own delay";
    EXPECT_LT(soldier->hitPoints, 1e6f);
}

// --- The proximity mine

TEST_F(WorldObjectsTest, AShotMineExplodesAtOnceAndHurtsLater) {
    auto mine    = SpawnWith<MineExplosion>("ProximityMine", away);
    // The damage reaches 1.5 x 2.5 = 3.75 m. This soldier's centre is inside; the other's capsule
    // starts at 4.5 - 0.3 = 4.2 m, outside.
    auto soldier = Soldier(away + Vector3(3.6f, 0, 0));  // within 1.5 x the 2.5 m trigger
    auto farOff  = Soldier(away + Vector3(0, 0, 4.5f));
    Engine::Step();
    // The mine takes its radius from its trigger sphere when it starts, hence the step before.
    EXPECT_FLOAT_EQ(mine->radius, 2.5f);
    AudioHistory::Clear();
    mine->ApplyDamage(1);
    EXPECT_TRUE(Emitting(mine->explosionEffect)) << "the explosion shows at once";
    EXPECT_FALSE(mine->GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(AudioHistory::Count("Sounds/MineBeep"), 0) << "no beep";
    EXPECT_FALSE(mine->transform()->Find("Trigger")->GetComponent<SphereCollider>()->enabled());
    Wait(0.18f);
    EXPECT_FLOAT_EQ(soldier->hitPoints, 1e6f);
    Wait(0.04f);
    EXPECT_FLOAT_EQ(soldier->hitPoints, 1e6f - 200) << "the full damage, whatever the distance";
    EXPECT_FLOAT_EQ(farOff->hitPoints, 1e6f);
    EXPECT_FALSE(mine->GetComponent<BoxCollider>()->enabled());
    // The mine has gone off but still exists while its sound plays, so a second hit must not start
    // another blast.
    mine->ApplyDamage(1);
    Wait(0.3f);
    EXPECT_FLOAT_EQ(soldier->hitPoints, 1e6f - 200) << "once";
    // 0.52 s have passed since the shot. Waiting the clip's length less 0.2 s ends 0.32 s beyond
    // that length, which also covers a sound that began with the 0.2 s delay.
    Wait(2.5f / mine->GetComponent<AudioSource>()->pitch - 0.2f);
    EXPECT_FALSE(mine) << "gone when its sound has ended";
}

// Walking in: the beep first, then the explosion and the damage together.
TEST_F(WorldObjectsTest, AMineSetOffByProximityBeepsThenExplodesAndHurtsAtOnce) {
    const Vector3 at   = PlayerAt() + Vector3(0, 0, 8);
    auto          mine = SpawnWith<MineExplosion>("ProximityMine", at - Vector3(0, 0.9f, 0));
    Wait(0.5f);  // it seats itself on the floor
    AudioHistory::Clear();
    const float before = player->hitPoints;
    // Puts the player 1.5 m from the mine, inside its 2.5 m trigger, without a walk that would
    // take time.
    playerObj->transform()->SetPosition(at - Vector3(0, 0, 1.5f));
    Until([&] { return mine->detonated; }, 0.5f);
    ASSERT_TRUE(mine->triggered);
    EXPECT_EQ(AudioHistory::Count("Sounds/MineBeep"), 1);
    // Checked before the beep's delay runs out: a mine set off by approach shows nothing yet,
    // unlike one that was shot.
    EXPECT_FALSE(Emitting(mine->explosionEffect));
    const float took = Until([&] { return mine->audioPlayed; }, 1);
    EXPECT_NEAR(took, 0.2f, 1.5f / 60);
    EXPECT_TRUE(Emitting(mine->explosionEffect));
    // The full 200 although he stands 1.5 m away, because the mine's damage does not fall with
    // distance.
    EXPECT_NEAR(before - player->hitPoints, 200, 1e-3f) << "in the same step as the explosion";
}

// A shot at the trigger child, a body on a layer that does not count and anything right after a
// recentring leave the mine armed.
TEST_F(WorldObjectsTest, WhatLeavesAMineArmed) {
    struct Case {
        const char* name;
        int         layer;  // of a body walking in; -1 shoots the trigger child
        bool        recentred;
        bool        goesOff;
    };
    const Case cases[] = {
        {"a shot at the trigger child", -1, false, false},
        {"a body on the default layer", 0, false, false},
        {"a soldier walks in", 13, false, true},
        {"a soldier, just after the world was recentred", 13, true, false},
        {"a falling prop drops in", 9, false, true},
    };
    auto recenter = playerObj->GetComponent<WorldRecenter>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mine    = SpawnWith<MineExplosion>("ProximityMine", away);
        // The trigger child has a MineExplosion of its own, so a shot can land on it instead of
        // the mine. Such a hit must not pass to the parent.
        auto trigger = mine->transform()->Find("Trigger")->GetComponent<MineExplosion>();
        Engine::Step();
        Ref<GameObject> body;
        // Stamped before the body appears, so its entry falls right after the recentring.
        if (c.recentred) recenter->worldRecenterTime = Time::time();
        if (c.layer < 0) {
            trigger->ApplyDamage(100);
        } else {
            body            = Box("Walker", away + Vector3(1, 0, 0), Vector3(0.4f), c.layer);
            auto rb         = body->AddComponent<Rigidbody>();
            // Kinematic, so the walker stays 1 m from the mine, inside the trigger, instead of
            // dropping out of it.
            rb->isKinematic = true;
        }
        // Three frames, 0.05 s, are enough for the trigger to notice the body and fewer than the
        // 0.2 s delay, so the mine still exists for the checks.
        Frames(3);
        EXPECT_EQ(mine->detonated, c.goesOff);
        EXPECT_FALSE(trigger->triggered);
        // Put back to -1, or the next case would also count as just recentred and its mine would
        // stay armed.
        recenter->worldRecenterTime = -1;
        Clear({mine->gameObject(), body});
    }
}

TEST_F(WorldObjectsTest, AMineSeatsItselfOnTheGround) {
    auto ramp = Box("Ramp", away, Vector3(6, 1, 6));
    ramp->transform()->SetRotation(Quat::Euler(0, 0, 30));
    Engine::Step();
    // The middle of the tilted top face: half the ramp's thickness along its own up axis, which at
    // 30 degrees is 0.25 m sideways and 0.43 m up from the centre.
    const Vector3 top  = away + Quat::Rotate(ramp->transform()->rotation(), Vector3(0, 0.5f, 0));
    auto          mine = SpawnWith<MineExplosion>("ProximityMine", top + Vector3(0, 1, 0));
    Engine::Step();
    EXPECT_NEAR(Vec3::Distance(mine->transform()->position(), top), 0, 0.6f);
    // An upright mine would be 30 degrees off, so this shows it turned to the slope and did not
    // merely drop onto it.
    EXPECT_NEAR(Vec3::Angle(mine->transform()->up(), ramp->transform()->up()), 0, 0.5f);
}

// Scene faults: a mine without its sphere reaches nothing, a prop without a radius hurts nothing;
// neither stops the game.
TEST_F(WorldObjectsTest, AMineWithoutItsSphereAndAPropWithoutARadiusHurtNothing) {
    auto mine = Spawn("ProximityMine", away);
    // Removed at once and not at the end of the frame, so the mine's first frame already finds no
    // sphere.
    DestroyImmediate(mine->transform()->Find("Trigger")->gameObject());
    auto prop        = SpawnWith<ExplosiveObject>("ExplosiveProp", away + Vector3(20, 0, 0));
    prop->radius     = 0;
    auto       near1 = Soldier(away + Vector3(1, 0, 0));
    // One metre from the prop at 20 m, as the other soldier is from the mine; both would be hurt
    // if the radii were there.
    auto       near2 = Soldier(away + Vector3(21, 0, 0));
    LogCapture log;
    Engine::Step();
    EXPECT_TRUE(log.Contains("sphere collider"));
    auto charge = mine->GetComponent<MineExplosion>();
    EXPECT_FLOAT_EQ(charge->radius, 0);
    charge->ApplyDamage(1);
    prop->ApplyDamage(100);
    Wait(0.3f);
    // Both blasts ran their course, so the soldiers are unhurt for want of a radius and not
    // because nothing went off.
    EXPECT_TRUE(charge->audioPlayed);
    EXPECT_TRUE(prop->audioPlayed);
    EXPECT_FLOAT_EQ(near1->hitPoints, 1e6f);
    EXPECT_FLOAT_EQ(near2->hitPoints, 1e6f);
}

// --- The falling prop

TEST_F(WorldObjectsTest, AFallingPropFallsOnceWithItsSoundOnlyWhenSoundIsOn) {
    for (int soundfx : {1, 2}) {
        SCOPED_TRACE(soundfx == 1 ? "sound on" : "sound off");
        PlayerPrefs::SetInt("soundfx", soundfx);
        auto prop = SpawnWith<AppleFall>("FallingProp", away + Vector3(0, 4, 0));
        Wait(0.5f);
        EXPECT_NEAR(prop->transform()->position().y, away.y + 4, 1e-3f) << "it hangs";
        AudioHistory::Clear();
        prop->ApplyDamage(0.1f);
        // The second hit comes while the prop is already falling and must not play the sound
        // again, hence a count of 1 and not 2.
        prop->ApplyDamage(50);
        EXPECT_EQ(AudioHistory::Count("Sounds/PropFall"), soundfx == 1 ? 1 : 0);
        // Half a second of free fall is about 1.2 m, well past the 0.5 m the check asks for.
        Wait(0.5f);
        EXPECT_LT(prop->transform()->position().y, away.y + 3.5f);
        Clear({prop->gameObject()});
    }
}

TEST_F(WorldObjectsTest, AFallingPropFallsWhenKnocked) {
    auto prop = SpawnWith<AppleFall>("FallingProp", away + Vector3(0, 4, 0));
    auto ball = GameObject::Create("Ball");
    // The ball falls the 2 m to the prop in about 0.64 s, which leaves more than half of the 1.5 s
    // for the prop's own fall.
    ball->transform()->SetPosition(away + Vector3(0, 6, 0));
    ball->AddComponent<SphereCollider>()->radius = 0.2f;
    ball->AddComponent<Rigidbody>();
    Wait(1.5f);
    EXPECT_TRUE(prop->GetComponent<Rigidbody>()->useGravity);
    EXPECT_LT(prop->transform()->position().y, away.y + 3.5f);
}

// --- Movers

// The lift rides from its start height down to its bottom point and back, starting with one step
// up; the platform goes back and forth diagonally between its end points' z.
TEST_F(WorldObjectsTest, TheMoversPaths) {
    auto        rig  = Spawn("MovingElevator", away);
    auto        lift = rig->GetComponentInChildren<MovingElevator>();
    // Read before the first frame, because the lift moves in that frame and would give a height
    // one step off.
    const float top  = lift->transform()->position().y;
    const float low  = lift->pointB->position().y;
    Engine::Step();
    EXPECT_GT(lift->transform()->position().y, top) << "one step up first";
    float lowest = top, highest = top;
    // 600 frames are 10 s at 60 Hz, time for the lift to reach both ends; the extremes are
    // collected because no single frame is sure to land on one.
    for (int i = 0; i < 600; ++i) {
        Engine::Step();
        lowest  = std::min(lowest, lift->transform()->position().y);
        highest = std::max(highest, lift->transform()->position().y);
    }
    const float step = lift->speed * 60 / 60;  // m per frame at 60 Hz
    // The lift moves in whole steps and may turn up to one step away from an end; the extra 1 % is
    // for rounding.
    EXPECT_NEAR(lowest, low, 1.01f * step);
    EXPECT_NEAR(highest, top, 1.01f * step);

    auto          set  = Spawn("MovingPlatform", away + Vector3(40, 0, 0));
    auto          deck = set->GetComponentInChildren<MovingPlatform>();
    // pointA has to be the end with the smaller z, as the lowest z reached is compared with it.
    const float   a = deck->pointA->position().z, b = deck->pointB->position().z;
    const Vector3 start = deck->transform()->position();
    float         minZ = start.z, maxZ = start.z;
    for (int i = 0; i < 600; ++i) {
        Engine::Step();
        const Vector3 p = deck->transform()->position();
        // Measured from the start, x changes by the opposite of z: after 2 m forward in z the deck
        // is 2 m lower in x. That keeps it on one diagonal in both directions.
        EXPECT_NEAR(p.x - start.x, -(p.z - start.z), 1e-3f) << "x falls as z rises";
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    EXPECT_NEAR(minZ, a, 1.01f * step);
    EXPECT_NEAR(maxZ, b, 1.01f * step);
}

}  // namespace
