// The sights and the gun sway: the field of view while sprinting and back, the weapon camera
// trailing it, the sniper scope and its slider, the kick-back after a shot, the sway's limits by
// pose, and both holding their values while the clock stands.

#include <cmath>

#include "engine/input/AxisJoystick.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "player/GunSway.h"
#include "tests/player/WeaponsFixture.h"

namespace {

class SightsTest : public WeaponsTest {
  protected:
    void Start(Gun primary) {
        Loadout loadout;
        loadout.primary = primary;
        BuildWith({}, loadout);
        Ready();
        weapon = InHand();
        ASSERT_TRUE(weapon);
        ASSERT_EQ(Current(), primary);
        sights = weapon->IronsightsComponent;
        ASSERT_TRUE(sights);
        axes = FindObjectOfType<AxisJoystick>();
        ASSERT_TRUE(axes);
        main            = Camera::main();
        weaponCamera    = holder->weaponCamera->GetComponent<Camera>();
        input->zoomHold = false;
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        WeaponsTest::TearDown();
    }

    Ref<WeaponBehavior> weapon;
    Ref<Ironsights>     sights;
    Ref<AxisJoystick>   axes;
    Ref<Camera>         main, weaponCamera;
};

// Sprinting forward widens the view to 85; stopping brings it back to 75 with the hip's 0.18 s
// smoothing. The weapon camera trails the main one by a frame, 20 degrees narrower.
TEST_F(SightsTest, SprintingWidensTheViewAndStoppingNarrowsItAgain) {
    Start(Gun::Mp5);
    EXPECT_NEAR(main->fieldOfView, 75, 0.01f);
    axes->Drive({0, 1});
    RunGameTime(1.5f);
    ASSERT_TRUE(walker->canRun);
    EXPECT_NEAR(main->fieldOfView, 85, 0.05f);
    axes->Release();
    float before = main->fieldOfView;
    Engine::Step();
    EXPECT_NEAR(weaponCamera->fieldOfView, before - 20, 1e-3f) << "last frame's value";
    RunGameTime(0.18f);
    EXPECT_GT(main->fieldOfView, 76) << "smoothed, not at once";
    EXPECT_LT(main->fieldOfView, 84);
    RunGameTime(1.5f);
    EXPECT_NEAR(main->fieldOfView, 75, 0.05f);
    before = main->fieldOfView;
    Engine::Step();
    EXPECT_NEAR(weaponCamera->fieldOfView, before - 20, 1e-3f);
}

// Aiming a sniper rifle shows the scope and hides the weapon camera; the slider's value v gives
// a field of view of minZoom + maxZoom - v. Lowering the sights takes the scope down.
TEST_F(SightsTest, TheSniperScopeZoomsByItsSlider) {
    Start(Gun::Sniper_2);
    ASSERT_TRUE(screens);
    auto slider = screens->sniperZoomSlider;
    ASSERT_TRUE(slider);
    ASSERT_TRUE(screens->sniperZoomScope);
    ASSERT_FALSE(screens->offOnSniperZoom.empty());
    input->ZoomDown();
    RunGameTime(0.2f);
    ASSERT_TRUE(player->zoomed);
    EXPECT_TRUE(slider->gameObject()->activeInHierarchy()) << "the slider can be dragged";
    EXPECT_TRUE(screens->sniperZoomScope->activeInHierarchy());
    EXPECT_FALSE(weaponCamera->enabled());
    for (const auto& obj : screens->offOnSniperZoom) EXPECT_FALSE(obj->activeSelf()) << obj->name;
    EXPECT_FLOAT_EQ(weaponCamera->fieldOfView, 1);

    const float lowest = screens->minZoom, highest = screens->maxZoom;
    for (float v : {lowest, highest, 20.0f}) {
        SCOPED_TRACE(v);
        slider->SetValue(v);
        RunGameTime(1);
        EXPECT_NEAR(main->fieldOfView, lowest + highest - v, 0.05f);
    }

    input->ZoomUp();
    RunGameTime(0.2f);
    ASSERT_FALSE(player->zoomed);
    EXPECT_FALSE(slider->gameObject()->activeSelf());
    EXPECT_FALSE(screens->sniperZoomScope->activeSelf());
    EXPECT_TRUE(weaponCamera->enabled());
    for (const auto& obj : screens->offOnSniperZoom) EXPECT_TRUE(obj->activeSelf()) << obj->name;
    RunGameTime(1.5f);
    EXPECT_NEAR(main->fieldOfView, 75, 0.05f);
    EXPECT_NEAR(weaponCamera->fieldOfView, 75 - 10, 0.1f) << "a sniper's weapon camera: -10";
}

// For 0.1 s after a shot the gun is pulled back, toward 0.025 at the hip and 0.0175 aiming,
// smoothed over 0.25 s, and then comes forward again.
TEST_F(SightsTest, TheGunKicksBackAfterAShot) {
    Start(Gun::Mp5);
    weapon->semiAuto = true;
    struct Case {
        const char* name;
        bool        aim;
        float       kick;
    };
    const Case cases[] = {{"at the hip", false, -0.025f}, {"aiming", true, -0.0175f}};
    float      deepest[2];
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        if (c.aim) input->ZoomDown();
        RunGameTime(1);
        ASSERT_EQ(player->zoomed, c.aim);
        ASSERT_NEAR(sights->zPosRec, 0, 1e-4f);
        weapon->bulletsLeft = weapon->bulletsPerClip;
        input->FireDown();
        Engine::Step();
        input->FireUp();
        ASSERT_LT(weapon->bulletsLeft, weapon->bulletsPerClip);
        const float shot = weapon->shootStartTime;
        deepest[i]       = 0;
        while (Time::time() < shot + 0.5f) {
            Engine::Step();  // the sights read the shot from the next frame on
            EXPECT_FLOAT_EQ(sights->zPosRecNext, Time::time() - shot < 0.1f ? c.kick : 0)
                << Time::time() - shot << " s after the shot";
            deepest[i] = std::min(deepest[i], sights->zPosRec);
        }
        EXPECT_LT(deepest[i], -0.002f) << "the gun moves back";
        RunGameTime(1.5f);
        EXPECT_NEAR(sights->zPosRec, 0, 1e-3f) << "and comes forward again";
        input->ZoomUp();
    }
    EXPECT_NEAR(deepest[1] / deepest[0], 0.0175f / 0.025f, 0.05f);
}

// The sway follows a stand-in camera turned at a steady rate: the sights' side and raise are the
// pose's gain times the turning rate, within the pose's limit.
TEST_F(SightsTest, TheSwayIsLimitedByPose) {
    Start(Gun::Mp5);
    auto sway = holder->GetComponent<GunSway>();
    ASSERT_TRUE(sway);
    auto look       = GameObject::Create("Look");
    sway->cameraObj = look;
    enum class Pose { Hip, Aiming, Sprinting };
    struct Case {
        const char* name;
        Pose        pose;
        float       yawRate, pitchRate;  // degrees/s
    };
    const Case cases[] = {
        {"hip, slow turn", Pose::Hip, 30, 0},
        {"hip, fast turn: limited", Pose::Hip, 900, 0},
        {"hip, looking down fast: limited", Pose::Hip, 0, 900},
        {"hip, slow turn left and up", Pose::Hip, -40, -20},
        {"aiming, slow turn", Pose::Aiming, 30, 10},
        {"aiming, fast turn: limited", Pose::Aiming, -900, 0},
        {"sprinting, slow turn", Pose::Sprinting, 100, 0},
        {"sprinting, fast turn: limited", Pose::Sprinting, 1800, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input->zoomHold = c.pose == Pose::Aiming;
        c.pose == Pose::Sprinting ? axes->Drive({0, 1}) : axes->Release();
        look->transform()->SetRotation(Quat::identity());
        RunGameTime(0.8f);
        ASSERT_EQ(player->zoomed, c.pose == Pose::Aiming);
        ASSERT_EQ(walker->canRun, c.pose == Pose::Sprinting);
        float yaw = 0, pitch = 0;
        for (int i = 0; i < 20; ++i) {
            yaw += c.yawRate * Engine::FrameTime();
            pitch += c.pitchRate * Engine::FrameTime();
            look->transform()->SetRotation(Quat::Euler(pitch, yaw, 0));
            Engine::Step();
        }
        const float zoomed   = weapon->swayAmountZoomed * sway->swayAmount;
        const float unzoomed = weapon->swayAmountUnzoomed * sway->swayAmount;
        float       gain = 0.00015f * unzoomed, limit = 0.035f * unzoomed;
        if (c.pose == Pose::Aiming) gain = 0.0001f * zoomed, limit = 0.025f * zoomed;
        if (c.pose == Pose::Sprinting) gain = 0.000025f * unzoomed, limit = 0.02f * unzoomed;
        EXPECT_NEAR(sights->side, std::clamp(-gain * c.yawRate, -limit, limit), 2e-4f);
        EXPECT_NEAR(sights->raise, std::clamp(gain * c.pitchRate, -limit, limit), 2e-4f);
    }
}

// With the clock standing the sights and the sway keep their last values: nothing is divided by
// a zero frame time.
TEST_F(SightsTest, AStandingClockKeepsTheSightsAndTheSway) {
    Start(Gun::Mp5);
    auto sway = holder->GetComponent<GunSway>();
    ASSERT_TRUE(sway);
    auto look       = GameObject::Create("Look");
    sway->cameraObj = look;
    axes->Drive({0, 1});
    for (int i = 0; i < 40; ++i) {
        look->transform()->SetRotation(Quat::Euler(0, 2.0f * static_cast<float>(i), 0));
        Engine::Step();
    }
    const Vector3 gunAt = weapon->transform()->localPosition();
    const float   side = sights->side, fov = main->fieldOfView;
    const auto    turn = holder->transform()->localRotation();
    Time::SetTimeScale(0);
    for (int i = 0; i < 30; ++i) {
        look->transform()->SetRotation(Quat::Euler(5.0f * static_cast<float>(i), 0, 0));
        Engine::Step();
    }
    EXPECT_EQ(weapon->transform()->localPosition(), gunAt);
    EXPECT_FLOAT_EQ(sights->side, side);
    EXPECT_FLOAT_EQ(main->fieldOfView, fov);
    EXPECT_FALSE(std::isnan(sights->raise));
    const auto now = holder->transform()->localRotation();
    EXPECT_FLOAT_EQ(now.x, turn.x);
    EXPECT_FLOAT_EQ(now.y, turn.y);
    EXPECT_FLOAT_EQ(now.w, turn.w);
}

}  // namespace
