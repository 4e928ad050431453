// Pickups and hazards: ammunition by walking and by touch, the grenade refill, mission 7's weapons
// hand-out, the tertiary-weapon pickup, damage, instant-death and crush zones, the ladder and the
// water. Built around the shipped player rig and in-mission canvas; the pickups and zones are the
// shipped prefabs.

#include <string>

#include "core/GameState.h"
#include "enemies/CharacterDamage.h"
#include "engine/audio/AudioHistory.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "hud/PowerUpNotifier.h"
#include "mission/ObjectivesManager.h"
#include "player/AmmoPickup.h"
#include "player/AmmoPickupManager.h"
#include "player/ElevatorCrushCollider.h"
#include "player/Ladder.h"
#include "player/PlayerShared.h"
#include "player/TertiaryWeaponPickup.h"
#include "player/UsePickups.h"
#include "player/WaterZone.h"
#include "tests/player/PlayerFixture.h"

namespace {

using Guns = GameState::AllGuns;

// Each case takes a player that has landed on the floor, places a prefab or a bare object well
// away from home, and moves the player into it or it to the player. Frames are then stepped by
// hand, and the case reads back counters, banner texts, the sound history and the game state.
// GameState and PlayerPrefs are shared by the whole process, so a case writes the values it
// depends on before it acts. Cases that visit twice go home in between, because a pickup or zone
// answers to entering. WaterTest adds a known scene look and playing music, so that a dive has
// something to change and restore.
class PickupsTest : public PlayerTest {
  protected:
    // Hit points stand far above the maximum of 200, so even a deadly hit of 201 leaves the player
    // alive and can be measured as a difference. The order matters: the rig must exist before its
    // fields are set, and it must have landed before home is recorded.
    void SetUp() override {
        PlayerTest::SetUp();
        Build();
        Settle();
        player->isArmor          = 0;
        player->maximumHitPoints = 200;
        player->hitPoints        = 5000;
        home                     = PlayerAt();
    }
    Vector3 PlayerAt() const { return playerObj->transform()->position(); }
    void    MovePlayer(Vector3 at) const { playerObj->transform()->SetPosition(at); }

    // Returns the instance already moved to its place but not yet stepped, so the caller can still
    // set fields before its first frame.
    static Ref<GameObject> Spawn(const char* prefab, Vector3 at) {
        auto obj = Instantiate(Prefabs::Load(prefab));
        EXPECT_TRUE(obj) << "prefab " << prefab;
        obj->transform()->SetPosition(at);
        return obj;
    }
    // A loaded gun in hand, in the slot the game state names.
    Ref<WeaponBehavior> InHand(int inMagazine, int reserve, int perClip = 30, int cap = 120) {
        // GiveWeapon leaves the holder with this single gun, so slot 0 is the only slot a lookup
        // can find. The counts are written after the stepped frame, because loading in that frame
        // could otherwise replace them.
        auto weapon                            = GiveWeapon();
        GameState::GetInstance().currentWeapon = Guns::Unarmed;  // slot 0
        Engine::Step();                                          // its first frame loads it
        weapon->bulletsPerClip = perClip;
        weapon->bulletsLeft    = inMagazine;
        weapon->ammo           = reserve;
        weapon->maxAmmo        = cap;
        return weapon;
    }
    // The text stays readable until something overwrites it, so a check after an earlier banner
    // proves little unless the expected text differs from it or the text was cleared.
    static std::string Banner(const char* tag) {
        auto banner = ::player::FindTagged(tag);
        return banner->GetComponentInChildren<Text>(true)->text;
    }
    // Expected texts pass through the same translation as the game's, so the comparisons do not
    // depend on the language in use.
    static std::string Localized(const std::string& text) {
        return GameState::GetInstance().GetLocalizedString(text);
    }
    // Lets any banner run out, so the next one shows.
    static void            QuietBanners() { RunGameTime(3); }
    // The three texts differ, so a test can tell which objective was completed and which one was
    // announced.
    Ref<ObjectivesManager> Objectives() {
        auto list = GameObject::Create("Objectives")->AddComponent<ObjectivesManager>();
        list->missionObjectives.resize(3);
        for (int i = 0; i < 3; ++i)
            list->missionObjectives[i].objective = "Objective " + std::to_string(i);
        list->SetEnabled(false);  // it holds the list only
        return list;
    }
    Ref<PlayerWeapons> Holder() const {
        return playerObj->GetComponentInChildren<PlayerWeapons>(true);
    }
    // A soldier body that stands in triggers.
    static Ref<CharacterDamage> Soldier(Vector3 at) {
        // The kinematic body takes part in triggers without falling or being pushed. It starts
        // with 1000 hit points, so the damage taken is 1000 minus what is left.
        auto obj   = GameObject::Create("Soldier");
        obj->layer = 13;
        obj->transform()->SetPosition(at);
        obj->AddComponent<CapsuleCollider>()->radius = 0.3f;
        obj->AddComponent<Rigidbody>()->isKinematic  = true;
        auto health                                  = obj->AddComponent<CharacterDamage>();
        health->hitPoints                            = 1000;
        return health;
    }

    Vector3 home;  // where the player stood after settling
};

// --- Ammunition

// Walked over: the magazine first, else the reserve by a magazine; a full gun gets the banner
// only. The pickup goes in every case.
TEST_F(PickupsTest, APowerUpWalkedOverRefillsAndGoes) {
    struct Case {
        const char* name;
        int         magazine, reserve;
        int         magazineAfter, reserveAfter;
        const char* banner;
    };
    // With 30 to a magazine and a cap of 120: 10 in the magazine becomes 30 and the reserve keeps
    // its 50, so the rounds are not drawn from it; 50 + 30 gives 80; 110 + 30 would be 140 and
    // stops at 120.
    const Case cases[] = {
        {"magazine short: filled", 10, 50, 30, 50, "Ammo Picked..."},
        {"magazine full: a magazine more", 30, 50, 30, 80, "Ammo Picked..."},
        {"near the cap: capped", 30, 110, 30, 120, "Ammo Picked..."},
        {"both full: the banner only", 30, 120, 30, 120, "Ammo Full!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto weapon = InHand(c.magazine, c.reserve);
        // The first frame runs with the pickup 20 m off, which shows that it is distance and not
        // mere existence that triggers the collection.
        auto obj    = Spawn("AmmoPowerUp", home + Vector3(0, 0, 20));
        Engine::Step();
        EXPECT_TRUE(obj->activeSelf()) << "out of reach";
        // Clearing here limits the later count to this case's pickup sound.
        AudioHistory::Clear();
        // The pickup is brought to the weapon holder, half a metre to its side, while the player
        // stays where he is.
        obj->transform()->SetPosition(Holder()->transform()->position() + Vector3(0.5f, 0, 0));
        Engine::Step();
        EXPECT_EQ(weapon->bulletsLeft, c.magazineAfter);
        EXPECT_EQ(weapon->ammo, c.reserveAfter);
        EXPECT_EQ(Banner("PowerUp"), Localized(c.banner));
        EXPECT_EQ(AudioHistory::Count("Sounds/AmmoPickup"),
                  std::string(c.banner) == "Ammo Full!" ? 0 : 1);
        EXPECT_FALSE(obj->activeSelf());
        // The collected pickup is only inactive, so it is destroyed here before the next case
        // spawns its own.
        Destroy(obj);
        QuietBanners();
    }
}

// Touched: magazine and reserve together; the box stays for the next time. A full gun gets the
// banner, except the first time in mission 7, where the box hands out the weapons.
TEST_F(PickupsTest, AnAmmoBoxRefillsByTouchAndStays) {
    // The first touch fills the magazine from 10 to 30 and adds 60 to the reserve, 50 to 110. The
    // second adds 60 again, but 170 is cut to the cap of 120. By the third touch both are full.
    auto weapon = InHand(10, 50);
    auto box    = Spawn("AmmoBox", home + Vector3(0, -1, 20))->GetComponent<AmmoPickup>();
    Engine::Step();
    // The box stands 1 m below home's height, so a metre above it puts the player at the height he
    // settled at.
    const Vector3 inside = box->transform()->position() + Vector3(0, 1, 0);
    MovePlayer(inside);
    Frames(3);
    EXPECT_EQ(weapon->bulletsLeft, 30);
    EXPECT_EQ(weapon->ammo, 110) << "ammoToAdd 60";
    EXPECT_EQ(Banner("PowerUp"), Localized("Ammo Picked..."));
    EXPECT_TRUE(box->gameObject()->activeSelf());
    QuietBanners();
    // Leaving and coming back makes a new touch; staying inside would not show whether the box can
    // be used again.
    MovePlayer(home);
    Frames(3);
    MovePlayer(inside);
    Frames(3);
    EXPECT_EQ(weapon->ammo, 120) << "again, up to the cap";
    QuietBanners();
    MovePlayer(home);
    Frames(3);
    MovePlayer(inside);
    Frames(3);
    EXPECT_EQ(Banner("PowerUp"), Localized("Ammo Full!"));
    EXPECT_TRUE(box->gameObject()->activeSelf());
}

TEST_F(PickupsTest, MissionSevensAmmoBoxHandsOutTheWeaponsOnce) {
    auto& game                   = GameState::GetInstance();
    // The mission is changed after the scene was built, so it must be set before the box is
    // spawned and runs its first frame.
    game.currentMission          = Mission::k_JungleNight_First;
    // Switching starts out forbidden, so finding it allowed afterwards is the work of the box.
    game.shouldAllowWeaponSwitch = false;
    auto list                    = Objectives();
    auto checkpoint              = GameObject::Create("Extraction");
    checkpoint->tag              = "Checkpoint";
    // The gun is already full, so an ordinary box would answer with the full banner here; only the
    // hand-out explains the other text.
    InHand(30, 120);
    auto box = Spawn("WeaponsAmmoBox", home + Vector3(0, -1, 20))->GetComponent<AmmoPickup>();
    Engine::Step();
    // The label must exist beforehand, or its absence after the touch would prove nothing.
    ASSERT_TRUE(box->transform()->Find("CollectAmmoText"));
    const Vector3 inside = box->transform()->position() + Vector3(0, 1, 0);
    LogCapture    log;
    MovePlayer(inside);
    Frames(3);
    const float handedOut = Time::time();
    EXPECT_TRUE(game.shouldAllowWeaponSwitch);
    EXPECT_EQ(Banner("PowerUp"), Localized("Weapons Equipped!"));
    EXPECT_TRUE(log.Contains("CollectAmmoText CollectAmmoText"));
    EXPECT_FALSE(box->transform()->Find("CollectAmmoText"));
    EXPECT_TRUE(list->missionObjectives[0].isComplete);
    // A reference to a destroyed object tests false, so this checks that the object tagged
    // Checkpoint was removed.
    EXPECT_FALSE(checkpoint);
    EXPECT_TRUE(box->gameObject()->activeSelf());
    const std::string second = list->missionObjectives[1].objective;
    auto              notice = ::player::FindTagged("Notification");
    // The wait ends 3.2 s after the recorded time. That time is read up to three frames after the
    // touch itself, and the extra 0.2 s leaves room for the 3 s delay to run out.
    RunGameTime(3.2f - (Time::time() - handedOut));
    EXPECT_EQ(notice->GetComponentInChildren<Text>(true)->text, Localized(second))
        << "the next objective, 3 s later";

    QuietBanners();
    MovePlayer(home);
    Frames(3);
    // The box looks up the gun by this value, and with any slot but 0 the one-slot holder would
    // have no gun to give it.
    game.currentWeapon = Guns::Unarmed;  // the test's gun holds only that slot
    MovePlayer(inside);
    Frames(3);
    EXPECT_EQ(Banner("PowerUp"), Localized("Ammo Full!")) << "only the first time";
}

// The gun in hand is looked up among the holder's slots only: a slot outside them is logged and
// refills nothing.
TEST_F(PickupsTest, APickupWithoutAGunInHandRefillsNothing) {
    auto weapon                            = InHand(10, 50);
    // The gun still exists and is short of rounds, but the state now names slot 7 of a holder with
    // one entry. Its counts must therefore stay at 10 and 50.
    GameState::GetInstance().currentWeapon = Guns::Sniper;  // the test's holder has one slot
    auto box = Spawn("AmmoBox", home + Vector3(0, -1, 20))->GetComponent<AmmoPickup>();
    Engine::Step();
    LogCapture log;
    MovePlayer(box->transform()->position() + Vector3(0, 1, 0));
    Frames(3);
    // The direct call repeats the attempt without a touch, so both ways in must leave the gun
    // alone.
    box->PickUpItem();
    EXPECT_TRUE(log.Contains("no weapon in slot 7"));
    EXPECT_EQ(weapon->bulletsLeft, 10);
    EXPECT_EQ(weapon->ammo, 50);
}

// The grenades go back to 3 only from 2 or fewer.
TEST_F(PickupsTest, TheGrenadeRefillOnlyAtTwoOrLess) {
    struct Case {
        int before, after;
    };
    // Going from 3 to 3 looks the same whether the refill ran or not, so the banner decides that
    // case. The 4 shows that a larger stock is not cut down to 3.
    const Case cases[] = {{0, 3}, {2, 3}, {3, 3}, {4, 4}};
    InHand(30, 120);
    auto          box    = Spawn("AmmoBox", home + Vector3(0, -1, 20));
    const Vector3 inside = box->transform()->position() + Vector3(0, 1, 0);
    Engine::Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // The count lives in the preferences, so it is written before each visit and read back
        // from there.
        PlayerPrefs::SetInt("Grenades", c.before);
        MovePlayer(inside);
        Frames(3);
        EXPECT_EQ(PlayerPrefs::GetInt("Grenades", 0), c.after);
        EXPECT_EQ(Banner("GrenadeUp") == Localized("Grenade Collected"), c.before <= 2);
        MovePlayer(home);
        // Besides letting the banner run out, these 3 s give the box the frames it needs to notice
        // that the player has left.
        QuietBanners();
        ::player::FindTagged("GrenadeUp")->GetComponentInChildren<Text>(true)->text.clear();
    }
}

// --- The tertiary weapon

TEST_F(PickupsTest, TheTertiaryPickupDrivesMissionsSevenAndTwentySeven) {
    struct Case {
        Mission mission;
        bool    finishes, handsOver, ticks, releases;
    };
    // The first mission ends the level and puts the sniper in the tertiary slot. The second
    // completes the first objective and releases the last wave. The third is the control: the
    // pickup is taken and nothing else changes.
    const Case cases[] = {
        {Mission::k_JungleNight_First, true, true, false, false},
        {Mission::k_SeaPortCollection, false, false, true, true},
        {Mission::k_JungleDay_Easy, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mission));
        auto& game               = GameState::GetInstance();
        game.currentMission      = c.mission;
        // The flag, the weapon and the held wave are all set to the opposite of what the pickup
        // may do, so nothing left from the previous case can pass for a result.
        game.shouldFinishLevel   = false;
        game.tertiaryWeapon      = Guns::M4;
        controller->holdLastWave = true;
        auto list                = Objectives();
        auto pickup              = Spawn("TertiaryWeaponPickup", home + Vector3(0, 0, 20));
        Engine::Step();
        AudioHistory::Clear();
        MovePlayer(pickup->transform()->position());
        Frames(3);
        // The pickup destroys itself, unlike the ammunition pickup that is only switched off, so
        // the reference itself turns false.
        EXPECT_FALSE(pickup) << "taken";
        EXPECT_EQ(AudioHistory::Count("Sounds/WeaponReady") >= 1, true);
        EXPECT_EQ(game.shouldFinishLevel, c.finishes);
        EXPECT_EQ(game.tertiaryWeapon == Guns::Sniper, c.handsOver);
        EXPECT_EQ(list->missionObjectives[0].isComplete, c.ticks);
        EXPECT_EQ(!controller->holdLastWave, c.releases);
        MovePlayer(home);
        // The list goes before the next case creates its own, so that a search for the objectives
        // cannot find the old one.
        Destroy(list->gameObject());
        RunGameTime(1);
    }
}

// --- Hazards

// One timer for everyone inside: at most one hit per delay, whoever takes it.
TEST_F(PickupsTest, ADamageZoneHurtsOncePerDelayOnOneSharedTimer) {
    auto zone = Spawn("DamageZone", home + Vector3(0, -1, 20));
    Engine::Step();
    const float before = player->hitPoints;
    MovePlayer(zone->transform()->position() + Vector3(0, 1, 0));
    // Three hits of 10 make the expected 30. The window ends 0.1 s after the third, so a small
    // drift in the frames does not change the number.
    RunGameTime(3.6f);  // hits at 0, 1.75 and 3.5 s
    EXPECT_FLOAT_EQ(before - player->hitPoints, 30);
    // The soldier stands 1.2 m off along both axes, inside the zone but clear of the player's
    // body.
    auto soldier = Soldier(zone->transform()->position() + Vector3(1.2f, 1, 1.2f));
    RunGameTime(3.5f);
    // The player's loss beyond the first 30 and the soldier's loss are added and divided by 10 a
    // hit. The next hits fall due at 5.25 and 7 s, and the window ends at 7.1 s. Separate timers
    // would give more than two. Which of them takes a hit is left open.
    const float hits = (before - player->hitPoints - 30 + (1000 - soldier->hitPoints)) / 10;
    EXPECT_FLOAT_EQ(hits, 2) << "two more delays: two hits between them";
}

TEST_F(PickupsTest, InstantDeathKillsThePlayerAndRemovesAnythingElse) {
    auto zone  = Spawn("InstantDeathZone", home + Vector3(0, -1.5f, 20));
    // The crate starts 3 m above the zone and on the other side from the player, so the two do not
    // collide.
    auto crate = GameObject::Create("Crate");
    crate->transform()->SetPosition(zone->transform()->position() + Vector3(2, 3, 0));
    auto part = GameObject::Create("Lid");
    part->transform()->SetParent(crate->transform(), false);
    // The only collider sits on the child while the body is on the parent. What touches the zone
    // is therefore the lid, and the crate has to be found through its body.
    part->AddComponent<BoxCollider>()->size = Vector3(0.3f);
    // This body is not kinematic, so gravity carries the crate down into the zone.
    crate->AddComponent<Rigidbody>();
    Engine::Step();
    const float before = player->hitPoints;
    MovePlayer(zone->transform()->position() + Vector3(-2, 1, 0));
    RunGameTime(1.5f);
    // The player stays inside for the whole 1.5 s, so the exact figure also shows that the blow
    // fell once and not on every frame.
    EXPECT_FLOAT_EQ(before - player->hitPoints, 201) << "maximum + 1";
    EXPECT_FALSE(crate) << "the body's whole object";
    EXPECT_TRUE(playerObj);
}

TEST_F(PickupsTest, TheCrushKillsOnlyOnce) {
    auto rig   = Spawn("MovingElevator", home + Vector3(0, 0, 30));
    auto crush = rig->GetComponentInChildren<ElevatorCrushCollider>();
    // The collider is detached before it is placed, so its new position is no longer tied to the
    // moving elevator.
    crush->transform()->SetParent(Ref<Transform>());  // held still for the test
    crush->transform()->SetPosition(home + Vector3(0, 0, 20));
    Engine::Step();
    AudioHistory::Clear();
    const float before = player->hitPoints;
    // The player survives the first visit thanks to his 5000 hit points, so the second is a real
    // entry that must add neither damage nor sound.
    for (int visit = 0; visit < 2; ++visit) {
        MovePlayer(crush->transform()->position());
        Frames(3);
        MovePlayer(home);
        Frames(3);
    }
    EXPECT_FLOAT_EQ(before - player->hitPoints, 201);
    EXPECT_EQ(AudioHistory::Count("Sounds/Squish"), 1);
    // This reads the newest entry in the history, so it holds only while nothing else plays after
    // the squish.
    EXPECT_NEAR(AudioHistory::Entries().back().volume, 0.75f, 1e-6f);
}

TEST_F(PickupsTest, TheLadderLetsThePlayerClimbWhileInside) {
    // The quiet ladder also covers the reset: its flag is raised inside, so the later check that
    // it is down again means something.
    for (bool audio : {true, false}) {
        SCOPED_TRACE(audio ? "climbing sounds" : "quiet ladder");
        auto ladder = Spawn("Ladder", home + Vector3(0, -1, 20));
        ladder->GetComponent<Ladder>()->playClimbingAudio = audio;
        Engine::Step();
        MovePlayer(ladder->transform()->position() + Vector3(0, 2, 0));
        Frames(3);
        EXPECT_TRUE(walker->climbing);
        EXPECT_EQ(walker->noClimbingSfx, !audio);
        MovePlayer(home);
        Frames(2);
        // The time is read two frames after the move, so the real exit may be about 0.03 s
        // earlier. The tolerance of 0.05 s below covers that.
        const float left = Time::time();
        EXPECT_FALSE(walker->climbing);
        EXPECT_FALSE(walker->noClimbingSfx);
        EXPECT_NEAR(walker->landStartTime, left + 0.25f, 0.05f);
        Destroy(ladder);
        RunGameTime(1);
    }
}

// --- Water

class WaterTest : public PickupsTest {
  protected:
    // The look is set before any pool exists, in values that differ from the underwater ones and
    // can be compared exactly after surfacing. The music loops so that it cannot end by itself
    // during a long dive.
    void SetUp() override {
        PickupsTest::SetUp();
        RenderSettings::fog          = false;
        RenderSettings::ambientLight = Color(0.4f, 0.4f, 0.4f, 1);
        sun                          = GameObject::Create("Sun")->AddComponent<Light>();
        sun->color                   = Color(1, 0.95f, 0.8f, 1);
        RenderSettings::sun          = sun;
        music                        = GameObject::Create("Music")->AddComponent<AudioSource>();
        music->SetClip(AudioClip::Load("Music/Menu"));
        music->loop = true;
        music->Play();
    }
    // A pool whose surface stands at `surface` m above the floor, beside the player.
    Ref<WaterZone> Pool(float surface, Vector3 offset = {0, 0, 12}) {
        auto obj = Spawn("WaterZone", Vector3(home.x, 0, home.z) + offset + Vector3(0, surface, 0));
        auto water                    = obj->GetComponent<WaterZone>();
        water->aboveWaterAudioSources = {music};
        auto volume                   = obj->GetComponent<BoxCollider>();
        // The volume hangs from the surface and reaches 2 m below the floor. For a surface of 0.5
        // the box is 2.5 high with its centre 1.25 down, spanning 0.5 to -2, so feet on the floor
        // are well inside.
        volume->size                  = Vector3(20, surface + 2, 20);
        volume->center                = Vector3(0, -(surface + 2) / 2, 0);
        // The first frame comes last, once the music and the volume are in place for the zone to
        // use.
        Engine::Step();
        return water;
    }
    // True only if every child is emitting, so a splash that starts in part does not count. Each
    // child must carry a particle system.
    static bool Splashed(const Ref<WaterZone>& water) {
        for (Transform* child : water->splashEffect->Children())
            if (!child->GetComponent<ParticleSystem>()->isEmitting()) return false;
        return true;
    }

    Ref<Light>       sun;
    Ref<AudioSource> music;
};

TEST_F(WaterTest, WalkingInMakesNoSplashJumpingInDoes) {
    auto water = Pool(0.5f);
    AudioHistory::Clear();
    const Vector3 pool = water->transform()->position();
    // The player keeps his standing height and so enters without falling, which is what separates
    // this from the drop below.
    MovePlayer(Vector3(pool.x, home.y, pool.z));  // standing on the floor, into the water
    RunGameTime(1);
    EXPECT_TRUE(walker->inWater);
    EXPECT_FALSE(walker->swimming) << "waist deep";
    EXPECT_EQ(AudioHistory::Count("Sounds/WaterLand"), 0);
    EXPECT_FALSE(Splashed(water));

    MovePlayer(home);
    RunGameTime(1);
    EXPECT_FALSE(walker->inWater) << "out again";
    MovePlayer(water->transform()->position() + Vector3(0, 3, 0));  // falls in from above
    // Waits at most 120 frames, 2 s at the usual rate, and stops on the frame of the splash sound,
    // so the emission is checked while the burst is still running.
    for (int i = 0; i < 120 && AudioHistory::Count("Sounds/WaterLand") == 0; ++i) Engine::Step();
    EXPECT_EQ(AudioHistory::Count("Sounds/WaterLand"), 1);
    EXPECT_TRUE(Splashed(water));
    const float top = water->transform()->position().y;
    // More time in the water must not repeat the sound: the splash belongs to the entry and not to
    // being inside.
    RunGameTime(1.5f);
    EXPECT_EQ(AudioHistory::Count("Sounds/WaterLand"), 1) << "once";
    // The effect is placed by the surface and not by the player. With the surface at 0.5,
    // FastSplash sits at 0.35 and the other children at 0.51.
    for (Transform* child : water->splashEffect->Children())
        EXPECT_NEAR(child->position().y,
                    child->gameObject()->name == "FastSplash" ? top - 0.15f : top + 0.01f, 1e-3f);
}

// Under the surface: the breath is held (and runs out), the level's sounds give way to the
// underwater loop and the underwater look applies; back above, the scene's own look returns at
// once, though the player is still in the water.
TEST_F(WaterTest, DivingHoldsTheBreathAndSurfacingRestoresTheScene) {
    auto water = Pool(4);
    // The surface is at 4 m, so the player starts about 1 m above the floor with 3 m of water over
    // him.
    MovePlayer(water->transform()->position() + Vector3(0, -3, 0));
    RunGameTime(0.5f);
    EXPECT_TRUE(walker->swimming);
    EXPECT_TRUE(walker->belowWater);
    EXPECT_TRUE(walker->holdingBreath);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 15);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.15f);
    EXPECT_TRUE(water->underwaterSource->isPlaying());
    EXPECT_TRUE(music->isPaused());
    EXPECT_TRUE(water->particlesEffect->enableEmission);
    // The water plane is turned over while the view is below it, and turned back once above, as
    // the last check confirms.
    EXPECT_NEAR(water->waterPlane->eulerAngles().z, 180, 1e-3f);

    const float before = player->hitPoints;
    // With the 0.5 s already spent below, this makes 16.1 s, just past the 15 s of breath.
    RunGameTime(15.6f);
    EXPECT_LT(player->hitPoints, before) << "drowning after 15 s of held breath";

    auto pool = water->transform();
    // The water is lowered instead of raising the player. The surface drops from 4 to 1.4 m while
    // the volume still reaches below the floor, so he stays in the water with his head out.
    pool->SetPosition(pool->position() - Vector3(0, 2.6f, 0));  // the surface now below the eyes
    RunGameTime(0.1f);
    EXPECT_TRUE(walker->inWater) << "still in the volume";
    EXPECT_FALSE(walker->holdingBreath);
    EXPECT_FALSE(RenderSettings::fog);
    // Colours are compared exactly: the scene's values must come back as they were, not merely
    // close to them.
    EXPECT_EQ(RenderSettings::ambientLight, Color(0.4f, 0.4f, 0.4f, 1));
    EXPECT_EQ(sun->color, Color(1, 0.95f, 0.8f, 1));
    EXPECT_FALSE(music->isPaused());
    EXPECT_FALSE(water->underwaterSource->isPlaying());
    EXPECT_NEAR(water->waterPlane->eulerAngles().z, 0, 1e-3f);
}

// --- The "use" pickups and the pool

TEST_F(PickupsTest, UsePickupsHealAndGiveAmmo) {
    player->hitPoints   = 150;
    // The box only serves as an object to carry the component, and it stands 40 m away so that its
    // own ammunition plays no part.
    auto health         = Spawn("AmmoBox", home + Vector3(0, 0, 40));
    auto medkit         = health->AddComponent<HealthPickup>();
    // The pickup must outlast its first use, because it is called again at full health.
    medkit->removeOnUse = false;
    medkit->PickUpItem();
    // One use gives 25: 150 becomes 175, below the maximum of 200 and so not cut.
    EXPECT_FLOAT_EQ(player->hitPoints, 175);
    player->hitPoints = 200;
    medkit->PickUpItem();
    EXPECT_FLOAT_EQ(player->hitPoints, 200) << "full: nothing";

    auto weapon         = InHand(30, 50);
    // The gun counts as already owned, so taking the same weapon gives ammunition instead: the
    // full magazine stays and the reserve gains one magazine, 50 + 30 = 80.
    weapon->haveWeapon  = true;
    auto obj            = GameObject::Create("Rifle");
    auto rifle          = obj->AddComponent<WeaponPickup>();
    rifle->weaponNumber = 0;
    rifle->weaponshop   = true;  // takes itself at its first frame
    // The pickup acts in its first frame and clears its flag, so later frames do not take it
    // again.
    Engine::Step();
    EXPECT_EQ(weapon->ammo, 80);
    EXPECT_FALSE(rifle->weaponshop);
}

TEST_F(PickupsTest, ThePickupPoolHandsOutAndTakesBack) {
    auto manager = GameObject::Create("Pool")->AddComponent<AmmoPickupManager>();
    auto a = GameObject::Create("A"), b = GameObject::Create("B");
    // The pool is filled before the first frame, in which its objects are switched off to wait for
    // use.
    manager->ammoPickupPool = {a, b};
    Engine::Step();
    EXPECT_FALSE(a->activeSelf());
    // Objects come out in list order, and an empty pool gives a null reference instead of creating
    // another.
    EXPECT_EQ(manager->GetPickupFromPool(), a);
    EXPECT_EQ(manager->GetPickupFromPool(), b);
    EXPECT_FALSE(manager->GetPickupFromPool()) << "all out";
    // The return is delayed by 0.5 s: the object is still active at 0.4 s and switched off by 0.6
    // s.
    manager->ReturnBulletToPool(a, 0.5f);
    RunGameTime(0.4f);
    EXPECT_TRUE(a->activeSelf());
    RunGameTime(0.2f);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(AmmoPickupManager::instance, manager);
}

}  // namespace
