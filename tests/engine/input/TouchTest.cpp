// Touches: phases over successive frames, deltas, finger ids, taps and bad finger events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

// "id:phase@x,y+dx,dy" for every touch of the frame, in order.
std::string Touches() {
    // The phase is used as an index, so this order has to match the values of the phase type.
    static const char* phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::string        s;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        s += fmt::format("{}{}:{}@{},{}+{},{}", s.empty() ? "" : " ", t.fingerId,
                         phases[int(t.phase)], t.position.x, t.position.y, t.deltaPosition.x,
                         t.deltaPosition.y);
    }
    return s;
}

using TouchTest = EngineTest;

TEST_F(TouchTest, ADragBeginsMovesAndEndsOverSuccessiveFrames) {
    using I = InputInjector;
    // Each finger gets one phase per frame, however many events are queued, while different
    // fingers advance in the same frame. The last entry of `frames` shows what is left once the
    // queue has run out.
    struct Case {
        const char*              name;
        std::function<void()>    inject;  // all queued before the first frame
        std::vector<std::string> frames;
    } cases[] = {
        {"drag of three steps",
         [] {
             I::TouchBegin(3, {100, 100});
             // The three steps split (30, -6) evenly into (10, -2) per frame. The end then reports
             // the last position with no movement.
             I::TouchDrag(3, {130, 94}, 3);
             I::TouchEnd(3);
         },
         {"3:Began@100,100+0,0", "3:Moved@110,98+10,-2", "3:Moved@120,96+10,-2",
          "3:Moved@130,94+10,-2", "3:Ended@130,94+0,0", ""}},
        {"a tap ends on the next frame",
         [] {
             I::TouchBegin(0, {5, 5});
             I::TouchEnd(0);
         },
         {"0:Began@5,5+0,0", "0:Ended@5,5+0,0", ""}},
        {"two fingers keep their ids and order",
         [] {
             // Order follows the begins, not the ids, so 7 stands before 2. Once 7 is cancelled, 2
             // remains alone and is reported as stationary while it rests.
             I::TouchBegin(7, {10, 10});
             I::TouchBegin(2, {50, 50});
             I::TouchMove(2, {60, 50});
             I::TouchCancel(7);
         },
         {"7:Began@10,10+0,0 2:Began@50,50+0,0", "7:Canceled@10,10+0,0 2:Moved@60,50+10,0",
          "2:Stationary@60,50+0,0"}},
        {"a move or end of a finger not down is dropped",
         [] {
             I::TouchMove(4, {1, 1});
             I::TouchEnd(4);
         },
         {"", ""}},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        c.inject();
        std::vector<std::string> seen;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            // One step at a time, since running on would skip the phases in between.
            Engine::Step();
            seen.push_back(Touches());
        }
        EXPECT_EQ(seen, c.frames) << c.name;
    }
}

TEST_F(TouchTest, DeltaTimeTapCountAndMultiTouch) {
    InputInjector::TouchBegin(1, {100, 100});
    Engine::Step();
    Engine::Step();
    InputInjector::TouchMove(1, {110, 100});
    Engine::Step();
    // The time covers the frame in which the finger rested, not just the latest one.
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 2 / 60.0f, 1e-5);  // two frames since it began
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    InputInjector::TouchEnd(1);
    InputInjector::TouchBegin(1, {120, 100});  // soon after and close by: a double tap
    // The end of the first tap takes one frame and the new begin the next.
    Engine::RunFrames(2);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    InputInjector::TouchEnd(1);
    // These 40 frames last about 0.67 seconds, long enough for the tap count to start again at 1.
    Engine::RunFrames(40);
    InputInjector::TouchBegin(1, {120, 100});  // too late
    Engine::Step();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);

    // Finger 1 is still down from the tap above, so finger 2 would be a second touch.
    Input::SetMultiTouchEnabled(false);
    InputInjector::TouchBegin(2, {300, 300});
    InputInjector::TouchEnd(2);
    LogCapture log;
    Engine::RunFrames(2);
    EXPECT_EQ(Input::touchCount(), 1);  // the second finger is not reported, nor warned about
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // An index past the last touch gives a touch with finger id -1 and a log line, so callers can
    // tell it from a real one.
    const Touch none = Input::GetTouch(5);
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_TRUE(log.Contains("touch 5 is out of range (1 touches)"));
}

}  // namespace
