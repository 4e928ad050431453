// Walking, the stick and sprint, jumping, falls and drowning.

#include <algorithm>
#include <vector>

#include "engine/input/AxisJoystick.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"
#include "player/Ironsights.h"
#include "player/JoystickEvent.h"
#include "player/PlayerMovement.h"
#include "tests/player/PlayerFixture.h"

namespace {

// The stick, driven through `axes`, and the keys, injected through InputInjector, are separate
// inputs to the same walk, so a test can set one against the other.
class MovementTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Build();
        Settle();
        movement = playerObj->GetComponent<PlayerMovement>();
        axes     = FindObjectOfType<AxisJoystick>();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to drive a
        // stick that was not found; TearDown still runs.
        ASSERT_TRUE(axes) << "the canvas's stick offers the movement axes";
    }
    void TearDown() override {
        // The injector is reached through static calls and does not belong to the fixture, so an
        // axis a test leaves set, such as Forward in the boost test, is cleared here.
        for (const char* axis : {"Right", "Forward"}) InputInjector::ClearAxis(axis);
        PlayerTest::TearDown();
    }
    Ref<PlayerMovement> movement;
    Ref<AxisJoystick>   axes;
};

TEST_F(MovementTest, KeysHideTheStickForTheFrame) {
    struct Case {
        const char* name;
        float       keyForward;
        Vector2     stick;
        Vector3     movement;
    };
    // In the second row only the forward key is down, yet the expected x is 0: the key discards
    // the whole stick, sideways part included, and nothing is summed or mixed per axis.
    const Case cases[] = {
        {"stick alone", 0, {0.3f, 0.6f}, {0.3f, 0, 0.6f}},
        {"keys win", 0.5f, {0.3f, 0.6f}, {0, 0, 0.5f}},
        {"nothing", 0, {0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputInjector::SetAxis("Forward", c.keyForward);
        c.stick == Vector2(0, 0) ? axes->Release() : axes->Drive(c.stick);
        Engine::Step();
        EXPECT_NEAR(movement->movement.x, c.movement.x, 1e-4f);
        EXPECT_NEAR(movement->movement.z, c.movement.z, 1e-4f);
    }
}

TEST_F(MovementTest, WalkingMovesTheRigAlongItsHeading) {
    const Vector3 start = playerObj->transform()->position();
    axes->Drive({0, 0.6f});  // below the sprint: the stick's own speed
    RunFor(1);
    axes->Release();
    const Vector3 moved = playerObj->transform()->position() - start;
    // One second at 0.6 of full deflection should cover 0.6 x speedZ along z, the way the rig
    // faces.
    EXPECT_NEAR(moved.z, 0.6f * movement->speedZ, 0.25f);
    EXPECT_NEAR(moved.x, 0, 0.05f);
    EXPECT_NEAR(moved.y, 0, 0.05f);
}

// The stick places the rig directly: held against a thin wall or into a corner it must neither
// sink the capsule into the wall nor carry it through, and a slanted push still slides along.
TEST_F(MovementTest, WallsStopTheStickAndItSlidesAlongThem) {
    struct Wall {
        Vector3 centre, size;
    };
    struct Case {
        const char*       name;
        std::vector<Wall> walls;
        Vector2           stick;
        // A limit of 99, or -99 for the slide, is out of reach and so switches that check off for
        // the row.
        float             maxX, maxZ;  // the capsule's centre stays short of the near faces
        float             minSlideX;   // how far along the wall it gets sideways
        float             pitch = 0;   // degrees the look tilts the rig (down)
    };
    // A wall centred at z 3.5 and 1 deep has its near face at 3, so the centre of a capsule of
    // radius 0.5 belongs at 2.5 or less; the skin lets it come to 2.58. For the side wall of the
    // corner the face is at x 1 and the limit 0.58. The slanted row's wall is 300 wide so that the
    // rig does not slide past its end within the run.
    const float r = 0.5f, skin = 0.08f;
    const Case  cases[] = {
         {"thin wall ahead", {{{0, 1.5f, 3.5f}, {20, 3, 1}}}, {0, 1}, 99, 3 - r + skin, -99},
         {"corner ahead right",
          {{{0, 1.5f, 3.5f}, {20, 3, 1}}, {{1.5f, 1.5f, 0}, {1, 3, 20}}},
          {0.5f, 1},
          1 - r + skin,
          3 - r + skin,
          -99},
         {"slanted push slides",
          {{{0, 1.5f, 3.5f}, {300, 3, 1}}},
          {0.6f, 0.8f},
          99,
          3 - r + skin,
          4},
         // The look pitches the rig; the body it walks with stays upright.
         {"looking down at a thin wall",
          {{{0, 1.5f, 3.5f}, {20, 3, 1}}},
          {0, 1},
          99,
          3 - r + skin,
          -99,
          50},
         {"looking up at a thin wall",
          {{{0, 1.5f, 3.5f}, {20, 3, 1}}},
          {0, 1},
          99,
          3 - r + skin,
          -99,
          -50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ref<GameObject>> walls;
        for (const auto& w : c.walls) {
            auto go = GameObject::Create("Wall");
            go->transform()->SetPosition(w.centre);
            go->AddComponent<BoxCollider>()->size = w.size;
            walls.push_back(go);
        }
        // The rig ended the previous row against a wall, so each row puts it back at the start
        // before pushing.
        playerObj->transform()->SetPosition(Vector3(0, 1.1f, 0));
        Frames(2);
        axes->Drive(c.stick);
        // The extremes are taken over all frames, not read at the end, so a capsule that sinks
        // into the wall for a moment and is pushed out again still fails.
        float maxX = -99, maxZ = -99, minY = 99;
        for (int i = 0; i < 600; ++i) {
            // The tilt is set again before every step, so each frame starts from it whatever the
            // last one did to the rotation.
            if (c.pitch != 0) playerObj->transform()->SetRotation(Quat::Euler(c.pitch, 0, 0));
            Engine::Step();
            const Vector3 p = playerObj->transform()->position();
            maxX            = std::max(maxX, p.x);
            maxZ            = std::max(maxZ, p.z);
            minY            = std::min(minY, p.y);
        }
        axes->Release();
        Frames(2);
        EXPECT_LT(maxZ, c.maxZ);
        EXPECT_LT(maxX, c.maxX);
        EXPECT_GT(minY, 0.9f) << "on the floor";
        EXPECT_GT(maxX, c.minSlideX);
        // Walls left standing would spoil the next row: the corner's side wall, with its face at x
        // 1, would stop the slanted push long before the 4 it has to reach.
        for (auto& go : walls) Destroy(go);
        Frames(1);
    }
}

TEST_F(MovementTest, AltBoostsAndReleasingDropsItAtOnce) {
    InputInjector::SetAxis("Forward", 0.5f);
    InputInjector::KeyDown(KeyCode::LeftAlt);
    Frames(3);
    // Three frames take the boost from 1 to 1.3, which is 0.1 a frame. At that pace 5 is reached
    // after 40 frames, so the 60 further ones also show that it stays capped there.
    EXPECT_NEAR(movement->NOS, 1.3f, 1e-4f);
    Frames(60);
    EXPECT_FLOAT_EQ(movement->NOS, 5);
    InputInjector::KeyUp(KeyCode::LeftAlt);
    Engine::Step();
    // A single step brings it from 5 back to 1; there is no ramp on the way down.
    EXPECT_FLOAT_EQ(movement->NOS, 1);
}

// Fully forward sprints; easing back to 0.7 keeps it; below 0.5 it stops; letting go stops.
TEST_F(MovementTest, TheStickSprintsFromNinetyPercentAndStopsBelowHalf) {
    struct Step {
        float forward;
        bool  sprinting;
    };
    // The order matters because each step starts from the state the last one left: 0.8 does not
    // start a sprint, while 0.7 and 0.5 keep the one that 0.9 began. The 1 near the end starts it
    // again so that letting go is tested from a sprint.
    const Step steps[] = {{0.8f, false}, {0.9f, true}, {0.7f, true}, {0.5f, true},
                          {0.4f, false}, {1, true},    {0, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.forward);
        s.forward == 0 ? axes->Release() : axes->Drive({0, s.forward});
        Engine::Step();
        EXPECT_EQ(walker->sprintActive, s.sprinting);
        EXPECT_EQ(input->sprintHold, s.sprinting);
    }
    EXPECT_FALSE(walker->moving);
}

// The named stick's handler sprints on |y| >= 0.7 either way; other sticks are ignored.
TEST_F(MovementTest, TheJoystickEventSprintsBackwardToo) {
    auto events = playerObj->GetComponent<JoystickEvent>();
    struct Case {
        const char* stick;
        float       y;
        bool        sprint;
    };
    const Case cases[] = {{"Move_Turn_Joystick", -0.8f, true},
                          {"Move_Turn_Joystick", 0.3f, false},
                          {"Move_Turn_Joystick", 0.75f, true},
                          {"Other", 0.9f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        // Both flags are cleared before each event, so a true afterwards can only come from this
        // call and not from the row before. No frame is stepped in between.
        input->sprintHold = walker->sprintActive = false;
        events->On_JoystickMove({c.stick, {0, c.y}});
        EXPECT_EQ(input->sprintHold, c.sprint);
        EXPECT_EQ(walker->sprintActive, c.sprint);
    }
    events->On_JoystickMoveEnd({"Move_Turn_Joystick", {0, 0}});
    EXPECT_TRUE(JoystickEvent::joystickended);
    EXPECT_FALSE(walker->moving);
    EXPECT_FALSE(input->sprintHold);
}

TEST_F(MovementTest, AJumpWaitsForTheLandingAndTheSights) {
    const float ground = playerObj->transform()->position().y;
    input->JumpDown();
    Engine::Step();
    EXPECT_TRUE(walker->jumping);
    input->JumpUp();
    float top = ground;
    while (walker->jumping) {
        Engine::Step();
        // The peak has to be followed frame by frame, since the rig is on its way down or back on
        // the ground by the time the loop ends.
        top = std::max(top, playerObj->transform()->position().y);
    }
    EXPECT_GT(top - ground, 1.0f);
    while (walker->falling) Engine::Step();  // the landing counts at the next physics step
    // Held again right after landing: refused until 0.35 s have passed since the landing.
    input->JumpDown();
    // The landing time is copied because the next landing may change it. It also bounds the wait
    // to one second, so a jump that is never allowed fails the checks below instead of hanging the
    // test.
    const float landed = walker->landStartTime;
    while (!walker->jumping && Time::time() < landed + 1) Engine::Step();
    EXPECT_GT(Time::time() - landed, walker->antiBunnyHopFactor);
    // The button stays held through the wait, and the jump has to start within 0.05 s of the
    // wait's end without a new press.
    EXPECT_LT(Time::time() - landed, walker->antiBunnyHopFactor + 0.05f);
    input->JumpUp();
    while (walker->jumping) Engine::Step();
    // This outlasts the wait after a landing, so the refusal below is down to the sights and not
    // to the landing just made.
    RunFor(0.5f);

    // A zoomed player stays on the ground.
    GiveWeapon();
    playerObj->GetComponentInChildren<Ironsights>(true)->zoomMode = Ironsights::zoomType::toggle;
    input->ZoomDown();
    Frames(2);
    ASSERT_TRUE(player->zoomed);
    input->JumpDown();
    Frames(10);
    EXPECT_FALSE(walker->jumping);
}

// A drop of 6 costs 2 x 6; exactly the threshold and falls into water cost nothing.
TEST_F(MovementTest, LongFallsHurt) {
    struct Case {
        const char* name;
        float       drop;
        bool        water;
        float       damage;
    };
    // Past the threshold the whole drop counts, not just the part above it: 6 costs 12, where the
    // excess of 0.5 alone would cost 1.
    const Case cases[] = {{"six metres", 6, false, 12},
                          {"exactly the threshold", 5.5f, false, 0},
                          {"into water", 8, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 rest   = playerObj->transform()->position();
        // Health carries over from row to row, so the loss is measured from the value just before
        // each drop.
        const float   before = player->hitPoints;
        walker->inWater      = c.water;
        playerObj->transform()->SetPosition(rest + Vector3(0, c.drop, 0));
        Frames(5);
        // Without this check a fall that had not yet been noticed would skip the loop below, and
        // the damage would be compared before the landing.
        ASSERT_TRUE(walker->falling);
        while (walker->falling) Engine::Step();
        EXPECT_NEAR(before - player->hitPoints, c.damage, 0.3f);
        walker->inWater = false;
        RunFor(0.5f);
    }
}

// Drowning starts 10 s into the breath hold; from 15 s on each 1.75 s costs 7 health.
TEST_F(MovementTest, HoldingTheBreathDrowns) {
    const float full      = player->hitPoints;
    walker->holdingBreath = true;
    const float dive      = Time::time();
    struct Mark {
        float at;
        bool  drowning;
        int   ticks;
    };
    // The marks sit just before and after each change: drowning at 10 s, then losses at 15, 16.75
    // and 18.5 s. They must ascend, as the loop can only step time forward.
    const Mark marks[] = {{9.9f, false, 0}, {10.1f, true, 0}, {14.9f, true, 0}, {15.1f, true, 1},
                          {16.6f, true, 1}, {16.9f, true, 2}, {18.4f, true, 2}, {18.7f, true, 3}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.at);
        while (Time::time() < dive + m.at) Engine::Step();
        EXPECT_EQ(walker->drowning, m.drowning);
        // The loss is counted from the start, so the last mark expects 21 in all, and health must
        // not recover between the ticks.
        EXPECT_FLOAT_EQ(full - player->hitPoints, 7.0f * m.ticks);
    }
    walker->holdingBreath = false;
    Engine::Step();
    EXPECT_FALSE(walker->drowning);
}

}  // namespace
