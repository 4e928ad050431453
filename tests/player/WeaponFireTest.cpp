// Firing at 60 frames per second: the fire modes, the readiness after a switch and after a
// sprint, the empty click, the mode switch, the shots counted for the statistics, the stealth
// alarms and the low-ammo offer.

#include "services/AdButtonScheduling.h"
#include "tests/player/WeaponsFixture.h"

namespace {

class WeaponFireTest : public WeaponsTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        BuildWith({});
        Ready();
        weapon = InHand();
        ASSERT_TRUE(weapon);
        ASSERT_EQ(Current(), Gun::Mp5);
        weapon->fireRate    = 0.097f;
        weapon->bulletsLeft = weapon->bulletsPerClip;
    }
    void Hold() { input->FireDown(); }
    void Release() { input->FireUp(); }

    Ref<WeaponBehavior> weapon;
};

TEST_F(WeaponFireTest, AutomaticFireShootsEverySixthFrameAtItsRate) {
    Hold();
    const std::vector<int> shots = ShotFrames(60);
    ASSERT_GE(shots.size(), 2u);
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_EQ(shots[i] - shots[i - 1], 6) << "between shots " << i - 1 << " and " << i;
    EXPECT_EQ(shots.size(), 10u);
    // The shot time sits a twentieth of a frame before the frame that fired.
    EXPECT_NEAR(Time::time() - weapon->shootStartTime, (59 - shots.back()) / 60.0f + 1.0f / 60 / 20,
                1e-4f);
}

TEST_F(WeaponFireTest, SemiAutomaticFiresOncePerPress) {
    weapon->semiAuto = true;
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        Hold();
        EXPECT_EQ(ShotFrames(40).size(), 1u) << "one shot however long it is held";
        Release();
        Frames(2);
    }
}

// Each case presses for `hold` frames, then waits; the burst fires its shots at the fire rate.
TEST_F(WeaponFireTest, ABurstFiresItsShotsAndFinishesWhenReleased) {
    struct Case {
        const char* name;
        int         hold;
        int         shots;
    };
    const Case cases[] = {
        {"held through: no fourth shot", 60, 3},
        {"released after the first shot: the burst finishes", 2, 3},
    };
    weapon->burstFire  = true;
    weapon->burstShots = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold();
        std::vector<int> shots = ShotFrames(c.hold);
        Release();
        for (int frame : ShotFrames(60 - c.hold)) shots.push_back(frame + c.hold);
        ASSERT_EQ(shots.size(), static_cast<size_t>(c.shots));
        EXPECT_EQ(shots[1] - shots[0], 6);
        EXPECT_EQ(shots[2] - shots[1], 6);
        Frames(2);  // the release is read
    }
    Hold();
    EXPECT_EQ(ShotFrames(30).size(), 3u) << "a new press, a new burst";
}

TEST_F(WeaponFireTest, TheModeCycleClicksAtEachSwitch) {
    struct Mode {
        bool semi, burst;
    };
    struct Case {
        const char*       name;
        bool              burstAndAuto;
        bool              burstOnObject;
        std::vector<Mode> after;  // the mode after each press, starting from semi-automatic
    };
    const Case cases[] = {
        {"with burst in the cycle",
         true,
         false,
         {{false, true}, {false, false}, {true, false}, {false, true}}},
        {"semi and automatic", false, false, {{false, false}, {true, false}, {false, false}}},
        {"semi and the object's burst", false, true, {{false, true}, {true, true}}},
    };
    weapon->fireModeSelectable = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weapon->burstAndAuto = c.burstAndAuto;
        weapon->burstFire    = c.burstOnObject;
        weapon->semiAuto     = true;
        for (size_t i = 0; i < c.after.size(); ++i) {
            const int clicks     = AudioHistory::Count("Sounds/EmptyClick");
            input->fireModePress = true;
            Frames(3);
            input->fireModePress = false;
            Frames(2);
            EXPECT_EQ(weapon->semiAuto, c.after[i].semi) << "press " << i;
            EXPECT_EQ(weapon->burstFire, c.after[i].burst) << "press " << i;
            EXPECT_EQ(AudioHistory::Count("Sounds/EmptyClick"), clicks + 1) << "press " << i;
        }
    }
}

// A switch by the player: the new weapon fires once both the switch (0.87 s) and its own ready
// time have passed since it came up.
TEST_F(WeaponFireTest, AfterASwitchTheWeaponWaitsForItsReadyTime) {
    const float readyTimes[] = {0.6f, 1.2f};
    for (float ready : readyTimes) {
        SCOPED_TRACE(ready);
        holder->SelectWeaponNext();  // to the pistol, or back through the knife
        while (Current() != Gun::M1911) {
            RunGameTime(1.5f);
            holder->SelectWeaponNext();
        }
        const float asked = holder->switchTime;
        RunGameTime(0.3f);  // the pistol comes up
        auto pistol = Slot(Gun::M1911);
        ASSERT_EQ(InHand(), pistol);
        pistol->readyTime   = ready;
        pistol->semiAuto    = false;  // hold to fire as soon as it may
        pistol->bulletsLeft = pistol->bulletsPerClip;
        Hold();
        while (pistol->bulletsLeft == pistol->bulletsPerClip && Time::time() < asked + 3)
            Engine::Step();
        Release();
        const float shot     = pistol->shootStartTime;
        const float expected = std::max(asked + 0.87f, pistol->startTime + ready);
        EXPECT_GE(shot, expected - 1.0f / 60);
        EXPECT_LT(shot, expected + 1.0f / 60);
        RunGameTime(1.5f);
        holder->SelectWeaponNext();  // on to the knife
        RunGameTime(1.5f);
        holder->SelectWeaponNext();  // back to the primary
        RunGameTime(1.5f);
    }
}

// The end of a sprint (the gating's latch) holds fire for 0.4 s, 0.2 s with a pistol.
TEST_F(WeaponFireTest, AfterASprintTheWeaponWaitsItsRecoveryTime) {
    const std::pair<bool, float> cases[] = {{false, 0.4f}, {true, 0.2f}};
    for (const auto& [pistol, recovery] : cases) {
        SCOPED_TRACE(pistol ? "pistol" : "rifle");
        weapon->PistolSprintAnim = pistol;
        weapon->bulletsLeft      = weapon->bulletsPerClip;
        RunGameTime(1);
        const float before  = Time::time();
        weapon->sprintState = false;  // what a sprint leaves behind
        Frames(2);
        const float ended = weapon->recoveryTime;
        ASSERT_GE(ended, before) << "the gating latched the sprint's end";
        Hold();
        while (weapon->bulletsLeft == weapon->bulletsPerClip && Time::time() < ended + 2)
            Engine::Step();
        Release();
        EXPECT_GE(weapon->shootStartTime, ended + recovery - 1.0f / 60);
        EXPECT_LT(weapon->shootStartTime, ended + recovery + 1.0f / 60);
    }
}

TEST_F(WeaponFireTest, AnEmptyWeaponClicksOncePerPress) {
    weapon->bulletsLeft = 0;
    weapon->ammo        = 0;
    for (int press = 0; press < 2; ++press) {
        const int clicks = AudioHistory::Count("Sounds/EmptyClick");
        Hold();
        Frames(30);
        EXPECT_EQ(AudioHistory::Count("Sounds/EmptyClick"), clicks + 1) << "press " << press;
        Release();
        Frames(3);
    }
    weapon->ammo     = 10;  // with a reserve there is no click (the reload takes over)
    const int clicks = AudioHistory::Count("Sounds/EmptyClick");
    Hold();
    Frames(30);
    EXPECT_EQ(AudioHistory::Count("Sounds/EmptyClick"), clicks);
}

TEST_F(WeaponFireTest, ShotsAreCountedForTheStatisticsTheKnifesToo) {
    Hold();
    const size_t gunShots = ShotFrames(30).size();
    Release();
    EXPECT_EQ(ShotsFired(), static_cast<int>(gunShots));

    holder->SelectWeaponNext();  // pistol
    RunGameTime(1.5f);
    holder->SelectWeaponNext();  // knife
    RunGameTime(1.5f);
    ASSERT_EQ(Current(), Gun::Knife);
    auto knife = InHand();
    EXPECT_EQ(knife->damage, 2499);
    const int before = ShotsFired();
    Hold();
    RunGameTime(2);
    Release();
    EXPECT_GE(ShotsFired() - before, 2) << "swings count as shots";
    EXPECT_EQ(knife->bulletsLeft, knife->bulletsPerClip) << "a knife uses no ammunition";
}

// The offer wants the ammo trigger while the rounds left fall under a tenth of the reserve cap.
TEST_F(WeaponFireTest, LowAmmoMarksTheRewardedOffer) {
    auto offers = GameObject::Create("AdButtons")->AddComponent<AdButtonScheduling>();
    const struct {
        int  ammo, magazine;
        bool low;
    } cases[] = {{0, 0, true}, {10, 5, true}, {23, 0, true}, {24, 0, false}, {200, 30, false}};
    weapon->maxAmmo = 240;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ammo) + " + " + std::to_string(c.magazine));
        weapon->ammo        = c.ammo;
        weapon->bulletsLeft = c.magazine;
        Frames(3);
        EXPECT_EQ(offers->ammoLow, c.low);
    }
}

class StealthAlarmTest : public WeaponsTest {};

TEST_F(StealthAlarmTest, ALoudShotRaisesTheMissionsAlarm) {
    struct Case {
        Mission mission;
        Gun     gun;
        int     wave;
        bool    raised;
    };
    const Case cases[] = {
        {Mission::k_JungleNightStealth_Legendary, Gun::Mp5, 0, true},
        {Mission::k_JungleNightStealth_Legendary, Gun::M1911S, 0, false},
        {Mission::k_CompoundNight_StealthHostage, Gun::Mp5, 0, true},
        {Mission::k_CompoundNight_StealthHostage, Gun::M1911S, 0, false},
        {Mission::k_TunnelHostages_Legendary, Gun::Mp5, 0, true},
        {Mission::k_PathwayRescue_Hostage, Gun::Mp5, 0, true},
        {Mission::k_PathwayRescue_Hostage, Gun::Mp5, 1, false},
        {Mission::k_JungleDay_Easy, Gun::Mp5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mission)) + " " + GameState::NameOf(c.gun));
        Restart();
        Loadout loadout;
        loadout.primary = c.gun;
        BuildWith({.mission = c.mission}, loadout);
        Ready();
        for (int i = 0; i < 600 && holder->equipNight; ++i) Engine::Step();  // goggles first
        holder->SelectWeaponPrimary();  // some of these missions start with the knife
        RunGameTime(1.5f);
        ASSERT_EQ(Current(), c.gun);
        controller->currentWaveIndex = c.wave;
        controller->alarmRaised      = false;
        auto gun                     = InHand();
        gun->bulletsLeft             = gun->bulletsPerClip;
        input->FireDown();
        RunGameTime(0.5f);
        input->FireUp();
        EXPECT_LT(gun->bulletsLeft, gun->bulletsPerClip) << "it fired";
        EXPECT_EQ(controller->alarmRaised, c.raised);
    }
}

}  // namespace
