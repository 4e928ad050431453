// The camera's kick and placement, footsteps, the floating origin, the screen fades, and the
// on-screen controls reaching the player's input.

#include "engine/audio/AudioHistory.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "player/CameraKick.h"
#include "player/Footsteps.h"
#include "player/LevelLoadFade.h"
#include "player/WorldRecenter.h"
#include "tests/player/PlayerFixture.h"

namespace {

// Degrees the camera is still turned away from its rest pose, where the local rotation is
// identity. Subtracting this from the 10 degrees a test sets gives how far the kick settled.
float KickLeft(const Ref<Camera>& camera) {
    return Quat::Angle(camera->transform()->localRotation(), Quat::identity());
}

// The kick settles 32/s in the scene's first second, 4/s after: eight times faster.
TEST_F(PlayerTest, TheKickDecaysEightTimesFasterInTheFirstSecond) {
    // The first measurement has to come straight after the build, while the scene is still in its
    // first second; the second one relies on Settle having run past that second.
    Build();
    auto       camera = Camera::main();
    const auto kick   = Quat::Euler(10, 0, 0);
    camera->transform()->SetLocalRotation(kick);
    Engine::Step();
    const float early = 10 - KickLeft(camera);
    Settle();
    camera->transform()->SetLocalRotation(kick);
    Engine::Step();
    const float late = 10 - KickLeft(camera);
    EXPECT_NEAR(early / late, 8, 0.1f);
    // One step of 1/60 s at 4/s takes off 4/60 of the 10 degrees, about 0.67. The early step at
    // 32/s takes off about 5.33, hence the ratio of 8.
    EXPECT_NEAR(late, 10 * 4 / 60.f, 0.02f);
}

// Each surface set gets a single, different clip, so counting that clip shows which set a step was
// drawn from. "Water" has no set and must fall back to defaultSteps.
TEST_F(PlayerTest, FootstepsFollowTheGroundsTag) {
    struct Case {
        const char* tag;
        const char* clip;
    };
    const Case cases[] = {{"Wood", "Sounds/Click"},
                          {"Metal", "Sounds/Pop"},
                          {"Dirt", "Sounds/HeadShot"},
                          {"Stone", "Sounds/GrenadeThrow"},
                          {"Water", "Sounds/Footstep1"} /* a surface tag without its own set */};
    Build();
    auto steps          = playerObj->GetComponent<Footsteps>();
    steps->woodSteps    = {"Sounds/Click"};
    steps->metalSteps   = {"Sounds/Pop"};
    steps->dirtSteps    = {"Sounds/HeadShot"};
    steps->stoneSteps   = {"Sounds/GrenadeThrow"};
    steps->defaultSteps = {"Sounds/Footstep1"};
    Settle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        floor->tag = c.tag;
        // The new tag is picked up while frames run, not by FootstepSfx itself, so materialType is
        // checked before a step is played.
        Frames(2);
        EXPECT_EQ(steps->materialType, c.tag);
        // Clearing here leaves only the one direct call below in the history.
        AudioHistory::Clear();
        steps->FootstepSfx();
        EXPECT_EQ(AudioHistory::Count(c.clip), 1);
    }
    PlayerPrefs::SetInt("soundfx", 2);
    AudioHistory::Clear();
    steps->FootstepSfx();
    EXPECT_TRUE(AudioHistory::Entries().empty()) << "no steps with the sound off";
}

// Past 700 m from the origin the world moves back under the player; the camera snaps to him for
// 0.3 s instead of gliding.
TEST_F(PlayerTest, TheWorldRecentresPast700Metres) {
    Build();
    Settle();
    auto          recenter = playerObj->GetComponent<WorldRecenter>();
    const Vector3 floorAt  = floor->transform()->position();
    const float   y        = playerObj->transform()->position().y;
    playerObj->transform()->SetPosition(Vector3(699, y, 0));
    Frames(2);
    EXPECT_NEAR(playerObj->transform()->position().x, 699, 0.1f);
    // A negative time means no recentring has happened yet; 699 m is still inside the limit.
    EXPECT_LT(recenter->worldRecenterTime, 0);

    // Neither axis reaches 700 here, but the distance does: the root of 500² + 500² is about 707
    // m. This shows that the limit applies to the distance and not to each axis.
    playerObj->transform()->SetPosition(Vector3(500, y, 500));
    Engine::Step();
    EXPECT_NEAR(recenter->worldRecenterTime, Time::time(), 1e-4f);
    EXPECT_NEAR(playerObj->transform()->position().x, 0, 0.1f);
    EXPECT_NEAR(playerObj->transform()->position().z, 0, 0.1f);
    // The floor moves by the same 500 m as the player on both axes, so their positions relative to
    // each other are unchanged.
    EXPECT_NEAR(floor->transform()->position().x, floorAt.x - 500, 0.1f);
    EXPECT_NEAR(floor->transform()->position().z, floorAt.z - 500, 0.1f);
    // One more frame is enough for the camera to be exactly over the player; a gliding camera
    // would still be on its way.
    Engine::Step();
    const Vector3 camera = Camera::main()->transform()->position();
    const Vector3 at     = playerObj->transform()->position();
    EXPECT_NEAR(camera.x, at.x, 1e-3f);
    EXPECT_NEAR(camera.z, at.z, 1e-3f);
}

TEST_F(PlayerTest, FadesRunTheirLengthAndAFadeOfZeroNeverShows) {
    Build();
    struct Case {
        const char* name;
        float       length;
        bool        fadeIn;
        float       alphaAtStart;
        float       gone;  // s of game time after which the overlay is gone
    };
    const Case cases[] = {{"fade in over 1 s", 1, true, 1, 1.05f},
                          {"fade out over 1 s", 1, false, 0, 1.05f},
                          {"fade in of 0", 0, true, 0, 0},
                          {"fade out of 0", 0, false, 0, 0.03f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto overlay = Instantiate(Prefabs::Load("LevelLoadFade"));
        auto image   = overlay->GetComponent<Image>();
        overlay->GetComponent<LevelLoadFade>()->FadeAndLoadLevel(Color(0, 0, 0, 1), c.length,
                                                                 c.fadeIn);
        // Read before any frame runs, so the call itself must set the starting alpha. A fade in of
        // length 0 starts at 0, not 1, so no black frame can show.
        EXPECT_FLOAT_EQ(image->color.a, c.alphaAtStart);
        EXPECT_EQ(overlay->layer, 14);
        if (c.length > 0) {
            RunGameTime(c.length / 2);
            EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
        }
        // This comes on top of the half length already run: a 1 s fade has had 1.55 s by the
        // check.
        RunGameTime(c.gone);
        Engine::Step();
        EXPECT_FALSE(overlay) << "removed";
        // A finished fade out may end fully opaque, so its bound is 1; a fade in, or one of zero
        // length, must end practically clear.
        EXPECT_LE(image->color.a, c.fadeIn || c.length == 0 ? 0.05f : 1.0f);
    }
    // The player's own start fade: black, 2 s, tagged "fadein".
    EXPECT_FALSE(GameObject::FindWithTag("fadein"));
}

TEST_F(PlayerTest, TheMissionStartsWithATwoSecondFadeFromBlack) {
    Build();
    auto fade = GameObject::FindWithTag("fadein");
    ASSERT_TRUE(fade);
    EXPECT_NEAR(fade->GetComponent<Image>()->color.a, 1, 0.02f);
    RunGameTime(1);
    EXPECT_NEAR(fade->GetComponent<Image>()->color.a, 0.5f, 0.02f);
    // 2.1 s in all, just past the fade's 2 s.
    RunGameTime(1.1f);
    EXPECT_FALSE(fade);
}

// Press and release of each control reach its handlers; a failed mission lets every flag go.
TEST_F(PlayerTest, TheControlsDriveTheInputAndAFailureReleasesIt) {
    Build();
    RunFor(2);  // the play panel shows 1.5 s after the begin
    struct Case {
        const char* button;
        bool InputControl::*flag;
    };
    // Pointers to members let one loop press each button and read the flag that belongs to it.
    // SwitchButton is tested apart because it sets a wheel amount instead of a bool.
    const Case cases[] = {{"FireButton", &InputControl::fireButtonDown},
                          {"ZoomButton", &InputControl::zoomHold},
                          {"JumpButton", &InputControl::jumpPress},
                          {"ReloadButton", &InputControl::reloadPress},
                          {"GrenadeButton", &InputControl::grenadePress}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto button = GameObject::Find(c.button);
        ASSERT_TRUE(button);
        const Vector2 at = button->GetComponent<RectTransform>()->WorldRect().center();
        EventSystem::PointerDown(3, at);
        // No frame is stepped between press and check, so the handler has to run inside
        // PointerDown; the same goes for the release.
        EXPECT_TRUE((*input).*c.flag);
        EventSystem::PointerUp(3);
        EXPECT_FALSE((*input).*c.flag);
    }
    auto          switchButton = GameObject::Find("SwitchButton");
    const Vector2 at           = switchButton->GetComponent<RectTransform>()->WorldRect().center();
    EventSystem::PointerDown(3, at);
    EXPECT_FLOAT_EQ(input->mouseWheel, 0.1f);
    EventSystem::PointerUp(3);
    EXPECT_FLOAT_EQ(input->mouseWheel, 0);

    // No matching Up call follows, so it is the failure that has to clear these.
    input->FireDown();
    input->ZoomDown();
    input->JumpDown();
    input->SwitchDown();
    Engine::Step();
    EXPECT_TRUE(input->fireHold);
    // One point more than the player has left, so the hit is fatal whatever his current health.
    player->ApplyDamage(player->hitPoints + 1, false);
    Engine::Step();
    EXPECT_FALSE(input->fireHold);
    EXPECT_FALSE(input->fireButtonDown);
    EXPECT_FALSE(input->zoomHold);
    EXPECT_FALSE(input->jumpPress);
    EXPECT_FLOAT_EQ(input->mouseWheel, 0);
}

}  // namespace

namespace {

// A landing dips the gun and view for 0.35 s; aimed, half as deep.
TEST_F(PlayerTest, ALandingDipsTheViewHalfAsDeepWhenAimed) {
    Build();
    Settle();
    auto  kick = Camera::main()->GetComponent<CameraKick>();
    // Indexed by the bool zoomed: 0 from the hip, 1 aimed.
    float depth[2];
    for (bool zoomed : {false, true}) {
        SCOPED_TRACE(zoomed);
        const Vector3 rest = playerObj->transform()->position();
        playerObj->transform()->SetPosition(rest + Vector3(0, 3, 0));
        // Gives the walker time to notice it is in the air; otherwise the loop below could end
        // before the fall began.
        Frames(3);
        while (walker->falling) Engine::Step();
        float deepest = 0;
        // 40 frames at 60 a second are about 0.67 s, enough to cover the whole 0.35 s dip and see
        // it return to 0.
        for (int i = 0; i < 40; ++i) {
            player->zoomed = zoomed;  // held for the dip; no weapon to aim with here
            Engine::Step();
            // gunDown goes negative in a dip, so the minimum is the deepest point.
            deepest = std::min(deepest, kick->gunDown);
        }
        depth[zoomed] = deepest;
        EXPECT_LT(deepest, 0);
        EXPECT_FLOAT_EQ(kick->gunDown, 0) << "over after 0.35 s";
        player->zoomed = false;
        RunFor(0.5f);
    }
    EXPECT_NEAR(depth[1] / depth[0], 0.5f, 0.02f);
}

}  // namespace
