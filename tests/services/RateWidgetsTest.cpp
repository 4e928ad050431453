// The rate popups' presentation pieces: the 29 easing curves, the panel fitted to the screen, and
// the two button shakers on real time, with and without ping-pong and loop.

#include <cmath>

#include "engine/base/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/DynamicCanvasScaler.h"
#include "services/RateMeShake.h"
#include "services/RateMeShake_AllAxes.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using E = RateMeShake_AllAxes::EasingType;

// Checks the popups' presentation pieces at the engine level, without the services. The easing
// functions are called directly, while the panel scaler and the two shakers sit on bare objects
// and are stepped frame by frame with Frames. Their starting pose is set before it can be captured
// as the rest pose, and positions and scales are then compared with values worked out by hand.
// Tests that build several scenes reset the engine between them.
class RateWidgetsTest : public EngineTest {
  protected:
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step();
    }
};

// Compares every curve with a table of expected values at five points. Back and elastic leave the
// range 0 to 1 on purpose: EaseInBack is about -0.08 at 0.3. The exponential curves miss an end by
// 2^-10, so EaseInExpo starts at 0.0009765625 and EaseOutExpo ends at 0.9990234. Clamping the
// results would break these rows.
TEST_F(RateWidgetsTest, EveryEasingCurveAtFivePoints) {
    const float points[] = {0, 0.3f, 0.5f, 0.7f, 1};
    const struct {
        E     type;
        float at[5];
    } curves[] = {
        {E::Linear, {0, 0.3, 0.5, 0.7, 1}},
        {E::Sine, {0, 0.2061074, 0.5, 0.7938926, 1}},
        {E::EaseInQuad, {0, 0.09, 0.25, 0.49, 1}},
        {E::EaseOutQuad, {0, 0.51, 0.75, 0.91, 1}},
        {E::EaseInOutQuad, {0, 0.18, 0.5, 0.82, 1}},
        {E::EaseInCubic, {0, 0.027, 0.125, 0.343, 1}},
        {E::EaseOutCubic, {0, 0.657, 0.875, 0.973, 1}},
        {E::EaseInOutCubic, {0, 0.108, 0.5, 0.892, 1}},
        {E::EaseInQuart, {0, 0.0081, 0.0625, 0.2401, 1}},
        {E::EaseOutQuart, {0, 0.7599, 0.9375, 0.9919, 1}},
        {E::EaseInOutQuart, {0, 0.0648, 0.5, 0.9352, 1}},
        {E::EaseInQuint, {0, 0.00243, 0.03125, 0.16807, 1}},
        {E::EaseOutQuint, {0, 0.83193, 0.96875, 0.99757, 1}},
        {E::EaseInOutQuint, {0, 0.03888, 0.5, 0.96112, 1}},
        {E::EaseInExpo, {0.0009765625, 0.0078125, 0.03125, 0.125, 1}},
        {E::EaseOutExpo, {0, 0.875, 0.96875, 0.9921875, 0.9990234}},
        {E::EaseInOutExpo, {0.0004882812, 0.03125, 0.5, 0.96875, 0.9995117}},
        {E::EaseInCirc, {0, 0.0460608, 0.1339746, 0.2858572, 1}},
        {E::EaseOutCirc, {0, 0.7141428, 0.8660254, 0.9539392, 1}},
        {E::EaseInOutCirc, {0, 0.1, 0.5, 0.9, 1}},
        {E::EaseInBack, {-0, -0.08019954, -0.0876975, 0.09286774, 1}},
        {E::EaseOutBack, {2.220446e-16, 0.9071323, 1.087697, 1.0802, 1}},
        {E::EaseInOutBack, {-0, -0.07883352, 0.5, 1.078834, 1}},
        {E::EaseInBounce, {0, 0.069375, 0.234375, 0.319375, 1}},
        {E::EaseOutBounce, {0, 0.680625, 0.765625, 0.930625, 1}},
        {E::EaseInOutBounce, {0, 0.045, 0.5, 0.955, 1}},
        {E::EaseInElastic, {0, -0.001222144, -0.02209709, 0.123461, 1}},
        {E::EaseOutElastic, {0, 0.876539, 1.022097, 1.001222, 1}},
        {E::EaseInOutElastic, {0, -0.009656781, 0.5, 1.009657, 1}},
    };
    // Goes with the cast of 29 below. A new curve that takes that value needs a row here, a new
    // count and another number for the out-of-table check.
    ASSERT_EQ(std::size(curves), 29u);
    for (const auto& c : curves)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(RateMeShake_AllAxes::Ease(c.type, points[i]), c.at[i], 2e-5)
                << "curve " << static_cast<int>(c.type) << " at " << points[i];
    // A value outside the table eases linearly.
    EXPECT_EQ(RateMeShake_AllAxes::Ease(static_cast<E>(29), 0.3f), 0.3f);
    // The same result on both sides of the middle: 0.25 is on the way up to 1, 0.75 on the way
    // back down.
    EXPECT_EQ(RateMeShake_AllAxes::PingPong(0.25f), 0.5f);
    EXPECT_EQ(RateMeShake_AllAxes::PingPong(0.75f), 0.5f);
}

// The fit is the smaller of (width - 100) / panel width and (height - 100) / panel height. On 1080
// x 1920 a 900 x 600 panel gets min(980 / 900, 1820 / 600), about 1.089, so the width decides.
TEST_F(RateWidgetsTest, ThePanelFitsTheScreenLessItsMargins) {
    const struct {
        const char* name;
        int         width, height;
        Vector2     panel;
        float       scale;
    } cases[] = {
        {"portrait: the width decides", 1080, 1920, {900, 600}, 980.0f / 900},
        {"landscape: the height decides", 1280, 720, {900, 600}, 620.0f / 600},
        {"a small screen shrinks it", 480, 320, {900, 600}, 220.0f / 600},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        Screen::SetResolution(c.width, c.height);
        Ref<GameObject> panel                           = GameObject::Create("Panel");
        panel->AddComponent<RectTransform>()->sizeDelta = c.panel;
        // Size and scale come before the scaler, which captures the scale and fits as it is added:
        // the checks below run without a frame. A scale of 2 shows that the fit multiplies the
        // panel's own scale and does not replace it.
        panel->transform()->SetLocalScale({2, 2, 1});
        panel->AddComponent<DynamicCanvasScaler>();
        EXPECT_NEAR(panel->transform()->localScale().x, 2 * c.scale, 1e-5) << c.name;
        EXPECT_NEAR(panel->transform()->localScale().y, 2 * c.scale, 1e-5) << c.name;
        // The screen turns: the next frame fits again, from the scale captured at creation.
        Screen::SetResolution(c.height, c.width);
        Frames(1);
        // Width and height have changed places. In the first case the fit is now min(1820 / 900,
        // 980 / 600), about 1.633, and the scale 2 * 1.633. Starting from the already fitted scale
        // would let the error grow with every turn.
        const float turned =
            std::min((c.height - 100.0f) / c.panel.x, (c.width - 100.0f) / c.panel.y);
        EXPECT_NEAR(panel->transform()->localScale().x, 2 * turned, 1e-5) << c.name;
    }
    // A panel without a size is left as it is.
    Engine::Reset();
    // Opened before the scaler is added, to catch what it logs at once. Two frames and a count of
    // 1 show that the message does not come back every frame.
    LogCapture      log;
    Ref<GameObject> bare = GameObject::Create("Bare");
    bare->AddComponent<DynamicCanvasScaler>();
    Frames(2);
    EXPECT_EQ(bare->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(log.Count("the panel has no size"), 1);
}

// The shake is a sine of 15 units around the resting x of 100 and starts without a call. Quarter
// periods land on its peak, middle and trough: 115, 100, 85, 100, then 115 again as the next
// period begins.
TEST_F(RateWidgetsTest, TheSidewaysShakeRunsOnRealTime) {
    Engine::SetFrameTime(0.375f);  // a quarter of the 1.5 s period
    Ref<GameObject> button = GameObject::Create("RateButton");
    button->transform()->SetLocalPosition({100, 20, 0});
    button->AddComponent<RateMeShake>();
    Time::SetTimeScale(0);  // the game frozen behind the popup
    const float x[] = {115, 100, 85, 100, 115};
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_NEAR(button->transform()->localPosition().x, x[i], 1e-3) << "frame " << i;
        EXPECT_EQ(button->transform()->localPosition().y, 20) << "frame " << i;
    }
}

// Runs the shake for one and a half periods in three modes. Without ping-pong s is 2 * phase - 1,
// so phase 0.25 gives -0.5 and x = -7.5. At the full period the phase is back at 0 and x at -15,
// where the single run stops and holds.
TEST_F(RateWidgetsTest, TheShakeOnAllAxesWithAndWithoutPingPongAndLoop) {
    struct Case {
        const char* name;
        bool        pingPong, loop;
        float       x[6];  // after each frame of 0.375 s (a quarter period), linear easing
    };
    // Ping-pong: phase 0.25 -> 0.5, 0.5 -> 1, 0.75 -> 0.5, 0 -> 0: s = 2 * phase - 1.
    const Case cases[] = {
        {"ping-pong", true, false, {0, 15, 0, -15, 0, 15}},
        {"loop", false, true, {-7.5f, 0, 7.5f, -15, -7.5f, 0}},
        {"once: the pose stays after one period", false, false, {-7.5f, 0, 7.5f, -15, -15, -15}},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Engine::SetFrameTime(0.375f);
        Ref<GameObject> button = GameObject::Create("Submit");
        // A resting y of 5 tells a pose that was kept or restored from one that was simply zeroed.
        button->transform()->SetLocalPosition({0, 5, 0});
        auto shake            = button->AddComponent<RateMeShake_AllAxes>();
        shake->pingPong       = c.pingPong;
        shake->loop           = c.loop;
        shake->easing         = E::Linear;
        shake->enableScale    = true;
        shake->enableRotation = true;
        Frames(1);  // the rest pose is taken on the first frame; the shake is still off
        shake->StartShake();
        // Frozen after the rest pose is taken and the shake started, so all six frames measured
        // below run on real time.
        Time::SetTimeScale(0);
        for (int i = 0; i < 6; ++i) {
            Frames(1);
            // Position, scale and rotation share one factor from -1 to 1. For x = -7.5 it is -0.5:
            // the scale is 1 + 0.5 * 0.05 = 1.025 and the angle -5 degrees.
            const float s = c.x[i] / 15;
            EXPECT_NEAR(button->transform()->localPosition().x, c.x[i], 1e-3) << c.name << " " << i;
            EXPECT_EQ(button->transform()->localPosition().y, 5) << c.name << " " << i;
            EXPECT_NEAR(button->transform()->localScale().x, 1 + std::fabs(s) * 0.05f, 1e-5)
                << c.name << " " << i;
            EXPECT_EQ(button->transform()->localScale().z, 1) << c.name << " " << i;
            // The engine reports angles from 0 up to 360, so the expected -5 is turned into 355,
            // while +5 becomes 365 and wraps back to 5.
            EXPECT_NEAR(button->transform()->localEulerAngles().z, std::fmod(s * 10 + 360, 360.0f),
                        1e-2)
                << c.name << " " << i;
        }
        EXPECT_EQ(shake->loop, c.pingPong || c.loop) << c.name << ": ping-pong forces the loop";
        // The rest pose must be back at once, with no frame in between, also after the single run
        // that was holding its last pose at -15.
        shake->StopShake();
        EXPECT_EQ(button->transform()->localPosition(), Vector3(0, 5, 0)) << c.name;
        EXPECT_EQ(button->transform()->localScale(), Vector3(1, 1, 1)) << c.name;
    }

    // Only while visible: a clear graphic keeps it still.
    Engine::Reset();
    Ref<GameObject> hidden = GameObject::Create("Hidden");
    hidden->AddComponent<RectTransform>();
    Ref<Image> image            = hidden->AddComponent<Image>();
    image->color.a              = 0;
    auto shake                  = hidden->AddComponent<RateMeShake_AllAxes>();
    shake->onlyShakeWhenVisible = true;
    EXPECT_FALSE(shake->IsUIVisible());
    // The start is accepted while the graphic is clear, but nothing moves. It is not lost either:
    // raising the alpha below sets the object moving without a second StartShake.
    shake->StartShake();
    Frames(3);
    EXPECT_EQ(hidden->transform()->localPosition().x, 0) << "clear: still";
    image->color.a = 1;
    EXPECT_TRUE(shake->IsUIVisible());
    Frames(3);
    // The shake keeps its default settings here, so the check asks for movement and not for an
    // exact position.
    EXPECT_NE(hidden->transform()->localPosition().x, 0);
    shake->SetEnabled(false);
    EXPECT_EQ(hidden->transform()->localPosition().x, 0) << "disabling restores the rest pose";
    // The alpha is still 1, so the clear graphic of the earlier check is not what makes it
    // invisible now.
    hidden->SetActive(false);
    EXPECT_FALSE(shake->IsUIVisible()) << "inactive";
}

}  // namespace
