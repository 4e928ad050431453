// The global hint switchers: the canvas, slider and child-text triggers, the looks, and the reset
// on a scene change; the canvas state broadcaster.

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/CanvasStateBroadcaster.h"
#include "hud/GlobalCanvasImageSwitcher.h"
#include "hud/GlobalCanvasTextSwitcher.h"
#include "tests/hud/WidgetFixture.h"

namespace {

using ImageHint = GlobalCanvasImageSwitcher;
using TextHint  = GlobalCanvasTextSwitcher;

// The switchers and the broadcaster keep their progress in statics, which outlive the objects of a
// test. They are therefore reset on both sides of each test, so that no switch made in one test
// shows in the next.
class SwitcherTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ResetAll();
    }
    void TearDown() override {
        ResetAll();
        WidgetTest::TearDown();
    }
    // All three classes hold their own statics; a new one with shared state needs its line here.
    static void ResetAll() {
        ImageHint::ResetStatics();
        TextHint::ResetStatics();
        CanvasStateBroadcaster::ResetStatics();
    }

    // Builds the hint on an inactive object and activates it last, so the component is first
    // enabled with its source and sprites in place. The sprite names come from the hint's name:
    // "A" shows "Hints/A1" first and "Hints/A2" after the switch.
    Ref<ImageHint> Image(const Ref<GameObject>& parent, const std::string& name,
                         ImageHint::TriggerSource source = ImageHint::TriggerSource::CanvasDisable,
                         const std::function<void(ImageHint&)>& set = {}) {
        Ref<GameObject> go = Element(name, parent, false);
        // The global qualifier is needed because this method hides the engine's Image inside the
        // class.
        go->AddComponent<::Image>();
        Ref<ImageHint> hint = go->AddComponent<ImageHint>();
        hint->triggerSource = source;
        hint->image1        = Sprite("Hints/" + name + "1");
        hint->image2        = Sprite("Hints/" + name + "2");
        // Runs after the defaults, so a test can override any of them, and still before the hint
        // is enabled.
        if (set) set(*hint);
        go->SetActive(true);
        return hint;
    }

    // Reads the sprite from the component, so it also works while the hint's canvas is closed.
    static std::string Shows(const Ref<ImageHint>& hint) {
        return hint->gameObject()->GetComponent<::Image>()->sprite.name;
    }

    // Closes and opens a canvas twice: the second closing switches canvas-triggered hints.
    static void CycleTwice(const Ref<GameObject>& canvas) {
        // Traced from fresh statics: closing arms the switch, opening starts phase B, closing
        // again switches, and the last opening leaves the canvas shown.
        for (int i = 0; i < 2; ++i) {
            canvas->SetActive(false);
            canvas->SetActive(true);
        }
    }
};

// Follows the three static flags through the steps: first closing, shown again, second closing.
// The look may change only at the last of them.
TEST_F(SwitcherTest, ACanvasSwitchesItsHintsOnItsSecondClosingAfterBeingShownAgain) {
    Ref<GameObject> dialog = Canvas("Dialog");
    Ref<ImageHint>  a      = Image(dialog, "A");
    Ref<ImageHint>  b      = Image(dialog, "B");
    EXPECT_EQ(Shows(a), "Hints/A1");
    // The hint puts a watcher on its canvas; this is what notices the closing.
    ASSERT_TRUE(dialog->GetComponent<ImageHint::TriggerWatcher>());

    // The first closing is only remembered.
    dialog->SetActive(false);
    EXPECT_TRUE(ImageHint::anyDisableEver);
    EXPECT_FALSE(ImageHint::phaseBStarted);
    dialog->SetActive(true);
    EXPECT_TRUE(ImageHint::phaseBStarted);
    EXPECT_EQ(Shows(a), "Hints/A1") << "still the first look the second time";

    // Capturing starts before the switch and goes on to the end, so the count at the bottom covers
    // the later closings too.
    LogCapture log;
    dialog->SetActive(false);
    EXPECT_TRUE(ImageHint::cutoverToImage2);
    EXPECT_EQ(Shows(a), "Hints/A2");
    EXPECT_EQ(Shows(b), "Hints/B2");
    EXPECT_TRUE(
        log.Contains("<color=magenta>[Cutover Triggered by Canvas Disable → All Image2]</color>"));

    // A hint created after the switch has missed the event, so it must take its look from the
    // static flag when enabled.
    dialog->SetActive(true);
    Ref<ImageHint> late = Image(dialog, "Late");
    EXPECT_EQ(Shows(late), "Hints/Late2") << "later hints show the second look at once";
    EXPECT_TRUE(
        log.Contains("<color=green>[GlobalCanvasImageSwitcher Enabled]</color> Late | Image2"));
    CycleTwice(dialog);
    EXPECT_EQ(log.Count("Cutover Triggered"), 1) << "the second look is final";
}

// Phase B needs a canvas-triggered hint to be enabled after the first closing. The three canvases
// separate this from closings alone and from hints with another trigger.
TEST_F(SwitcherTest, PhaseBStartsOnlyWhenACanvasHintIsShownAfterTheFirstClosing) {
    Ref<GameObject> first  = Canvas("First");
    Ref<GameObject> second = Canvas("Second");
    Ref<GameObject> third  = Canvas("Third");
    Ref<ImageHint>  a      = Image(first, "A");
    Image(second, "B");
    first->SetActive(false);   // arms
    // The second closing overall, yet on a canvas that was open all along, so counting closings
    // alone would switch too early here.
    second->SetActive(false);  // closed without a hint shown since the first closing: nothing
    EXPECT_FALSE(ImageHint::phaseBStarted);
    EXPECT_FALSE(ImageHint::cutoverToImage2);

    // Slider hints start no phase B, also one that watches its canvas for want of a slider.
    Image(third, "C", ImageHint::TriggerSource::SliderDisable);
    // Added between the two hints, so that the next one does find a slider.
    Ref<GameObject> bar = Element("Progress", third);
    bar->AddComponent<Slider>();
    Image(third, "D", ImageHint::TriggerSource::SliderDisable);
    EXPECT_FALSE(ImageHint::phaseBStarted);

    // Shows hint B again, and B is canvas-triggered: this is what was lacking so far.
    second->SetActive(true);
    EXPECT_TRUE(ImageHint::phaseBStarted);
    second->SetActive(false);
    EXPECT_TRUE(ImageHint::cutoverToImage2);
    // A sits on the first canvas, which is still closed; the switch reaches it all the same.
    EXPECT_EQ(Shows(a), "Hints/A2") << "every instance, on any canvas";
}

// From the third hiding on, each hiding may switch if the slider is full or if fullness is not
// asked for. A hiding that falls short is not final; the next one is tested again.
TEST_F(SwitcherTest, ASliderSwitchesOnItsThirdHidingOrALaterOneWhileFull) {
    struct Case {
        const char*        name;
        std::vector<float> values;      // the slider's value at each hiding (of 0..1)
        // In the first case the third hiding comes at 0.5 and does nothing, and the fourth at 1
        // switches. In the third case the slider is full only for hidings one and two, which are
        // too early, and 0.99 later does not count as full.
        int                switchesAt;  // the hiding that switches, 0 for none
        bool               requireFull = true;
        // Without a registered hint nothing asks for fullness, so the count alone decides and a
        // value of 0 switches at the third hiding.
        bool               registered  = true;
    } cases[] = {
        {"short of full three times, full the fourth", {0.5f, 0.5f, 0.5f, 1}, 4},
        {"full from the start", {1, 1, 1}, 3},
        {"full twice, short after", {1, 1, 0.5f, 0.99f}, 0},
        {"fullness not required", {0, 0, 0}, 3, false},
        {"no hint registered", {0, 0, 0}, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // Resetting the engine is not relied on for the statics; a switch made in the previous
        // case would otherwise decide this one.
        ResetAll();
        Ref<GameObject> hud    = Canvas("HUD");
        Ref<GameObject> bar    = Element("Progress", hud);
        Ref<Slider>     slider = bar->AddComponent<Slider>();
        Ref<ImageHint>  hint   = Image(hud, "Hint", ImageHint::TriggerSource::SliderDisable,
                                       [&](ImageHint& h) { h.requireSliderAtMax = c.requireFull; });
        ASSERT_TRUE(bar->GetComponent<ImageHint::TriggerWatcher>());
        // Removed only after the slider has its watcher, which stays behind and goes on counting.
        if (!c.registered) DestroyImmediate(hint->gameObject());
        LogCapture log;
        int        switched = 0;
        for (size_t i = 0; i < c.values.size(); ++i) {
            slider->SetValue(c.values[i]);
            bar->SetActive(false);
            // Keeps the first hiding, counted from 1, at which the flag was up. The flag stays
            // set, so without the second condition later rounds would overwrite the number.
            if (ImageHint::cutoverToImage2 && !switched) switched = static_cast<int>(i) + 1;
            bar->SetActive(true);
        }
        EXPECT_EQ(switched, c.switchesAt);
        // At the last hiding the bar has been shown again once less often than hidden, and its
        // first showing before the loop is not counted. Four values give "E=3 D=4".
        const std::string counts = " Progress E=" + std::to_string(c.values.size() - 1) +
                                   " D=" + std::to_string(c.values.size());
        EXPECT_TRUE(log.Contains("<color=red>[Slider Disabled]</color>" + counts)) << counts;
        // The destroyed hint has no image left to read.
        if (c.registered) {
            EXPECT_EQ(Shows(hint), switched ? "Hints/Hint2" : "Hints/Hint1");
        }
    }
}

// Takes over the resets of the base and adds the text variants. Its Shows() hides the one for
// image hints inside this class.
class TextSwitcherTest : public SwitcherTest {
  protected:
    // The place (30, 40) and size (200, 50) are set before the hint is added, since these are the
    // creation values it falls back to. As with the image hints, the object is activated only when
    // all fields are filled.
    Ref<TextHint> TextOf(const Ref<GameObject>& parent, const std::string& name,
                         const std::string& shown, const std::function<void(TextHint&)>& set) {
        Ref<GameObject> go                                  = Element(name, parent, false);
        go->AddComponent<Text>()->text                      = shown;
        go->GetComponent<RectTransform>()->anchoredPosition = Vector2(30, 40);
        go->GetComponent<RectTransform>()->sizeDelta        = Vector2(200, 50);
        Ref<TextHint> hint                                  = go->AddComponent<TextHint>();
        set(*hint);
        go->SetActive(true);
        return hint;
    }
    static std::string Shows(const Ref<TextHint>& hint) {
        return hint->gameObject()->GetComponent<Text>()->text;
    }
};

TEST_F(TextSwitcherTest, TheHintSwitchesWhenAnotherTextOnItsCanvasReadsDiffused) {
    Ref<GameObject> hud                = Canvas("HUD");
    Ref<GameObject> status             = Element("BombStatus", hud);
    status->AddComponent<Text>()->text = "Armed";
    // Opened before the hint is built, because the line about the watched text is written while
    // the hint is enabled.
    LogCapture    log;
    Ref<TextHint> hint = TextOf(hud, "Hint", "", [](TextHint& h) {
        h.triggerSource = TextHint::TriggerSource::ChildTextMatch;
        h.text1         = "Find the bomb";
        h.text2         = "Get out";
    });
    EXPECT_TRUE(log.Contains(
        "<color=#00C8FF>[ChildTextMatch]</color> Watching child Text 'BombStatus' for match "
        "\"Diffused\"."));
    EXPECT_EQ(Shows(hint), "Find the bomb");
    // The match is exact: other case, a trailing space or a similar word must not switch. Each
    // reading gets its own frame, because the text is looked at per frame.
    for (const char* reading : {"diffused", "Diffused ", "Defused"}) {
        status->GetComponent<Text>()->text = reading;
        Engine::Step();
        EXPECT_EQ(Shows(hint), "Find the bomb") << reading;
    }
    status->GetComponent<Text>()->text = "Diffused";
    Engine::Step();
    EXPECT_EQ(Shows(hint), "Get out");
    EXPECT_TRUE(log.Contains(
        "<color=magenta>[Cutover Triggered by ChildText Match \"Diffused\" → All Text2]</color>"));
    // The text still reads "Diffused" in this frame; the switch must not be reported a second
    // time.
    Engine::Step();
    EXPECT_EQ(log.Count("Cutover Triggered"), 1);
}

// The only text under this canvas is the hint's own, which must not count as the one to watch.
TEST_F(TextSwitcherTest, WithoutAnotherTextTheChildTextHintOnlyShowsItsFirstLook) {
    Ref<GameObject> hud = Canvas("HUD");
    LogCapture      log;
    Ref<TextHint>   hint = TextOf(hud, "Hint", "Old", [](TextHint& h) {
        h.triggerSource = TextHint::TriggerSource::ChildTextMatch;
        h.text1         = "New";
    });
    EXPECT_TRUE(
        log.Contains("<color=yellow>[GlobalCanvasTextSwitcher]</color> ChildTextMatch: No "
                     "suitable child Text found under Canvas 'HUD'."));
    EXPECT_EQ(Shows(hint), "New");
    // With nothing to watch no watcher is added, but the hint stays registered and can still
    // follow a switch made by another.
    EXPECT_FALSE(hud->GetComponent<TextHint::TriggerWatcher>());
    EXPECT_EQ(TextHint::instances.size(), 1u);
}

// An empty string and a zero vector mean "not set". Unset texts and places are treated
// differently: a missing second text keeps what is shown, while a missing second place goes back
// to where the hint was created, not to the first place.
TEST_F(TextSwitcherTest, EmptyTextsKeepTheTextAndZeroPlacesMeanTheCreationOnes) {
    struct Case {
        const char* name;
        std::string text1, text2;
        Vector3     position1, position2;
        Vector2     size1, size2;
        std::string first, second;  // the text shown before and after the switch
        // The places a hint is given have three components and the rect's only two, so the
        // expected ones are plain 2D values. In the last case the second place is zero, so the
        // hint moves from (100, 50) back to (30, 40) and its size from (80, 20) to (200, 50).
        Vector2     firstAt, secondAt;
        Vector2     firstSize, secondSize;
    } cases[] = {
        {"both looks set",
         "One",
         "Two",
         {100, 50, 0},
         {-20, 10, 0},
         {80, 20},
         {60, 30},
         "One",
         "Two",
         {100, 50},
         {-20, 10},
         {80, 20},
         {60, 30}},
        {"an empty second text keeps the text",
         "One",
         "",
         {100, 50, 0},
         {-20, 10, 0},
         {80, 20},
         {60, 30},
         "One",
         "One",
         {100, 50},
         {-20, 10},
         {80, 20},
         {60, 30}},
        {"an empty first text shows the creation text",
         "",
         "Two",
         {},
         {},
         {},
         {},
         "Created",
         "Two",
         {30, 40},
         {30, 40},
         {200, 50},
         {200, 50}},
        {"zero places return to the creation place",
         "One",
         "Two",
         {100, 50, 0},
         {},
         {80, 20},
         {},
         "One",
         "Two",
         {100, 50},
         {30, 40},
         {80, 20},
         {200, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        ResetAll();
        Ref<GameObject> dialog = Canvas("Dialog");
        // No trigger source is set, so the case also relies on the default one reacting to the
        // canvas being closed.
        Ref<TextHint>   hint   = TextOf(dialog, "Hint", "Created", [&](TextHint& h) {
            h.text1     = c.text1;
            h.text2     = c.text2;
            h.position1 = c.position1;
            h.position2 = c.position2;
            h.size1     = c.size1;
            h.size2     = c.size2;
        });
        auto            rect   = hint->GetComponent<RectTransform>();
        // The place and size are read after a full frame, so anything else that moves the rect in
        // that frame has had its turn.
        Engine::Step();
        EXPECT_EQ(Shows(hint), c.first);
        // The rect and the transform each report a position; the two must agree after the first
        // look and after the switch.
        EXPECT_EQ(rect->LocalPivotPosition(), c.firstAt);
        EXPECT_EQ(Vector2(hint->transform()->localPosition()), c.firstAt);
        EXPECT_EQ(rect->sizeDelta, c.firstSize);
        CycleTwice(dialog);
        Engine::Step();
        // Fatal, because the checks of the second look mean nothing if the switch did not happen.
        ASSERT_TRUE(TextHint::cutoverToText2);
        EXPECT_EQ(Shows(hint), c.second);
        EXPECT_EQ(rect->LocalPivotPosition(), c.secondAt);
        EXPECT_EQ(Vector2(hint->transform()->localPosition()), c.secondAt);
        EXPECT_EQ(rect->sizeDelta, c.secondSize);
    }
}

// No test code resets the statics between the two scenes, so the first look can return only if the
// scene change itself clears them.
TEST_F(SwitcherTest, ASceneChangeStartsAgainWithTheFirstLook) {
    const char* scene = R"({"objects": [
        {"id": 1, "name": "Dialog", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [{"id": 2, "name": "Hint", "components": [
             {"type": "RectTransform"}, {"type": "Image"},
             {"type": "GlobalCanvasImageSwitcher",
              "fields": {"image1": "Hints/First", "image2": "Hints/Second"}}]}]}]})";
    files_.Write("Scenes/HintsA", scene);
    // The same content under a second name, so any difference in look comes from the change of
    // scene and not from the data.
    files_.Write("Scenes/HintsB", scene);
    ASSERT_TRUE(Engine::Boot("HintsA"));
    CycleTwice(GameObject::Find("Dialog"));
    ASSERT_TRUE(ImageHint::cutoverToImage2);

    SceneManager::LoadScene("HintsB");
    // The load is carried out in the next frame, not by the call.
    Engine::Step();
    EXPECT_FALSE(ImageHint::cutoverToImage2);
    EXPECT_FALSE(ImageHint::anyDisableEver);
    // Only the new scene's hint may be listed; an entry left from the old scene would make it two.
    ASSERT_EQ(ImageHint::instances.size(), 1u);
    EXPECT_EQ(ImageHint::instances[0]->GetComponent<::Image>()->sprite.name, "Hints/First");
}

TEST_F(SwitcherTest, TheBroadcasterTellsOnceThatACanvasClosedAfterBeingShown) {
    int             raised = 0;
    // Destroyed without having been shown. The flag checked below must stay down, as this object
    // was not closed after being open.
    Ref<GameObject> never  = Inactive("Never");
    never->AddComponent<CanvasStateBroadcaster>();
    Destroy(never);
    Engine::Step();
    // The handler refers to a local of this test, so it must not stay subscribed after the test;
    // the reset further down drops it.
    CanvasStateBroadcaster::OnAnyCanvasDisabledAfterEnabled.Add([&] { ++raised; });
    EXPECT_FALSE(CanvasStateBroadcaster::AnyCanvasDisabledAfterEnabled);

    Ref<GameObject> panel = GameObject::Create("Panel");
    panel->AddComponent<CanvasStateBroadcaster>();
    // Two closings but one call: only the first closing is announced.
    for (int i = 0; i < 2; ++i) {
        panel->SetActive(false);
        panel->SetActive(true);
    }
    EXPECT_TRUE(CanvasStateBroadcaster::AnyCanvasDisabledAfterEnabled);
    EXPECT_EQ(raised, 1);

    CanvasStateBroadcaster::ResetStatics();
    // The panel was left open by the loop, so this is a real closing and raises the flag anew,
    // without anyone left to be told.
    panel->SetActive(false);
    EXPECT_TRUE(CanvasStateBroadcaster::AnyCanvasDisabledAfterEnabled);
    EXPECT_EQ(raised, 1) << "the reset drops the subscribers";
}

}  // namespace
