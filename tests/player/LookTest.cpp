// Touch look: the older HUD's start gate, the look area, the handover between fingers, and the
// sensitivity while firing and aiming.

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "player/FPSController.h"
#include "player/FPSInputController.h"
#include "player/Ironsights.h"
#include "player/SmoothMouseLook.h"
#include "tests/player/PlayerFixture.h"

namespace {

constexpr Vector2 kOnLookArea{800, 600};   // the look area's free part, right of the centre
constexpr Vector2 kOffLookArea{200, 600};  // the left of the screen

class LookTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        PlayerPrefs::SetFloat("Sensitivity", 3);
        Build();
        RunFor(2);  // the play panel shows 1.5 s after the begin
        look = playerObj->GetComponent<FPSController>();
        drag = playerObj->GetComponent<FPSInputController>();
    }
    // A finger down at `from`, dragged by `by` over `frames` frames, and left down.
    static void Drag(int finger, Vector2 from, Vector2 by, int frames) {
        InputInjector::TouchBegin(finger, from);
        Engine::Step();
        InputInjector::TouchDrag(finger, from + by, frames);
        Frames(frames);
    }
    Ref<FPSController>      look;
    Ref<FPSInputController> drag;
};

TEST_F(PlayerTest, TheOlderHudOpensTheLookHalfASecondAfterItStarts) {
    Build();
    EXPECT_TRUE(GUI_Controllerr::gameover);
    RunGameTime(0.45f);
    EXPECT_TRUE(GUI_Controllerr::gameover);
    RunGameTime(0.1f);
    EXPECT_FALSE(GUI_Controllerr::gameover);
}

TEST_F(LookTest, OnlyADragThatStartsOnTheLookAreaTurnsTheView) {
    struct Case {
        const char* name;
        Vector2     from;
        bool        turns;
    };
    const Case cases[] = {{"off the look area", kOffLookArea, false},
                          {"on the look area", kOnLookArea, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float yaw = look->rotationX;
        Drag(0, c.from, {60, 0}, 6);
        // Dragged over the look area from outside still does nothing.
        InputInjector::TouchEnd(0);
        Frames(2);
        EXPECT_EQ(look->rotationX != yaw, c.turns);
        EXPECT_EQ(drag->currPanningID, -1);
    }
    const Quaternion turned = playerObj->transform()->localRotation();
    EXPECT_GT(Quat::Angle(turned, Quat::identity()), 1.0f)
        << "the player object turns with the look";
}

// The second finger waits; when the first lifts it takes over from where it is, without a jump.
TEST_F(LookTest, AFingerHandsTheLookOver) {
    InputInjector::TouchBegin(0, kOnLookArea);
    Engine::Step();
    InputInjector::TouchBegin(1, kOnLookArea + Vector2(300, -200));
    Engine::Step();
    EXPECT_EQ(drag->currPanningID, 0);
    EXPECT_EQ(drag->secPanningID, 1);
    InputInjector::TouchEnd(0);
    Engine::Step();
    EXPECT_EQ(drag->currPanningID, 1);
    EXPECT_EQ(drag->secPanningID, -1);
    EXPECT_TRUE(drag->panning);

    const float yaw = look->rotationX;
    InputInjector::TouchMove(1, kOnLookArea + Vector2(302, -200));
    Engine::Step();
    const float turned = look->rotationX - yaw;
    EXPECT_GT(turned, 0) << "the second finger turns the view";
    EXPECT_LT(turned, 2 * 3.0f) << "by its own move of 2 pixels, not the gap to the first finger";
    InputInjector::TouchEnd(1);
    Engine::Step();
    EXPECT_FALSE(drag->panning);
}

TEST_F(LookTest, FiringAndASniperScopeSlowTheLook) {
    auto weapon      = GiveWeapon();
    auto sights      = playerObj->GetComponentInChildren<Ironsights>(true);
    sights->zoomMode = Ironsights::zoomType::toggle;
    sights->SetEnabled(false);  // the field of view is set by hand here, not by the sights
    Camera::main()->fieldOfView = 30;
    using G                     = GameState::AllGuns;
    struct Case {
        const char* name;
        G           gun;
        bool        firing, zoomed;
        float       sensitivity;
    };
    const Case cases[] = {
        {"at rest", G::Mp5, false, false, 3},
        {"firing", G::Mp5, true, false, 3 / 2.8f},
        {"zoomed rifle", G::Mp5, false, true, 3},
        {"zoomed sniper", G::Sniper, false, true, 3 * 30.f / 60},
        {"zoomed sniper firing", G::Sniper_2, true, true, 3 / 2.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameState::GetInstance().currentWeapon = c.gun;
        c.firing ? input->FireDown() : input->FireUp();
        if (player->zoomed != c.zoomed) {
            input->ZoomDown();
            Frames(2);
            input->ZoomUp();
        }
        Frames(2);
        ASSERT_EQ(player->zoomed, c.zoomed);
        EXPECT_FLOAT_EQ(look->sensitivityX, c.sensitivity);
        EXPECT_FLOAT_EQ(look->sensitivityY, c.sensitivity);
    }
    (void)weapon;
}

// The shots' climb sits on the camera's recoil look; dragging down past the look's pitch limit
// takes it back, so the view returns to the level; within the limit, or up, the climb stays.
TEST_F(LookTest, DraggingDownPastTheLimitTakesBackTheClimbOfTheShots) {
    auto climb = Camera::main()->transform()->parent()->GetComponent<SmoothMouseLook>();
    ASSERT_TRUE(climb);
    struct Case {
        const char* name;
        float       recoil, folded;  // climb on the recoil look: recoilY and rotationY
        float       dragY;           // pixels; the finger moving up the screen lowers the view
        float       climbAfter;      // rotationY + recoilY once the drag has ended
    };
    const Case cases[] = {
        {"no climb: the pitch stops at the limit", 0, 0, 200, 0},
        {"a climb of 30, dragged far down: all taken back", 30, 0, 200, 0},
        {"a folded climb of 20 and 10 of recoil: both taken back", 10, 20, 200, 0},
        {"a climb of 30, a small drag within the limit: kept", 30, 0, 4, 30},
        {"a climb of 30, dragged up: kept", 30, 0, -200, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look->rotationY = look->rotationYtemp = 0;
        climb->recoilY                        = c.recoil;
        climb->rotationY                      = c.folded;
        Drag(0, kOnLookArea, {0, c.dragY}, 10);
        InputInjector::TouchEnd(0);
        Frames(30);
        EXPECT_NEAR(climb->rotationY + climb->recoilY, c.climbAfter, 0.01f);
        EXPECT_GE(climb->recoilY, 0);
        EXPECT_GE(look->rotationY, look->minimumY);
        EXPECT_LE(look->rotationY, look->maximumY);
    }
}

TEST_F(LookTest, DraggingAgainstTheSideDriftOfTheShotsTakesItBack) {
    auto climb = Camera::main()->transform()->parent()->GetComponent<SmoothMouseLook>();
    ASSERT_TRUE(climb);
    struct Case {
        const char* name;
        float       drift;       // recoilX: degrees the shots turned the view to the right
        float       dragX;       // pixels; to the right turns the view right
        float       driftAfter;  // recoilX once the drag has ended
    };
    const Case cases[] = {
        {"drifted right, dragged far left: all taken back", 30, -300, 0},
        {"drifted left, dragged far right: all taken back", -30, 300, 0},
        {"drifted right, dragged further right: kept", 30, 300, 30},
        {"no drift: nothing to take", 0, -300, 0},
    };
    // The view's heading less the player's: what the drift still turns the view off the way the
    // player walks.
    auto apart = [&] {
        const Vector3 view = Camera::main()->transform()->forward();
        const Vector3 body = playerObj->transform()->forward();
        return Vec3::SignedAngle(Vector3(body.x, 0, body.z), Vector3(view.x, 0, view.z), Vec3::up);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look->rotationX = look->rotationXtemp = 0;
        climb->recoilX                        = c.drift;
        Frames(30);
        const float viewBefore = look->rotationX + climb->recoilX;
        Drag(0, kOnLookArea, {c.dragX, 0}, 10);
        InputInjector::TouchEnd(0);
        Frames(30);
        EXPECT_NEAR(climb->recoilX, c.driftAfter, 0.01f);
        EXPECT_NEAR(apart(), c.driftAfter, 0.5f);
        // The view turned by the drag either way.
        EXPECT_GT((look->rotationX + climb->recoilX - viewBefore) * c.dragX, 0);
    }
}

TEST_F(LookTest, ADragPastAFullTurnKeepsTheHeading) {
    // The same drag from a yaw of 0 and from just short of a full turn either way turns the
    // player by the same angle: the full turn comes back without a jump.
    auto heading = [&] {
        const Vector3 f = playerObj->transform()->forward();
        return Vec3::SignedAngle(Vec3::forward, Vector3(f.x, 0, f.z), Vec3::up);
    };
    auto turnedBy = [&](float startYaw, float dragX) {
        look->rotationX = look->rotationXtemp = startYaw;
        Frames(10);
        const float before = heading();
        Drag(0, kOnLookArea, {dragX, 0}, 10);
        InputInjector::TouchEnd(0);
        Frames(30);
        return std::remainder(heading() - before, 360.f);
    };
    for (const float dragX : {300.f, -300.f}) {
        SCOPED_TRACE(dragX);
        const float fromZero = turnedBy(0, dragX);
        ASSERT_GT(std::abs(fromZero), 5) << "the drag turns the view";
        EXPECT_NEAR(turnedBy(dragX > 0 ? 358 : -358, dragX), fromZero, 0.5f);
        EXPECT_LT(std::abs(look->rotationX), 360);
    }
}

}  // namespace

namespace {

// The drag tracker: y from the top, a press seeds the finger's slot, a drag gives the move and
// (smoothed) keeps half of it for the next frame; outside the area or its slots, nothing.
TEST(TouchScreenValTest, TracksEachFingersDragInsideItsArea) {
    Screen::SetResolution(1000, 800);
    TouchScreenVal tracker(Rect(500, 0, 500, 800));
    struct Step {
        const char* name;
        Vector2     at;
        int         finger, phase;
        bool        smooth;
        Vector2     delta;
    };
    const Step steps[] = {
        {"press", {600, 100}, 0, TouchScreenVal::Press, true, {0, 0}},
        {"drag right and up", {610, 120}, 0, TouchScreenVal::Drag, true, {10, -20}},
        {"still there: the smoothed rest", {610, 120}, 0, TouchScreenVal::Drag, true, {5, -10}},
        {"unsmoothed", {620, 120}, 0, TouchScreenVal::Drag, false, {12.5f, -5}},
        {"outside the area", {100, 120}, 0, TouchScreenVal::Drag, true, {0, 0}},
        {"a finger without a slot", {620, 120}, 5, TouchScreenVal::Drag, true, {0, 0}},
        {"another phase", {640, 120}, 0, 3, true, {0, 0}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        const Vector2 d = tracker.OnDragDirection(s.at, s.smooth, s.finger, s.phase);
        EXPECT_NEAR(d.x, s.delta.x, 1e-4f);
        EXPECT_NEAR(d.y, s.delta.y, 1e-4f);
    }
    Screen::Reset();
}

}  // namespace
