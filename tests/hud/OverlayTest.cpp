// The hit and grenade direction rings, the knife-kill overlay and the frame-rate meter.

#include "hud/CanvasBloodEffects.h"
#include "hud/CanvasGrenadeEffects.h"
#include "hud/HUDFPS.h"
#include "tests/hud/MissionScreenFixture.h"

namespace {

// The ring test lights a marker by angle, steps a frame and reads the ring back through this
// function. It gives the index of the single lit marker, -1 when none is lit and -2 once a second
// is found, so stray markers also fail the comparison. Markers 2 and 5 lit give 2 at first, then
// -2.
int LitMarker(const std::vector<Ref<GameObject>>& markers) {
    int lit = -1;
    for (size_t k = 0; k < markers.size(); ++k)
        if (markers[k]->activeSelf()) lit = lit == -1 ? static_cast<int>(k) : -2;  // -2: several
    return lit;
}

TEST_F(MissionScreenTest, BothRingsLightTheMarkerOfTheAngle) {
    StartMission(Mission::k_JungleDay_Easy);
    auto blood   = CanvasBloodEffects::instance;
    auto grenade = CanvasGrenadeEffects::instance;
    ASSERT_EQ(blood->fireIndicators.size(), 8u);
    EXPECT_EQ(blood->angleGap, 45);
    // Each marker covers 45 degrees from its lower bound, and negative angles wrap: -1 becomes 359
    // and falls in marker 7. Adding 360 to -1e-6 in float rounds to exactly 360, and 360 / 45
    // would be index 8, past the last marker, so marker 0 is expected.
    const std::pair<float, int> cases[] = {{0, 0},   {44.9f, 0}, {45, 1},     {-1, 7},
                                           {180, 4}, {-180, 4},  {-1e-6f, 0}, {359.5f, 7}};
    for (const auto& [angle, marker] : cases) {
        SCOPED_TRACE(angle);
        RunFor(2.1f);  // every earlier marker out
        blood->EnableIndicator(angle);
        grenade->EnableIndicator(angle);
        Engine::Step();
        EXPECT_EQ(LitMarker(blood->fireIndicators), marker);
        EXPECT_EQ(LitMarker(grenade->fireIndicators), marker);
    }
}

TEST_F(MissionScreenTest, TheBloodOverlayPlaysWhileAMarkerIsLit) {
    StartMission(Mission::k_JungleDay_Easy);
    auto blood = CanvasBloodEffects::instance;
    blood->EnableIndicator(90);
    Engine::Step();
    EXPECT_EQ(blood->healthBloodAnimator->GetInteger("animstate"), 1);
    RunFor(1.9f);
    EXPECT_TRUE(blood->fireIndicators[2]->activeSelf());
    RunFor(0.15f);
    EXPECT_FALSE(blood->fireIndicators[2]->activeSelf());
    EXPECT_EQ(blood->healthBloodAnimator->GetInteger("animstate"), 0);

    // The grenade ring stays lit only while it is called again within its 0.1 s.
    auto grenade = CanvasGrenadeEffects::instance;
    // Thirty frames last 0.5 s, five times the hold of 0.1 s, so the marker stays lit only if each
    // call restarts the hold. -90 wraps to 270, and 270 / 45 = 6.
    for (int i = 0; i < 30; ++i) {
        grenade->EnableIndicator(-90);
        Engine::Step();
        EXPECT_TRUE(grenade->fireIndicators[6]->activeSelf()) << "frame " << i;
    }
    RunFor(0.15f);
    EXPECT_FALSE(grenade->fireIndicators[6]->activeSelf());
}

TEST_F(MissionScreenTest, AKnifeKillPlaysItsOverlayOnce) {
    StartMission(Mission::k_JungleDay_Easy);
    auto knife = CanvasBloodEffects::instance->knifeKillAnimator;
    CanvasBloodEffects::instance->PlayKnfieKillAnimation();
    EXPECT_EQ(knife->GetInteger("animState"), 1);
    RunFor(0.2f);
    EXPECT_TRUE(knife->GetCurrentAnimatorStateInfo(0).IsName("KnifeKill"));
    RunFor(1.1f);  // the state ends and its hook resets the parameter
    EXPECT_EQ(knife->GetInteger("animState"), 0);
    EXPECT_TRUE(knife->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(MissionScreenTest, TheFrameRateIsSmoothedTowardTheFrameTime) {
    StartMission(Mission::k_JungleDay_Easy);
    auto meter = HUDFPS::instance;
    ASSERT_TRUE(meter);
    // After the first frame of 1/60 s: a tenth of it, so ten times the rate.
    EXPECT_NEAR(meter->fps, 600, 1);
    Engine::Step();
    // Each frame moves deltaTime a tenth of the way to the frame time: 0.1 of it after one frame,
    // 0.19 after two.
    EXPECT_NEAR(meter->deltaTime, (1.f / 60) * (0.1f + 0.9f * 0.1f), 1e-6);
    RunFor(1);
    EXPECT_NEAR(meter->fps, 60, 0.5f);
    Engine::SetFrameTime(1.f / 30);
    // Five frames close 1 - 0.9^5, about 41 %, of the gap from 1/60 to 1/30 s, which gives roughly
    // 43 frames per second.
    Engine::RunFrames(5);
    EXPECT_GT(meter->fps, 30);
    EXPECT_LT(meter->fps, 60);
    Engine::RunFrames(60);
    EXPECT_NEAR(meter->fps, 30, 0.5f);
}

}  // namespace
