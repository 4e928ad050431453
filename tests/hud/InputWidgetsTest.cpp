// Scroll arrows, growing scroll items, the drag scroller, the touch dispatcher and the delayed
// command button.

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "hud/AutoScrollRectArrows.h"
#include "hud/InputWidgets.h"
#include "hud/TouchLogic.h"
#include "tests/hud/WidgetFixture.h"

namespace {

// What the test receivers heard, as "object:Message", in order.
std::vector<std::string>& Heard() {
    // The list lives inside the function, so it is built on first use and shared by the handlers
    // and the tests. It outlasts a single test, so whoever compares it must clear it first.
    static std::vector<std::string> heard;
    return heard;
}

// One list of names feeds both the handlers in TouchProbe and their registration further down, so
// a name added here gets both. The names are compared as exact text, including the capital W in
// OnTouchBeganAnyWhere, which the other three do not have.
#define GAME_TOUCH_MESSAGES(X)                                               \
    X(OnTouchBegan)                                                          \
    X(OnTouchMoved) X(OnTouchStayed) X(OnTouchEnded) X(OnTouchBeganAnyWhere) \
        X(OnTouchMovedAnywhere) X(OnTouchStayedAnywhere) X(OnTouchEndedAnywhere)
// These are kept apart from the list above because they go to the object under the finger, not to
// the dispatcher itself.
#define GAME_3D_MESSAGES(X) X(OnTouchBegan3D) X(OnTouchMoved3D) X(OnTouchStayed3D) X(OnTouchEnded3D)
// The macro turns the name into both a method and the text it reports. Hear is looked up in the
// class where the macro is expanded, so each class using it must supply its own Hear(const char*).
#define GAME_HANDLER(Name) \
    void Name() {          \
        Hear(#Name);       \
    }

// A touch dispatcher with every handler; it also records which touch it was given.
class TouchProbe : public TouchLogic {
    COMPONENT(TouchProbe, TouchLogic)
  public:
    GAME_TOUCH_MESSAGES(GAME_HANDLER)
    void Hear(const char* message) {
        // currTouch is read at the moment the message arrives, so finger 1 on the pad gives
        // "Pad:OnTouchBegan#1". This is how a test tells two fingers apart.
        Heard().push_back(name() + ":" + message + "#" + std::to_string(currTouch));
    }
};

// A 3D object under the finger, or the older menu's controller.
class Receiver : public Behaviour {
    COMPONENT(Receiver, Behaviour)
  public:
    GAME_3D_MESSAGES(GAME_HANDLER)
    void OpenSettings() { Hear("OpenSettings"); }
    // There is no finger suffix here, so the crate reports plainly, as in "Crate:OnTouchBegan3D".
    void Hear(const char* message) { Heard().push_back(name() + ":" + message); }
};

}  // namespace

// This expands only where a registration body has a variable called type and an alias ThisType in
// scope. It ties the message text to the method, which is what lets a message sent by name find
// its handler.
#define GAME_REGISTER(Name) type.Method(#Name, &ThisType::Name);
REGISTER_COMPONENT(TouchProbe) {
    using ThisType = TouchProbe;
    GAME_TOUCH_MESSAGES(GAME_REGISTER)
}
REGISTER_COMPONENT(Receiver) {
    using ThisType = Receiver;
    // OpenSettings is registered by hand because it is not in the 3D list. The command button
    // knows it only as a string.
    GAME_3D_MESSAGES(GAME_REGISTER)
    type.Method("OpenSettings", &Receiver::OpenSettings);
}

namespace {

// Every fixture and test in this file builds on this class, which keeps the two pieces of global
// state they touch, the heard messages and the frame time, from leaking between tests.
class InputWidgetTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Heard().clear();
    }
    void TearDown() override {
        // The touch tests lengthen the frame to 0.02 s. Without this reset a later test that
        // counts frames, such as 30 frames for half a second, would come out wrong.
        Engine::SetFrameTime(1.0f / 60.0f);
        WidgetTest::TearDown();
    }
};

// --- Scroll arrows

class ScrollArrowsTest : public InputWidgetTest {
  protected:
    // Builds a 200 wide view over content 1000 wide, so there are 800 units to scroll and both
    // arrows can have somewhere to go. The arrows object stays inactive until its fields are
    // filled, so it starts with them set.
    void SetUp() override {
        InputWidgetTest::SetUp();
        Ref<GameObject> menu                              = Canvas("Menu");
        Ref<GameObject> view                              = Element("Chapters", menu);
        view->GetComponent<RectTransform>()->sizeDelta    = Vector2(200, 100);
        scroll                                            = view->AddComponent<ScrollRect>();
        Ref<GameObject> content                           = Element("Content", view);
        content->GetComponent<RectTransform>()->sizeDelta = Vector2(1000, 100);
        scroll->content                                   = content->GetComponent<RectTransform>();

        Ref<GameObject> go         = Inactive("Arrows");
        arrows                     = go->AddComponent<AutoScrollRectArrows>();
        arrows->leftArrow          = Arrow(menu, "Left");
        arrows->rightArrow         = Arrow(menu, "Right");
        arrows->chapterScrollRects = {Ref<ScrollRect>(), scroll};  // a missing entry is skipped
        go->SetActive(true);
    }

    // A button with its background and two icons, one of them inactive.
    Ref<Button> Arrow(const Ref<GameObject>& menu, const std::string& name) {
        Ref<GameObject> go               = Element(name, menu);
        // The background's half transparent white is a marker: it must come through every change
        // of state untouched.
        go->AddComponent<Image>()->color = Color(1, 1, 1, 0.5f);
        for (const char* icon : {"Icon", "Glow"}) {
            Ref<GameObject> child               = Element(name + icon, go);
            // The icon alpha starts at 0.3, which is neither of the values expected later (0 or
            // 1), so a test passes only if the arrows really wrote it.
            child->AddComponent<Image>()->color = Color(0.2f, 0.4f, 0.6f, 0.3f);
        }
        // Child 1 is the "Glow" icon. Turning it off proves that the fading also reaches inactive
        // children.
        go->transform()->GetChild(1)->gameObject()->SetActive(false);
        return go->AddComponent<Button>();
    }

    // An arrow that is on can be pressed and has opaque icons; one that is off cannot be pressed
    // and has clear icons. Only the icons' alpha may change, so their colour is compared as well.
    static void ExpectArrow(const Ref<Button>& arrow, bool on) {
        SCOPED_TRACE(arrow->name());
        EXPECT_EQ(arrow->interactable, on);
        EXPECT_EQ(arrow->GetComponent<Image>()->color, Color(1, 1, 1, 0.5f)) << "background";
        for (int i = 0; i < 2; ++i) {
            const Color c = arrow->transform()->GetChild(i)->GetComponent<Image>()->color;
            EXPECT_EQ(c, Color(0.2f, 0.4f, 0.6f, on ? 1.0f : 0.0f));
        }
    }

    Ref<ScrollRect>           scroll;
    Ref<AutoScrollRectArrows> arrows;
};

// The ends have some slack: 0.0005 already counts as the left end and 0.9995 as the right end,
// while the middle leaves both arrows on. A position that stops a hair short of the end must not
// leave a useless arrow lit.
TEST_F(ScrollArrowsTest, AnArrowWithNowhereToGoIsOffAndClear) {
    struct Case {
        float position;
        bool  left, right;
    } cases[] = {{0, false, true},
                 {0.0005f, false, true},
                 {0.5f, true, true},
                 {0.9995f, true, false},
                 {1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        scroll->SetHorizontalNormalizedPosition(c.position);
        Engine::Step();
        EXPECT_EQ(arrows->activeScroll, scroll);
        ExpectArrow(arrows->leftArrow, c.left);
        ExpectArrow(arrows->rightArrow, c.right);
    }
}

TEST_F(ScrollArrowsTest, HoldingAnArrowScrollsAtItsSpeedWithinTheEnds) {
    scroll->SetHorizontalNormalizedPosition(0);
    arrows->StartScrollRight();
    RunFor(1);
    // One frame moves 0.5 / 60, about 0.008, so the tolerance of 0.01 forgives a single frame more
    // or less.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 0.01f);
    RunFor(2);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
    arrows->StartScrollLeft();
    RunFor(0.5f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.75f, 0.01f);
    arrows->StopScroll();
    RunFor(0.5f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.75f, 0.01f);
}

TEST_F(ScrollArrowsTest, WithoutAnActiveScrollViewTheArrowsKeepTheirState) {
    scroll->SetHorizontalNormalizedPosition(0);
    // This frame puts the arrows in the state for the left end, with the left one off, before the
    // view goes away.
    Engine::Step();
    scroll->gameObject()->SetActive(false);
    // At 0.5 an active view would light the left arrow. Finding it still off at the end shows that
    // the arrows were not refreshed.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    arrows->StartScrollRight();
    RunFor(0.5f);
    EXPECT_FALSE(arrows->activeScroll);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.5f) << "holding does nothing";
    ExpectArrow(arrows->leftArrow, false);
}

// --- Scroll items

TEST_F(InputWidgetTest, AScrollItemGrowsNearTheCentreOfTheScreen) {
    // The factor falls in a straight line from 1.5 at the centre to 1 at 220 pixels away, on both
    // sides. At x = 300 the distance is 200, so it is 1.5 - 0.5 * 200 / 220 = 1.04545. At 720,
    // exactly 220 away, growth has ended, and the cases at and beyond 660 pixels stay at 1 too.
    Screen::SetResolution(1000, 600);  // centre 500, area 660 either side
    struct Case {
        float x;
        float factor;
    } cases[] = {{500, 1.5f}, {610, 1.25f}, {390, 1.25f}, {720, 1},
                 {1160, 1},   {1200, 1},    {-160, 1},    {300, 1.0454545f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Ref<GameObject> go = Inactive("Chapter");
        // The scale is uneven and set before activation, so the test shows that the factor
        // multiplies the item's own scale: at the centre x becomes 2 * 1.5 = 3 and z becomes 1.5.
        go->transform()->SetLocalScale(Vector3(2, 2, 1));
        go->AddComponent<Scrollitems>();
        go->SetActive(true);
        go->transform()->SetPosition(Vector3(c.x, 0, 0));
        Engine::Step();
        const Vector3 s = go->transform()->localScale();
        EXPECT_NEAR(s.x, 2 * c.factor, 1e-4f);
        EXPECT_NEAR(s.z, c.factor, 1e-4f);
        Destroy(go);
    }
}

// --- Drag scroller

class DragTest : public InputWidgetTest {
  protected:
    // The panel is assigned while the scroller is inactive, and one frame runs without a finger so
    // that the first touch of a test meets a started scroller.
    void SetUp() override {
        InputWidgetTest::SetUp();
        Ref<GameObject> menu = Canvas("Menu");
        panel                = Element("Panel", menu)->GetComponent<RectTransform>();
        Ref<GameObject> go   = Inactive("Drag");
        drag                 = go->AddComponent<Draggable>();
        drag->m_transform    = panel;
        go->SetActive(true);
        Engine::Step();
    }
    // One frame of a finger at x (pixels).
    void Finger(float x) {
        // The first call puts the finger down and later calls move it, until a test lifts it. The
        // height stays at 300, so the movement is purely sideways.
        if (!InputInjector::FingerDown(0))
            InputInjector::TouchBegin(0, Vector2(x, 300));
        else
            InputInjector::TouchMove(0, Vector2(x, 300));
        Engine::Step();
    }
    float PanelX() const { return panel->anchoredPosition.x; }

    Ref<RectTransform> panel;
    Ref<Draggable>     drag;
};

// The distance is measured from where the touch began and must be more than 10 pixels. In "12
// pixels" the finger is 8 away at frame 2 and 12 away at frame 3, so frame 3 is the first to move
// the panel. Exactly 10 is not enough.
TEST_F(DragTest, ThePanelFollowsOnlyPastTenPixelsSideways) {
    struct Case {
        const char*        name;
        std::vector<float> xs;         // the finger, frame by frame
        int                movesFrom;  // the first frame that moves the panel, -1 for none
    } cases[] = {
        {"8 pixels", {100, 104, 108}, -1},
        {"12 pixels", {100, 104, 108, 112, 116}, 3},
        {"10 pixels exactly", {100, 105, 110}, -1},
        {"a vertical or backward wobble", {100, 95, 91}, -1},
        {"to the left", {100, 94, 88, 82}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Following stays on after a finger is lifted, so without this the next case would move
        // the panel from its first step.
        drag->startScroll = false;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            const float before = PanelX();
            Finger(c.xs[i]);
            const bool  moves = c.movesFrom >= 0 && static_cast<int>(i) >= c.movesFrom;
            // The panel moves by the step of the current frame only; the pixels used up before the
            // threshold are not caught up. To the left, frame 2 goes from 94 to 88, so the panel
            // moves -6 * 10 / 60 = -1 and not -2.
            const float delta = i == 0 ? 0 : c.xs[i] - c.xs[i - 1];
            EXPECT_NEAR(PanelX() - before, moves ? delta * 10 / 60 : 0, 1e-3f) << "frame " << i;
        }
        InputInjector::TouchEnd(0);
        // The first frame handles the end of the touch and the second has no touch at all, so the
        // next case starts with a new one.
        Engine::Step();
        Engine::Step();
    }
}

TEST_F(DragTest, ARestingFingerStopsThePanelAndALiftedOneDoesNot) {
    // The third position is 12 pixels from the first, which turns following on.
    for (float x : {100.f, 106.f, 112.f}) Finger(x);
    ASSERT_TRUE(drag->startScroll);
    // A frame without movement turns following off and makes 112 the new reference point. That is
    // why 118 does nothing, while 124, which is 12 away, turns it on again.
    Engine::Step();  // the finger rests
    EXPECT_FALSE(drag->startScroll);
    float before = PanelX();
    Finger(118);
    EXPECT_FLOAT_EQ(PanelX(), before) << "6 pixels from where it rested";

    for (float x : {124.f, 130.f}) Finger(x);
    ASSERT_TRUE(drag->startScroll);
    InputInjector::TouchEnd(0);
    Engine::Step();
    Engine::Step();
    EXPECT_TRUE(drag->startScroll) << "lifting leaves following on";
    // The new touch begins far away at 400, and this must not make the panel jump. The step to 403
    // is below the threshold, yet it moves the panel by 3 * 10 / 60 = 0.5 because following was
    // still on.
    Finger(400);  // a new touch
    before = PanelX();
    Finger(403);
    EXPECT_NEAR(PanelX() - before, 3 * 10.f / 60, 1e-3f) << "from its first movement";
}

TEST_F(InputWidgetTest, WithoutItsPanelTheDragScrollerDoesNothing) {
    LogCapture log;
    GameObject::Create("Drag")->AddComponent<Draggable>();
    InputInjector::TouchBegin(0, Vector2(100, 100));
    Engine::Step();
    // A move of 50 pixels is far past the threshold, so with a panel it would have scrolled. The
    // missing panel is reported once although several frames run.
    InputInjector::TouchMove(0, Vector2(150, 100));
    Engine::Step();
    EXPECT_EQ(log.Count("m_transform is not set"), 1);
    EXPECT_FALSE(log.Contains("Delta"));
}

// --- Touch dispatcher

class TouchTest : public InputWidgetTest {
  protected:
    // Puts a flat pad and a solid crate in the middle of the view, so one finger can hit both,
    // only the pad, or neither. The pad carries the dispatcher and hears the flat messages; the
    // crate hears the 3D ones.
    void SetUp() override {
        InputWidgetTest::SetUp();
        Engine::SetFrameTime(0.02f);  // one physics step a frame
        Ref<GameObject> hud                                  = Canvas("HUD");
        Ref<GameObject> pad                                  = Element("Pad", hud, false);
        pad->GetComponent<RectTransform>()->sizeDelta        = Vector2(200, 200);
        pad->GetComponent<RectTransform>()->anchoredPosition = Vector2(0, 0);
        pad->AddComponent<RawImage>();
        pad->AddComponent<TouchProbe>();
        pad->SetActive(true);

        Ref<GameObject> eye = GameObject::Create("Eye");
        // The 3D messages depend on this tag, as the test that takes it away shows.
        eye->tag            = "MainCamera";
        eye->AddComponent<Camera>();
        Ref<GameObject> crate = GameObject::Create("Crate");
        crate->transform()->SetPosition(Vector3(0, 0, 10));
        crate->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
        crate->AddComponent<Receiver>();
        Engine::Step();  // laid out
        // Each test compares the complete list, so anything heard during the setup frame must go.
        Heard().clear();
    }
    static constexpr Vector2 kCentre{640, 360};   // on the pad, in front of the crate
    static constexpr Vector2 kCorner{100, 100};   // off both
    // This is 90 pixels right of the centre, just inside the pad's half width of 100.
    static constexpr Vector2 kPadEdge{730, 360};  // on the pad, beside the crate
};

// The rows are one continuous story of finger 0 and cannot be reordered: "stationary" needs the
// touch from "began", and "ended" lifts it at the pad's edge, which is why the crate hears nothing
// then. Within a step the pad's own message comes first, then the one sent anywhere, then the
// crate's.
TEST_F(TouchTest, EachPhaseSendsItsMessagesOnceAPhysicsStep) {
    struct Case {
        const char*              name;
        std::function<void()>    input;
        std::vector<std::string> heard;
    } cases[] = {
        {"began",
         [] { InputInjector::TouchBegin(0, kCentre); },
         {"Pad:OnTouchBegan#0", "Pad:OnTouchBeganAnyWhere#0", "Crate:OnTouchBegan3D"}},
        {"stationary",
         [] {},
         {"Pad:OnTouchStayed#0", "Pad:OnTouchStayedAnywhere#0", "Crate:OnTouchStayed3D"}},
        {"moved onto the corner",
         [] { InputInjector::TouchMove(0, kCorner); },
         {"Pad:OnTouchMovedAnywhere#0"}},
        {"moved onto the pad beside the crate",
         [] { InputInjector::TouchMove(0, kPadEdge); },
         {"Pad:OnTouchMoved#0", "Pad:OnTouchMovedAnywhere#0"}},
        {"ended",
         [] { InputInjector::TouchEnd(0); },
         {"Pad:OnTouchEnded#0", "Pad:OnTouchEndedAnywhere#0"}},
        {"no touch", [] {}, {}},
        {"cancelled", [] { InputInjector::TouchBegin(1, kCentre); }, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A cancel needs a touch to cancel. Finger 1 is put down and given a frame, and its began
        // messages are dropped, so the comparison sees only what the cancel causes, which is
        // nothing.
        if (std::string(c.name) == "cancelled") {
            c.input();
            Engine::Step();
            Heard().clear();
            InputInjector::TouchCancel(1);
        } else {
            c.input();
        }
        Engine::Step();
        EXPECT_EQ(Heard(), c.heard);
        Heard().clear();
    }
}

// Messages are sent per physics step of 0.02 s. A frame of 0.04 s therefore repeats the began
// messages, since the phase does not change within the frame, and a frame of 0.01 s sends none.
TEST_F(TouchTest, MessagesFollowThePhysicsStepsNotTheFrames) {
    InputInjector::TouchBegin(0, kCorner);
    InputInjector::TouchBegin(1, kCorner);
    Engine::Step(0.04f);  // two steps: each touch twice, in order
    EXPECT_EQ(Heard(), (std::vector<std::string>{
                           "Pad:OnTouchBeganAnyWhere#0", "Pad:OnTouchBeganAnyWhere#1",
                           "Pad:OnTouchBeganAnyWhere#0", "Pad:OnTouchBeganAnyWhere#1"}));
    Heard().clear();
    Engine::Step(0.01f);  // no step
    EXPECT_TRUE(Heard().empty());
}

// Losing the camera costs only the crate's message; the two flat messages for the same touch still
// arrive.
TEST_F(TouchTest, WithoutAMainCameraThereIsNo3DMessage) {
    GameObject::Find("Eye")->tag = "Untagged";
    InputInjector::TouchBegin(0, kCentre);
    Engine::Step();
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{"Pad:OnTouchBegan#0", "Pad:OnTouchBeganAnyWhere#0"}));
}

// --- The delayed command button

class CustomButtonTest : public InputWidgetTest {
  protected:
    // Builds the button inactive so that its command and delay are in place before it starts, then
    // runs a frame so that a test can tap it at once.
    Ref<GameObject> Button(float delay, const std::string& command = "OpenSettings") {
        Ref<GameObject> menu = Canvas("Menu");
        Ref<GameObject> go   = Element("Settings", menu, false);
        go->AddComponent<Image>();
        Ref<CustomButton> b = go->AddComponent<CustomButton>();
        b->functionname     = command;
        b->delay            = delay;
        go->SetActive(true);
        Engine::Step();
        return go;
    }
};

// Even a delay of 0 does not send inside the tap but in the next frame. With 0.5 s, which is 30
// frames of 1/60 s, 29 frames stay silent and the 30th sends.
TEST_F(CustomButtonTest, TheCommandGoesWithTheNextInvocationPassAfterTheDelay) {
    struct Case {
        float delay;
        int   framesBefore;  // frames after the tap that still have not sent it
    } cases[] = {{0, 0}, {0.5f, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Engine::Reset();
        Heard().clear();
        // The button finds its receiver by this object name, so renaming the object would silence
        // the command.
        GameObject::Create("MenuController")->AddComponent<Receiver>();
        Ref<GameObject> button = Button(c.delay);
        ASSERT_TRUE(EventSystem::Tap(button));
        EXPECT_TRUE(Heard().empty()) << "not during the tap";
        Frames(c.framesBefore);
        EXPECT_TRUE(Heard().empty());
        Engine::Step();
        EXPECT_EQ(Heard(), std::vector<std::string>{"MenuController:OpenSettings"});
    }
}

// A missing receiver is a quiet case: the tap sends nothing and logs no error.
TEST_F(CustomButtonTest, WithoutTheMenuControllerNothingIsSent) {
    Ref<GameObject> button = Button(0);
    LogCapture      log;
    EventSystem::Tap(button);
    Engine::Step();
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
