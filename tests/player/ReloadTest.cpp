// Reloading the weapon in hand: a whole magazine after reloadTime, a cartridge weapon one step at
// a time with its last step's block and its interruption by fire, the automatic reload of an
// empty magazine, the refusals, a switch cancelling, and the sights raised again afterwards.

#include "engine/input/AxisJoystick.h"
#include "engine/render/Camera.h"
#include "tests/player/WeaponsFixture.h"

namespace {

class ReloadTest : public WeaponsTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        BuildWith({});
        Ready();
        weapon = InHand();
        ASSERT_TRUE(weapon);
        ASSERT_TRUE(weapon->IronsightsComponent);
        axes = FindObjectOfType<AxisJoystick>();
        ASSERT_TRUE(axes);
    }
    void Load(int perClip, int perStep, int left, int reserve) const {
        weapon->bulletsPerClip  = perClip;
        weapon->bulletsToReload = perStep;
        weapon->bulletsLeft     = left;
        weapon->ammo            = reserve;
    }
    void PressReload() const {
        input->ReloadDown();
        Engine::Step();
        input->ReloadUp();
    }
    bool Reloading() const { return weapon->IronsightsComponent->reloading; }
    // Frames until the magazine changes or `seconds` pass; the game time it changed, or -1.
    float UntilMagazineChanges(float seconds) const {
        const int   before = weapon->bulletsLeft;
        const float until  = Time::time() + seconds;
        while (Time::time() < until) {
            Engine::Step();
            if (weapon->bulletsLeft != before) return Time::time();
        }
        return -1;
    }
    static float FieldOfView() { return Camera::main()->fieldOfView; }

    Ref<WeaponBehavior> weapon;
    Ref<AxisJoystick>   axes;
};

TEST_F(ReloadTest, AMagazineReloadsAfterReloadTime) {
    struct Case {
        const char* name;
        int         left, reserve;
        bool        reloads;
        int         leftAfter, reserveAfter;
    };
    const Case cases[] = {
        {"12 left, 100 in reserve", 12, 100, true, 30, 82},
        {"12 left, 5 in reserve: the reserve empties into it", 12, 5, true, 17, 0},
        {"18 needed, exactly 18 in reserve", 12, 18, true, 30, 0},
        {"a full magazine: the key does nothing", 30, 100, false, 30, 100},
        {"no reserve: the key does nothing", 12, 0, false, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(30, 30, c.left, c.reserve);
        const int sounds = AudioHistory::Count("Sounds/Reload");
        PressReload();
        EXPECT_EQ(Reloading(), c.reloads);
        EXPECT_EQ(AudioHistory::Count("Sounds/Reload"), sounds + (c.reloads ? 1 : 0));
        RunGameTime(weapon->reloadTime - 0.05f);
        EXPECT_EQ(weapon->bulletsLeft, c.left) << "nothing moves before reloadTime";
        RunGameTime(0.1f);
        EXPECT_FALSE(Reloading());
        EXPECT_EQ(weapon->bulletsLeft, c.leftAfter);
        EXPECT_EQ(weapon->ammo, c.reserveAfter);
    }
}

// 8 a magazine, one cartridge a step, 3 left and 10 in reserve: the first cartridge goes in at
// once, the others one per reloadTime; the last step plays its own sound.
TEST_F(ReloadTest, ACartridgeWeaponLoadsOneStepAtATime) {
    Load(8, 1, 3, 10);
    const int   steps = AudioHistory::Count("Sounds/Reload");
    const int   lasts = AudioHistory::Count("Sounds/ReloadLast");
    const float t0    = Time::time();
    PressReload();
    EXPECT_EQ(weapon->bulletsLeft, 4) << "the first step at once";
    EXPECT_TRUE(Reloading());
    for (int left = 5; left <= 8; ++left) {
        SCOPED_TRACE(left);
        const float at = UntilMagazineChanges(2);
        ASSERT_GT(at, 0);
        EXPECT_EQ(weapon->bulletsLeft, left);
        EXPECT_NEAR(at - t0, (left - 4) * weapon->reloadTime, 0.03f);
    }
    EXPECT_EQ(weapon->ammo, 5);
    EXPECT_EQ(AudioHistory::Count("Sounds/Reload"), steps + 4);
    EXPECT_EQ(AudioHistory::Count("Sounds/ReloadLast"), lasts + 1);
    // One more step marks the weapon as reloading for reloadTime, finds it full and ends.
    EXPECT_TRUE(Reloading());
    RunGameTime(weapon->reloadTime + 0.05f);
    EXPECT_FALSE(Reloading());
    EXPECT_EQ(weapon->bulletsLeft, 8);
    EXPECT_EQ(weapon->bulletsReloaded, 0);
    EXPECT_EQ(AudioHistory::Count("Sounds/Reload") + AudioHistory::Count("Sounds/ReloadLast"),
              steps + 4 + lasts + 1)
        << "the empty step is silent";
}

// The last step blocks firing and aiming for reloadLastTime (1.2 s), beyond the short wait of
// the step that follows it.
TEST_F(ReloadTest, TheLastCartridgeBlocksFireAndSightsForReloadLastTime) {
    weapon->reloadTime = 0.5f;
    weapon->semiAuto   = false;
    Load(8, 1, 6, 10);
    PressReload();
    ASSERT_GT(UntilMagazineChanges(1), 0);
    ASSERT_EQ(weapon->bulletsLeft, 8);
    const float last = weapon->reloadLastStartTime;
    EXPECT_NEAR(last, Time::time(), 0.02f);
    input->FireDown();
    input->ZoomDown();
    while (weapon->bulletsLeft == 8 && Time::time() < last + 2) {
        Engine::Step();
        if (Time::time() < last + weapon->reloadLastTime - 0.05f) {
            EXPECT_GT(FieldOfView(), 74) << "no aiming at " << Time::time() - last << " s";
        }
    }
    input->FireUp();
    const float shot = weapon->shootStartTime;
    EXPECT_GE(shot, last + weapon->reloadLastTime - 0.02f);
    EXPECT_LT(shot, last + weapon->reloadLastTime + 0.06f);
    RunGameTime(0.6f);
    EXPECT_LT(FieldOfView(), 70) << "the sights come up after the block";
}

// Fire held during a cartridge reload shoots once the magazine holds two steps and reloadTime
// has passed since the last step, and ends the reload; the cartridges loaded stay.
TEST_F(ReloadTest, FiringInterruptsACartridgeReload) {
    weapon->semiAuto = false;  // a semi-automatic press tries once, at the press
    Load(8, 1, 1, 10);
    PressReload();
    ASSERT_EQ(weapon->bulletsLeft, 2);
    const float firstStep = weapon->reloadEndTime;
    input->FireDown();
    const float shotAt = UntilMagazineChanges(3);
    input->FireUp();
    EXPECT_EQ(weapon->bulletsLeft, 1) << "a shot, not a cartridge";
    EXPECT_NEAR(shotAt - firstStep, weapon->reloadTime, 0.03f);
    EXPECT_FALSE(Reloading());
    RunGameTime(weapon->reloadTime * 2);
    EXPECT_EQ(weapon->bulletsLeft, 1) << "no further step";
    EXPECT_EQ(weapon->ammo, 9);
}

TEST_F(ReloadTest, AnEmptyMagazineReloadsByItself) {
    struct Case {
        const char* name;
        int         reserve;
        bool        sprint;
        int         leftAfter;
    };
    const Case cases[] = {
        {"standing", 100, false, 30},
        {"some reserve", 7, false, 7},
        {"no reserve", 0, false, 0},
        {"sprinting: not while the sprint lasts", 100, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sprint) {
            axes->Drive({0, 1});
            RunGameTime(0.5f);
            ASSERT_TRUE(walker->sprintActive);
        }
        Load(30, 30, 0, c.reserve);
        RunGameTime(0.1f);
        EXPECT_EQ(Reloading(), c.leftAfter > 0);
        RunGameTime(weapon->reloadTime);
        EXPECT_EQ(weapon->bulletsLeft, c.leftAfter);
        if (!c.sprint) continue;
        axes->Release();
        RunGameTime(weapon->reloadTime + 1);
        EXPECT_EQ(weapon->bulletsLeft, 30) << "once the sprint ends";
    }
}

TEST_F(ReloadTest, SprintingHardRefusesTheReload) {
    axes->Drive({0, 1});
    RunGameTime(0.5f);
    ASSERT_TRUE(walker->sprintActive);
    Load(30, 30, 12, 100);
    PressReload();
    EXPECT_FALSE(Reloading());
    RunGameTime(weapon->reloadTime + 0.1f);
    EXPECT_EQ(weapon->bulletsLeft, 12);
    EXPECT_EQ(weapon->ammo, 100);
}

// A switch stops the reload under way: the magazine stays as it was.
TEST_F(ReloadTest, ASwitchCancelsTheReload) {
    Load(30, 30, 12, 100);
    PressReload();
    ASSERT_TRUE(Reloading());
    RunGameTime(0.5f);
    holder->SelectWeaponNext();
    RunGameTime(weapon->reloadTime + 0.5f);
    EXPECT_EQ(weapon->bulletsLeft, 12);
    EXPECT_EQ(weapon->ammo, 100);
    EXPECT_FALSE(Reloading());
}

// Aiming when the reload starts lowers the sights and raises them at its end; a later reload
// that is refused raises them again too, lastZoomState staying set.
TEST_F(ReloadTest, ReloadingWhileAimingRaisesTheSightsAgain) {
    weapon->IronsightsComponent->zoomMode = Ironsights::zoomType::hold;
    Load(30, 30, 12, 100);
    input->ZoomDown();
    RunGameTime(0.3f);
    ASSERT_TRUE(player->zoomed);
    PressReload();
    EXPECT_FALSE(player->zoomed);
    EXPECT_TRUE(weapon->lastZoomState);
    RunGameTime(weapon->reloadTime - 0.1f);
    EXPECT_FALSE(player->zoomed);
    RunGameTime(0.2f);
    EXPECT_EQ(weapon->bulletsLeft, 30);
    EXPECT_TRUE(player->zoomed) << "aiming again";

    input->ZoomUp();
    RunGameTime(0.3f);
    ASSERT_FALSE(player->zoomed);
    ASSERT_FALSE(input->zoomHold);
    weapon->ammo = 0;
    weapon->StartCoroutine("Reload");  // as the automatic reload would: refused, no reserve
    EXPECT_TRUE(input->zoomHold);
    EXPECT_TRUE(weapon->lastZoomState);
    RunGameTime(0.1f);
    EXPECT_TRUE(player->zoomed);
}

// The first 2 s of a scene refuse every reload.
TEST_F(WeaponsTest, NoReloadInTheSceneFirstTwoSeconds) {
    BuildWith({});
    RunUntilSceneAge(1);
    auto weapon = InHand();
    ASSERT_TRUE(weapon);
    weapon->bulletsPerClip = weapon->bulletsToReload = 30;
    weapon->bulletsLeft                              = 12;
    weapon->ammo                                     = 100;
    input->ReloadDown();
    Engine::Step();
    input->ReloadUp();
    EXPECT_FALSE(weapon->IronsightsComponent->reloading);
    RunGameTime(weapon->reloadTime + 0.1f);
    EXPECT_EQ(weapon->bulletsLeft, 12);
    EXPECT_EQ(weapon->ammo, 100);
    input->ReloadDown();
    Engine::Step();
    input->ReloadUp();
    RunGameTime(weapon->reloadTime + 0.1f);
    EXPECT_EQ(weapon->bulletsLeft, 30) << "past 2 s it reloads";
}

}  // namespace
