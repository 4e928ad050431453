// The on-screen sticks: the named stick's start, move and end events, and the axis stick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/AxisJoystick.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

// Sets up one named stick and turns its start, move and end events into lines of text, so a test
// can compare the events of a frame, and their order, with a list.
class JoystickTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto record = [this](const char* what) {
            return [this, what](const JoystickMove& m) {
                events_.push_back(
                    fmt::format("{} {} {:.2f},{:.2f}", what, m.joystickName, m.move.x, m.move.y));
            };
        };
        // The events belong to the class and not to one stick, so each recorded line carries the
        // stick's name.
        VirtualJoystick::onMoveStart().Add(record("start"));
        VirtualJoystick::onMove().Add(record("move"));
        VirtualJoystick::onMoveEnd().Add(record("end"));
        object_              = GameObject::Create("Joystick");
        stick_               = object_->AddComponent<VirtualJoystick>();
        stick_->center       = {100, 100};
        // Deflection is the distance from the centre divided by the radius: a finger 25 units
        // above the centre gives 0.50.
        stick_->radius       = 50;
        stick_->joystickName = "Move_Turn_Joystick";
    }
    // The events of the frame.
    std::vector<std::string> Step() {
        // Clearing comes first, so `events_` holds what was raised since the latest Step began,
        // including events raised after it returned.
        events_.clear();
        Engine::Step();
        return events_;
    }
    using V = std::vector<std::string>;
    std::vector<std::string> events_;
    Ref<GameObject>          object_;
    Ref<VirtualJoystick>     stick_;
};

TEST_F(JoystickTest, AFingerOnTheStickStartsMovesAndEndsIt) {
    InputInjector::TouchBegin(4, {100, 100});
    EXPECT_EQ(Step(), V{"start Move_Turn_Joystick 0.00,0.00"});  // at the centre: no move yet
    EXPECT_EQ(stick_->fingerId(), 4);
    InputInjector::TouchMove(4, {100, 125});
    EXPECT_EQ(Step(), V{"move Move_Turn_Joystick 0.00,0.50"});
    EXPECT_EQ(Step(), V{"move Move_Turn_Joystick 0.00,0.50"});  // every frame it is off centre
    // The finger is 200 units to the right, four times the radius, which would give 4.00 without
    // the clamp.
    InputInjector::TouchMove(4, {300, 100});
    EXPECT_EQ(Step(), V{"move Move_Turn_Joystick 1.00,0.00"});  // clamped to full deflection
    InputInjector::TouchEnd(4);
    EXPECT_EQ(Step(), V{"end Move_Turn_Joystick 0.00,0.00"});
    EXPECT_FALSE(stick_->held());

    InputInjector::TouchBegin(5, {200, 200});  // outside the stick
    // The drag ends exactly on the centre, so only the place where the finger began can rule it
    // out.
    InputInjector::TouchDrag(5, {100, 100}, 1);
    EXPECT_EQ(Step(), V{});
    EXPECT_EQ(Step(), V{});  // a finger sliding in later is not caught
}

TEST_F(JoystickTest, DrivenStickAndHidingItEndsTheMove) {
    // Drive moves the stick without a finger. It is off centre from the beginning, so start and
    // move come in the same frame.
    stick_->Drive({0, -0.8f});
    EXPECT_EQ(Step(),
              (V{"start Move_Turn_Joystick 0.00,-0.80", "move Move_Turn_Joystick 0.00,-0.80"}));
    stick_->Release();
    EXPECT_EQ(Step(), V{"end Move_Turn_Joystick 0.00,0.00"});

    stick_->Drive({0.6f, 0});
    Step();
    object_->SetActive(false);
    // The end is raised within SetActive itself, without waiting for a step, and the step that
    // follows must not raise it again.
    EXPECT_EQ(events_.back(), "end Move_Turn_Joystick 0.00,0.00");
    EXPECT_EQ(Step(), V{});
}

TEST_F(JoystickTest, TheAxisStickOffersHorizontalAndVertical) {
    // With the centre at (800, 100) and a radius of 100, the finger at (850, 25) gives 50 / 100 =
    // 0.5 and -75 / 100 = -0.75.
    Ref<AxisJoystick> axes = GameObject::Create("Sticks")->AddComponent<AxisJoystick>();
    axes->center           = {800, 100};
    axes->radius           = 100;
    InputInjector::TouchBegin(0, {800, 100});
    InputInjector::TouchMove(0, {850, 25});
    // The begin and the move of one finger arrive in successive frames, so two are needed.
    Engine::RunFrames(2);
    EXPECT_FLOAT_EQ(AxisJoystick::GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(AxisJoystick::GetAxis("Vertical"), -0.75f);
    // A name this stick does not offer reads as 0.
    EXPECT_EQ(AxisJoystick::GetAxis("Forward"), 0);
    EXPECT_TRUE(events_.empty());  // the named stick elsewhere saw nothing
    // Disabling takes effect without a step: a deflection of 0.5 reads as 0 at once.
    axes->SetEnabled(false);
    EXPECT_EQ(AxisJoystick::GetAxis("Horizontal"), 0);
}

}  // namespace
