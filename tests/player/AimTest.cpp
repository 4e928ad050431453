// The zoom latch in its three modes, the crosshair's scale and visibility, and autofire.

#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/Ironsights.h"
#include "tests/player/PlayerFixture.h"

namespace {

// Presses and releases the zoom through the input object, runs the engine for set times and reads
// back what the player has become: zoomed or not, crosshair size and alpha, autofire lock and fire
// flag. The weapon is switched off after it is given, so aimDistance and targetlock can be written
// by hand. Table rows share one player, and the zoom state one row leaves is where the next
// begins.
class AimTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Build();
        Settle();
        weapon = GiveWeapon();
        weapon->SetEnabled(false);  // the cases set what the weapon's aim ray would find
        sights = playerObj->GetComponentInChildren<Ironsights>(true);
        GameState::GetInstance().currentWeapon = GameState::AllGuns::Mp5;
    }
    Ref<Image> Crosshair() const {
        return player->CrosshairGuiObjInstance->GetComponentInChildren<Image>(true);
    }
    Ref<WeaponBehavior> weapon;
    Ref<Ironsights>     sights;
};

// Each step holds or releases the zoom for a while; zoomed is read at its end.
TEST_F(AimTest, TheZoomLatchFollowsItsMode) {
    using Z = Ironsights::zoomType;
    struct Step {
        bool  hold;
        float seconds;
        bool  zoomed;
    };
    struct Case {
        const char*       name;
        Z                 mode;
        std::vector<Step> steps;
    };
    // Every row ends released and unzoomed, which the next row relies on. In the mode called both,
    // 0.2 s counts as a tap and 0.6 s as a hold.
    const Case cases[] = {
        {"hold: zoomed while held", Z::hold, {{true, 0.2f, true}, {false, 0.1f, false}}},
        {"toggle: a press turns it on, the next off",
         Z::toggle,
         {{true, 0.2f, true}, {false, 0.1f, true}, {true, 1, false}, {false, 0.1f, false}}},
        {"both: a tap toggles",
         Z::both,
         {{true, 0.2f, true}, {false, 0.1f, true}, {true, 0.2f, false}, {false, 0.1f, false}}},
        {"both: a hold is momentary", Z::both, {{true, 0.6f, true}, {false, 0.1f, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sights->zoomMode = c.mode;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            s.hold ? input->ZoomDown() : input->ZoomUp();
            RunGameTime(s.seconds);
            EXPECT_EQ(player->zoomed, s.zoomed) << "step " << i;
        }
    }
}

TEST_F(AimTest, TheCrosshairScalesWithTheAimDistance) {
    const float                   base    = 0.09f * static_cast<float>(Screen::height());
    // The points fit a straight line from 1.5 at 15 to 0.5 at 85, flat beyond both ends: at 50 it
    // gives 1.5 - 35 / 70 = 1.0.
    const std::pair<float, float> cases[] = {
        {5, 1.5f}, {15, 1.5f}, {50, 1.0f}, {85, 0.5f}, {300, 0.5f}};
    for (const auto& [distance, factor] : cases) {
        SCOPED_TRACE(distance);
        weapon->aimDistance = distance;
        RunGameTime(1);
        EXPECT_NEAR(player->factor, factor, 1e-3f);
        const Vector2 size = Crosshair()->GetComponent<RectTransform>()->sizeDelta;
        EXPECT_NEAR(size.x, base * factor, 0.05f);
        EXPECT_NEAR(size.y, base * factor, 0.05f);
    }
}

TEST_F(AimTest, TheCrosshairHidesWhileAimingAndComesBackAfterAFifthOfASecond) {
    // In toggle mode the release changes nothing, so leaving the aim takes a second press.
    sights->zoomMode = Ironsights::zoomType::toggle;
    Frames(2);
    EXPECT_FLOAT_EQ(Crosshair()->color.a, 0.25f);
    input->ZoomDown();
    Frames(3);
    ASSERT_TRUE(player->zoomed);
    EXPECT_FLOAT_EQ(Crosshair()->color.a, 0);
    input->ZoomUp();
    Frames(2);
    input->ZoomDown();  // off again
    Frames(2);
    ASSERT_FALSE(player->zoomed);
    // Measured from the recorded stop, since frames have already passed by now. The readings at
    // about 0.15 s and at 0.25 s enclose the fifth of a second.
    const float stopped = player->zoomStopTime;
    RunGameTime(0.15f);
    EXPECT_FLOAT_EQ(Crosshair()->color.a, 0);
    while (Time::time() < stopped + 0.25f) Engine::Step();
    EXPECT_FLOAT_EQ(Crosshair()->color.a, 0.25f);
}

// Autofire fires while a target is locked, only in play; the lock clears as soon as any of its
// conditions fails, so the fire flag never sticks.
TEST_F(AimTest, AutofireFollowsTheLockAndClearsWhenItFails) {
    PlayerPrefs::SetInt("autofire", 1);
    struct Case {
        const char* name;
        bool        targetlock;
        int         autofire;
        bool        zoomed;
        bool        locked;
    };
    // The last three rows each break one condition of the first, so a wrong result points at that
    // condition.
    const Case cases[] = {
        {"a target under the crosshair", true, 1, false, true},
        {"the target is gone", false, 1, false, false},
        {"autofire switched off", true, 0, false, false},
        {"aiming hides the crosshair", true, 1, true, false},
    };
    sights->zoomMode = Ironsights::zoomType::toggle;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        weapon->targetlock = c.targetlock;
        PlayerPrefs::SetInt("autofire", c.autofire);
        // A press flips the zoom here, so it is sent only when the row needs the other state; only
        // the last row does.
        if (player->zoomed != c.zoomed) {
            input->ZoomDown();
            Frames(2);
            input->ZoomUp();
        }
        Frames(3);
        EXPECT_EQ(player->autofireTargetLocked, c.locked);
        EXPECT_EQ(input->fireHold, c.locked);
    }
    // Locked again, then the screen leaves play: no fire.
    input->ZoomDown();
    // The table ended zoomed, so this press ends the aim. The 0.3 s wait below outlasts the
    // crosshair's hidden time, during which no lock is expected.
    Frames(2);
    input->ZoomUp();
    RunGameTime(0.3f);
    weapon->targetlock = true;
    PlayerPrefs::SetInt("autofire", 1);
    Frames(3);
    // Without this check the last expectation could pass with a flag that was never set.
    ASSERT_TRUE(input->fireHold);
    screens->stateGame = GUIManagerInGame::GamePlayState::PAUSE;
    Engine::Step();
    EXPECT_FALSE(input->fireHold);
}

}  // namespace
