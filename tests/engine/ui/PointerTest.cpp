// Where a pointer lands: the drawing order, canvas groups, interactivity; enter, exit, drag and
// the pointer-over test per finger.

#include <algorithm>
#include <functional>

#include "UIFixture.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace {

// Notes the pointer callbacks it receives as "name:Callback".
class PointerProbe : public Behaviour {
    COMPONENT(PointerProbe, Behaviour)
  public:
    // The test owns the log and must set this before the first pointer event, because Note() uses
    // it without a null check. The log has to outlive the events sent to the probe.
    std::vector<std::string>* log = nullptr;
    void                      OnPointerEnter(const PointerEventData&) override { Note("Enter"); }
    void                      OnPointerExit(const PointerEventData&) override { Note("Exit"); }
    void                      OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void                      OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void                      OnPointerClick(const PointerEventData&) override { Note("Click"); }
    void                      OnBeginDrag(const PointerEventData&) override { Note("BeginDrag"); }
    void                      OnDrag(const PointerEventData&) override { Note("Drag"); }
    void                      OnEndDrag(const PointerEventData&) override { Note("EndDrag"); }

  private:
    void Note(const char* what) { log->push_back(name() + ":" + what); }
};
REGISTER_COMPONENT(PointerProbe) {}

// Two overlapping buttons on one canvas; the upper one is the later sibling.
class PointerTest : public UITest {
  public:
    void SetUp() override {
        UITest::SetUp();
        // Building is kept apart from SetUp() so that a table-driven test can build the same scene
        // again after each Engine::Reset().
        Build();
    }
    void Build() {
        canvas = MakeCanvas("Canvas");
        // Lower covers (100, 100)-(300, 200) and Upper (150, 120)-(350, 220). They share (150,
        // 120)-(300, 200), so the point (200, 150) used by the tests below is inside both.
        lower  = MakeButton(canvas->gameObject(), "Lower", Rect(100, 100, 200, 100));
        upper  = MakeButton(canvas->gameObject(), "Upper", Rect(150, 120, 200, 100));
    }
    Ref<Canvas> canvas;
    Ref<Button> lower, upper;
};

TEST_F(PointerTest, ATapGoesToTheTopmostTargetThatTakesIt) {
    struct Case {
        const char*                       name;
        std::function<void(PointerTest&)> setup;
        std::vector<std::string>          clicked;
    };
    // The rows separate two outcomes. A button that the raycast passes over leaves the tap to the
    // one beneath it, while a button that is hit but not interactable still uses up the tap, so
    // Lower must not click either.
    const Case cases[] = {
        {"later sibling on top", [](PointerTest&) {}, {"Upper"}},
        {"upper not a raycast target",
         [](PointerTest& t) { t.upper->GetComponent<Image>()->raycastTarget = false; },
         {"Lower"}},
        {"upper under a group that does not block",
         [](PointerTest& t) {
             // The group lets the raycast through, so Lower gets the tap. Compare the row below
             // that clears the group's interactable flag: there Upper is still hit and the result
             // is empty.
             t.upper->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         {"Lower"}},
        {"upper under a transparent group",
         [](PointerTest& t) { t.upper->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0); },
         {"Lower"}},
        {"upper inactive",
         [](PointerTest& t) { t.upper->gameObject()->SetActive(false); },
         {"Lower"}},
        {"upper not interactable: it takes the press and nothing clicks",
         [](PointerTest& t) { t.upper->interactable = false; },
         {}},
        {"upper under a group that is not interactable",
         [](PointerTest& t) {
             t.upper->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
         },
         {}},
        {"lower's canvas sorts above",
         [](PointerTest& t) {
             // Sorting order 5 beats the first canvas's default of 0, whatever the sibling order
             // inside each canvas.
             Ref<Canvas> top = MakeCanvas("Top", 5);
             // Passing false keeps Lower's local placement, so under the new canvas it covers the
             // same pixels and the tap point is still inside it.
             t.lower->transform()->SetParent(top->transform(), false);
         },
         {"Lower"}},
        {"lower moved last among its siblings",
         [](PointerTest& t) { t.lower->transform()->SetAsLastSibling(); },
         {"Lower"}},
        {"the canvas disabled", [](PointerTest& t) { t.canvas->SetEnabled(false); }, {}},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        // The engine reset does not touch the fixture's own members, so clicks from the row before
        // are cleared by hand. Build() must then run before the row's setup, which works through
        // the new canvas and button handles.
        clicks.clear();
        Build();
        c.setup(*this);
        EventSystem::TapAt({200, 150});  // inside both buttons
        EXPECT_EQ(clicks, c.clicked) << c.name;
    }
}

TEST_F(PointerTest, AClickOnAChildBubblesToTheButtonAndAMissClicksNothing) {
    Make<Text>(upper->gameObject(), "Label", Rect(0, 0, 200, 100))->text = "Go";
    // The label is the topmost thing hit, but it has no click handler of its own, so the click
    // climbs to its parent button.
    EXPECT_EQ(EventSystem::Raycast({200, 150})->name, "Label");
    EXPECT_TRUE(EventSystem::Tap(upper->gameObject()));
    EventSystem::TapAt({1000, 600});
    // One entry for two taps: the tap on Upper clicked through its label, and the tap at (1000,
    // 600) hit neither button.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Upper"}));
}

TEST_F(PointerTest, ElementsFollowTheCanvasScaleAndTheirAnchors) {
    canvas->scaleFactor       = 2;  // a canvas unit is two pixels
    Ref<Image>         corner = Make(canvas->gameObject(), "Corner", Rect(0, 0, 50, 50));
    Ref<RectTransform> rt     = corner->rectTransform();
    // Anchor and pivot are both the upper-right corner, so the element grows down and left from
    // the screen corner: 50 units are 100 pixels, giving (1180, 620)-(1280, 720).
    rt->anchorMin = rt->anchorMax = Vector2(1, 1);
    rt->pivot                     = Vector2(1, 1);
    EXPECT_EQ(EventSystem::Raycast({1270, 710})->name, "Corner");  // upper-right 100 px
    // This point is 10 pixels outside the element on both axes. The raycast may find nothing at
    // all, so the handle is tested before its name is read.
    EXPECT_FALSE(EventSystem::Raycast({1170, 610}) &&
                 EventSystem::Raycast({1170, 610})->name == "Corner");
    EXPECT_EQ(rt->WorldRect(), Rect(1180, 620, 100, 100));
}

TEST_F(PointerTest, AWorldSpaceCanvasIsHitWhereTheCamerasRayMeetsIt) {
    Ref<GameObject> eye = GameObject::Create("Main Camera");
    eye->tag            = "MainCamera";
    eye->AddComponent<Camera>();
    Ref<Canvas> sign = MakeCanvas("BombCanvas");
    // Switching the mode after creation means that layout must stop fitting this canvas to the
    // screen; its position and size now come from the scene.
    sign->renderMode = RenderMode::WorldSpace;
    sign->transform()->SetPosition({0, 0, 10});  // 10 m ahead, 4 m across
    sign->GetComponent<RectTransform>()->sizeDelta = {4, 4};
    // Anchored to the sign's lower-left corner and as large as the sign, the button covers it
    // completely.
    Ref<Button> defuse = MakeButton(sign->gameObject(), "Defuse", Rect(0, 0, 4, 4));
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(sign->transform()->position(), Vector3(0, 0, 10));  // the scene's place is kept
    // This tap and the next both miss Lower and Upper on the screen canvas, which lie within (100,
    // 100)-(350, 220), so a click can come from nowhere but the sign.
    EventSystem::TapAt({10, 10});                                 // far off to the lower left
    EventSystem::TapAt({640, 360});  // the screen centre, where the sign hangs
    EXPECT_EQ(clicks, (std::vector<std::string>{"Defuse"}));
    // Tapping by object has to find the sign's place on the screen through the camera, not take
    // world units for pixels.
    EXPECT_TRUE(EventSystem::Tap(defuse->gameObject()));
}

TEST_F(PointerTest, EnterDownUpClickAndExitReachTheirObjects) {
    std::vector<std::string> log;
    // The probe shares its object with the Button, and both receive the click; neither hides it
    // from the other.
    Ref<PointerProbe>        probe = upper->gameObject()->AddComponent<PointerProbe>();
    probe->log                     = &log;
    EventSystem::PointerDown(4, {200, 150});
    EventSystem::PointerUp(4);
    // A finger that is lifted no longer points at anything, so Exit follows the click although the
    // pointer never moved off the button.
    EXPECT_EQ(log, (std::vector<std::string>{"Upper:Enter", "Upper:Down", "Upper:Up", "Upper:Click",
                                             "Upper:Exit"}));
}

TEST_F(PointerTest, ADragPastTheThresholdTakesThePressAndClicksNothing) {
    std::vector<std::string> log;
    // The button does not handle drags, so the search for a drag handler climbs from it to the
    // probe on the canvas.
    Ref<PointerProbe>        probe = canvas->gameObject()->AddComponent<PointerProbe>();
    probe->log                     = &log;  // the canvas drags; the button under the press clicks
    EventSystem::PointerDown(1, {200, 150});
    EventSystem::PointerMove(1, {205, 150});  // under the 10-pixel threshold
    EXPECT_EQ(std::count(log.begin(), log.end(), "Canvas:BeginDrag"), 0);
    // Now 40 pixels from the press, past the threshold. The release point is still on Upper, so
    // without the drag taking over the press this would have been a click.
    EventSystem::PointerMove(1, {240, 150});
    EventSystem::PointerUp(1);
    // Counted by name because the probe notes other callbacks too, such as the drags between begin
    // and end.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Canvas:BeginDrag"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Canvas:EndDrag"), 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerTest, ThePointerOverTestIsPerFingerFromDownUntilUp) {
    Ref<GameObject> es = GameObject::Create("EventSystem");
    es->AddComponent<EventSystem>();
    InputInjector::TouchBegin(3, {200, 150});  // on the buttons
    InputInjector::TouchBegin(5, {900, 500});  // on no UI
    // Injected touches reach the UI when a frame is stepped with an EventSystem component in the
    // scene, unlike the static PointerDown() calls of the other tests, which act at once.
    Engine::Step();
    Ref<EventSystem> current = EventSystem::current();
    EXPECT_TRUE(current->IsPointerOverGameObject(3));
    EXPECT_FALSE(current->IsPointerOverGameObject(5));
    EXPECT_FALSE(current->IsPointerOverGameObject(7));  // no such finger
    EXPECT_FALSE(current->IsPointerOverGameObject());   // the mouse has not moved
    // The answer follows the finger's present position, not where it went down: finger 5 began on
    // empty screen and is now over the buttons.
    InputInjector::TouchMove(5, {220, 160});
    Engine::Step();
    EXPECT_TRUE(current->IsPointerOverGameObject(5));
    InputInjector::TouchEnd(3);
    InputInjector::TouchEnd(5);
    Engine::Step();
    EXPECT_FALSE(current->IsPointerOverGameObject(3));
    // Finger 5 was also lifted over Upper, but its press began elsewhere, so it adds no click.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Upper"}));  // finger 3 went down and up on it
}

TEST_F(PointerTest, APressSelectsTheSelectableAndAMissClearsTheSelection) {
    Ref<GameObject>  es     = GameObject::Create("EventSystem");
    Ref<EventSystem> system = es->AddComponent<EventSystem>();
    EventSystem::PointerDown(0, {200, 150});
    // Selection happens on the press; the pointer is not released until the next line.
    EXPECT_EQ(system->currentSelectedGameObject(), upper->gameObject());
    EventSystem::PointerUp(0);
    EventSystem::PointerDown(0, {1000, 600});
    // The second press hits no selectable, which empties the selection rather than leaving Upper
    // selected.
    EXPECT_FALSE(system->currentSelectedGameObject());
}

}  // namespace
