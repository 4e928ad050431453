// Canvas fitting and attachment: the screen-size scaler, elements moved under the game's canvas,
// the screen scalers, the camera-facing canvas and the phone switch.

#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "hud/AutoAttachToCanvas.h"
#include "hud/RefResEqualsScreen.h"
#include "hud/ScreenFitWidgets.h"
#include "tests/hud/WidgetFixture.h"

namespace {

using ScaleMode = CanvasScaler::ScaleMode;
using Match     = CanvasScaler::ScreenMatchMode;

// Checks how canvases and the elements on them adapt to the screen, by waking components in a
// hand-stepped engine and reading back what they changed. The usual pattern is to build an object
// inactive, set its component's fields and then activate it, because the components act on waking
// or in later frames. This fixture builds a scaled canvas and keeps it in its fields, AttachTest
// builds elements that look for a canvas, and ScreenFitTest covers the smaller screen and camera
// helpers. Where the rows of a table need a scene of their own, Engine::Reset runs before each
// row.
class CanvasFittingTest : public WidgetTest {
  protected:
    // A canvas whose scaler keeps constant pixels, 800 x 600, match 0 until fitted.
    Ref<RefResEqualsScreen> FittedCanvas(const std::function<void(RefResEqualsScreen&)>& set) {
        // Inactive until the settings are in: the component applies its values while waking, so a
        // flag such as applyOnAwake = false would come too late after activation.
        Ref<GameObject> go = Inactive("HUD");
        go->AddComponent<RectTransform>();
        // Both fields are overwritten on every call, so after a second call they refer to the
        // newest canvas.
        canvas                      = go->AddComponent<::Canvas>();
        scaler                      = go->AddComponent<CanvasScaler>();
        Ref<RefResEqualsScreen> fit = go->AddComponent<RefResEqualsScreen>();
        set(*fit);
        go->SetActive(true);
        return fit;
    }

    Ref<::Canvas>     canvas;
    Ref<CanvasScaler> scaler;
};

// Each value on the component has its own apply flag and reaches the canvas or scaler only when
// that flag is set. The rows cover the default flags, no application on waking, every flag on, and
// values set while their flags are off.
TEST_F(CanvasFittingTest, TheSetFlagsApplyTheirValuesWhenCreated) {
    struct Case {
        const char*                              name;
        std::function<void(RefResEqualsScreen&)> set;
        ScaleMode                                mode;
        Vector2                                  reference;
        Match                                    match;
        float                                    weight;
        bool                                     pixelPerfect;
    } cases[] = {
        {"defaults: scale with the screen only",
         [](RefResEqualsScreen&) {},
         ScaleMode::ScaleWithScreenSize,
         {800, 600},
         Match::MatchWidthOrHeight,
         0,
         false},
        {"not on creation",
         [](RefResEqualsScreen& f) { f.applyOnAwake = false; },
         ScaleMode::ConstantPixelSize,
         {800, 600},
         Match::MatchWidthOrHeight,
         0,
         false},
        {"every flag",
         [](RefResEqualsScreen& f) {
             // This test sets no resolution, so the 1280 x 720 expected by this row is the screen
             // size the engine has after a reset.
             f.applyReferenceResolution = f.applyScreenMatchMode = true;
             f.applyMatchWidthOrHeight = f.applyPixelPerfect = f.pixelPerfect = true;
             f.screenMatchMode                                                = Match::Shrink;
             f.matchWidthOrHeight                                             = 0.75f;
         },
         ScaleMode::ScaleWithScreenSize,
         {1280, 720},
         Match::Shrink,
         0.75f,
         true},
        {"values without their flags",
         [](RefResEqualsScreen& f) {
             // Cleared by hand because it is on by default, as the first row's ScaleWithScreenSize
             // shows. The values below differ from what the scaler and canvas start with, so one
             // that got through without its flag would show, such as a weight of 1 instead of 0.
             f.applyScaleWithScreenSize = false;
             f.screenMatchMode          = Match::Expand;
             f.matchWidthOrHeight       = 1;
             f.pixelPerfect             = true;
         },
         ScaleMode::ConstantPixelSize,
         {800, 600},
         Match::MatchWidthOrHeight,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        FittedCanvas(c.set);
        EXPECT_EQ(scaler->uiScaleMode, c.mode);
        EXPECT_EQ(scaler->referenceResolution, c.reference);
        EXPECT_EQ(scaler->screenMatchMode, c.match);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.weight);
        EXPECT_EQ(canvas->pixelPerfect, c.pixelPerfect);
    }
}

// Frames run at 60 a second and the watch looks every 0.25 s. The rotation comes at 0.3 s, between
// the looks at 0.25 s and 0.5 s, so it must still be unseen after 27 frames (0.45 s) and followed
// after 31 (about 0.52 s).
TEST_F(CanvasFittingTest, TheWatchFollowsARotationWithinItsIntervalAndNotBefore) {
    Screen::SetResolution(1280, 720);
    auto fit = FittedCanvas([](RefResEqualsScreen& f) {
        f.applyReferenceResolution = true;
        f.continuousWatch          = true;
    });
    EXPECT_EQ(scaler->referenceResolution, Vector2(1280, 720));
    Frames(18);  // 0.3 s: the first look, at 0.25 s, saw no change
    Screen::SetResolution(720, 1280);
    Frames(9);  // 0.45 s
    EXPECT_EQ(scaler->referenceResolution, Vector2(1280, 720)) << "not before the next look";
    Frames(4);  // 0.52 s
    EXPECT_EQ(scaler->referenceResolution, Vector2(720, 1280));
    EXPECT_EQ(fit->_lastW, 720);

    // Disabled, the object watches nothing; enabled again, it watches afresh.
    fit->gameObject()->SetActive(false);
    Screen::SetResolution(1920, 1080);
    // Half a second is two intervals, long enough for a watch that was still running to pick up
    // 1920 x 1080.
    Frames(30);
    EXPECT_EQ(scaler->referenceResolution, Vector2(720, 1280));
    fit->gameObject()->SetActive(true);  // records 1920 x 1080 as seen
    Screen::SetResolution(1080, 1920);
    // 16 frames are about 0.27 s, just past one interval counted from the activation. The new size
    // differs from both the recorded one and the current reference, so the expected value can come
    // only from this look.
    Frames(16);
    EXPECT_EQ(scaler->referenceResolution, Vector2(1080, 1920));
}

TEST_F(CanvasFittingTest, WithoutTheWatchARotationIsNotFollowed) {
    FittedCanvas([](RefResEqualsScreen& f) { f.applyReferenceResolution = true; });
    Screen::SetResolution(720, 1280);
    // A full second covers four watch intervals, so a watch running by mistake would have followed
    // the rotation.
    Frames(60);
    EXPECT_EQ(scaler->referenceResolution, Vector2(1280, 720));
}

// Wakes UI elements and checks which canvas they end up under. The canvases are made by the test,
// or by the component itself when it finds none.
class AttachTest : public WidgetTest {
  protected:
    // A UI element that wakes with the given settings.
    template <class W = AutoAttachToCanvas>
    Ref<GameObject> Element(const std::string& name, bool rawImage,
                            const std::function<void(W&)>& set    = {},
                            const Ref<GameObject>&         parent = {}) {
        // The element attaches itself while waking, so callers can check its parent as soon as
        // this returns, without stepping a frame. For the same reason the parent, the graphic and
        // the settings all go on before the activation.
        Ref<GameObject> go = Inactive(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<RectTransform>();
        if (rawImage)
            go->AddComponent<RawImage>();
        else {
            // An Image with a Button is an element that the RawImageAndTextOnly mode leaves where
            // it is, while a RawImage is one that it moves.
            go->AddComponent<Image>();
            go->AddComponent<Button>();
        }
        Ref<W> attach = go->AddComponent<W>();
        if (set) set(*attach);
        go->SetActive(true);
        return go;
    }

    // Counts duplicates, which GameObject::Find would hide by returning a single object. The
    // callback returns true every time so that the walk goes on to the last object.
    static int CountNamed(const std::string& name) {
        int n = 0;
        engine::detail::ForEachObject(false, [&](GameObject& g) {
            n += g.name == name;
            return true;
        });
        return n;
    }
};

// With no canvas in the scene, waking the first element builds CanvasExtra and an EventSystem, and
// the second element finds that canvas. The two counts of 1 at the end prove the reuse, since the
// parent check alone would not notice a spare copy.
TEST_F(AttachTest, TheFirstElementWithoutACanvasCreatesTheFallbackAndLaterOnesReuseIt) {
    LogCapture      log;
    Ref<GameObject> first = Element("Crosshair", true);
    Ref<GameObject> extra = GameObject::Find("CanvasExtra");
    ASSERT_TRUE(extra);
    EXPECT_EQ(first->transform()->parent(), extra->transform());
    EXPECT_TRUE(log.Contains("This name Crosshair"));

    EXPECT_EQ(extra->tag, "CanvasExtra");
    auto c = extra->GetComponent<::Canvas>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->renderMode, RenderMode::ScreenSpaceOverlay);
    auto s = extra->GetComponent<CanvasScaler>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->uiScaleMode, ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(s->referenceResolution, Vector2(1080, 1920));
    EXPECT_FLOAT_EQ(s->matchWidthOrHeight, 0.5f);
    EXPECT_TRUE(extra->GetComponent<GraphicRaycaster>());
    auto rect = extra->GetComponent<RectTransform>();
    // With the anchors at opposite corners, sizeDelta is the difference from the parent's size and
    // not a size of its own, so zero means the rectangle fills its parent.
    EXPECT_EQ(rect->anchorMin, Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax, Vector2(1, 1));
    EXPECT_EQ(rect->sizeDelta, Vector2(0, 0));
    Ref<GameObject> events = GameObject::Find("EventSystem");
    ASSERT_TRUE(events);
    EXPECT_TRUE(events->GetComponent<EventSystem>());
    EXPECT_TRUE(events->GetComponent<StandaloneInputModule>());

    Ref<GameObject> second = Element("Label", true);
    EXPECT_EQ(second->transform()->parent(), extra->transform());
    EXPECT_EQ(CountNamed("CanvasExtra"), 1);
    EXPECT_EQ(CountNamed("EventSystem"), 1);
}

// The existing object is named Input, so only a search by component can notice it. A search by
// name would miss it and create a second event system.
TEST_F(AttachTest, AnExistingEventSystemIsKept) {
    Ref<GameObject> events = GameObject::Create("Input");
    events->AddComponent<EventSystem>();
    Element("Crosshair", true);
    EXPECT_FALSE(GameObject::Find("EventSystem"));
}

TEST_F(AttachTest, WithoutTheTagDefinedTheFallbackIsUntaggedAfterAWarning) {
    // The list leaves out CanvasExtra, so the tag cannot be given. The fallback canvas must be
    // created all the same.
    UseTags(R"({"tags": ["Player"]})");
    LogCapture log;
    Element("Crosshair", true);
    Ref<GameObject> extra = GameObject::Find("CanvasExtra");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->tag, "Untagged");
    EXPECT_TRUE(log.Contains(
        "Tag 'CanvasExtra' not defined in Tag Manager. CanvasExtra created without that tag."));
}

// The first two rows also hold the canvases of the lower ranks, so the parent found shows which
// rank wins. In the last row the canvas still carries its tag, but the project's list lacks it, so
// the search goes on to the name.
TEST_F(AttachTest, TheCanvasIsFoundByTagThenByNameThenTheFallback) {
    struct Case {
        const char* name;
        const char* tags;  // the project's tags; nullptr: the shipped ones
        bool        tagged, named, extra;
        const char* parent;
    } cases[] = {
        {"the tagged canvas first", nullptr, true, true, true, "Tagged"},
        {"then the named one", nullptr, false, true, true, "CanvasGame"},
        {"then the fallback", nullptr, false, false, true, "CanvasExtra"},
        {"an undefined tag is not found: by name", R"({"tags": ["CanvasExtra"]})", true, true,
         false, "CanvasGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        UseTags(c.tags);
        if (c.tagged) {
            // Its name differs from its tag, so that a match by tag cannot be mistaken for a match
            // by name.
            Ref<GameObject> go = Canvas("Tagged");
            go->tag            = "CanvasGame";
        }
        if (c.named) Canvas("CanvasGame");
        if (c.extra) Canvas("CanvasExtra");
        GameObject::Create("CanvasGame");  // a name alone, without a canvas, does not count
        Ref<GameObject> element = Element("Crosshair", true);
        EXPECT_EQ(element->transform()->parent()->gameObject()->name, c.parent);
    }
}

// Both canvases exist, so an element using the plain lookup would end up under CanvasGame instead.
TEST_F(AttachTest, TheCrosshairVariantLooksForItsOwnCanvas) {
    Canvas("CanvasGame");
    Canvas("CrossHairCanvas");
    Ref<GameObject> element = Element<AutoAttachToCanvas_Crosshair>("Crosshair", true);
    EXPECT_EQ(element->transform()->parent()->gameObject()->name, "CrossHairCanvas");
}

// The rows share both canvases, so nothing is reset between them. A qualifying element is
// straightened, scaled to 1 and closed to raycasts even when it is already under the target; one
// that does not qualify keeps its parent, rotation and scale.
TEST_F(AttachTest, ElementsAreStraightenedAndMovedOnlyWhenTheyQualify) {
    Ref<GameObject> game  = Canvas("CanvasGame");
    Ref<GameObject> other = Canvas("Other");
    // The offset separates two outcomes: an element that keeps its local place stays at (10, 20,
    // 0), while one that kept its world place would get a different local position.
    other->transform()->SetPosition(Vector3(100, 50, 0));
    struct Case {
        const char*  name;
        bool         rawImage;
        UIAttachMode mode;
        bool         underGame;  // created under the target canvas already
        bool         moves;
    } cases[] = {
        {"a raw image moves", true, UIAttachMode::RawImageAndTextOnly, false, true},
        {"a button without raw image or text stays", false, UIAttachMode::RawImageAndTextOnly,
         false, false},
        {"every element in the wide mode", false, UIAttachMode::AllUIElements, false, true},
        {"already under the canvas", true, UIAttachMode::RawImageAndTextOnly, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<GameObject> parent = c.underGame ? game : other;
        Ref<GameObject> go     = Inactive(c.name);
        go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<RectTransform>();
        if (c.rawImage)
            go->AddComponent<RawImage>();
        else {
            go->AddComponent<Image>();
            go->AddComponent<Button>();
        }
        go->transform()->SetLocalPosition(Vector3(10, 20, 0));
        go->transform()->SetEulerAngles(Vector3(0, 40, 15));
        go->transform()->SetLocalScale(Vector3(2, 2, 2));
        const int sibling                                  = go->transform()->GetSiblingIndex();
        go->AddComponent<AutoAttachToCanvas>()->attachMode = c.mode;
        go->SetActive(true);

        auto t = go->transform();
        EXPECT_EQ(t->parent(), c.moves ? game->transform() : other->transform());
        if (c.underGame) {
            EXPECT_EQ(t->GetSiblingIndex(), sibling) << "not re-parented";
        }
        const Vector3 e = t->eulerAngles();
        // DeltaAngle takes the shortest way round, so a yaw reported as 359.995 counts as 0.005
        // away from 0 and not as almost a full turn. The yaw is cleared, while the roll of 15 has
        // to survive.
        EXPECT_NEAR(Mathf::DeltaAngle(e.y, c.moves ? 0 : 40), 0, 0.01f);
        EXPECT_NEAR(Mathf::DeltaAngle(e.z, 15), 0, 0.01f);
        EXPECT_EQ(t->localScale(), c.moves ? Vector3(1, 1, 1) : Vector3(2, 2, 2));
        // A moved element no longer catches pointer rays. Graphic is the common base, so this
        // reads the RawImage or the Image, whichever the row added.
        EXPECT_EQ(go->GetComponent<Graphic>()->raycastTarget, !c.moves);
        if (c.moves) {
            EXPECT_EQ(t->localPosition(), Vector3(10, 20, 0)) << "the local place kept";
        }
    }
}

// The element starts at the world origin and the canvas sits at (300, 200, 0), so keeping the
// world place gives a local position of 0 - 300 and 0 - 200. With the canvas at the origin the
// flag would make no visible difference.
TEST_F(AttachTest, KeepingTheWorldPosition) {
    Ref<GameObject> game = Canvas("CanvasGame");
    game->transform()->SetPosition(Vector3(300, 200, 0));
    Ref<GameObject> go = Element("Crosshair", true,
                                 std::function<void(AutoAttachToCanvas&)>(
                                     [](AutoAttachToCanvas& a) { a.worldPositionStays = true; }));
    EXPECT_EQ(go->transform()->localPosition(), Vector3(-300, -200, 0));
}

class ScreenFitTest : public WidgetTest {};

// The factor is the screen width over sWidth: 2048 / 1024 gives 2 and 512 / 1024 gives 0.5. An
// sWidth of 0 leaves the scale as it is.
TEST_F(ScreenFitTest, WeaponPicturesScaleOnceByTheScreenWidth) {
    struct Case {
        int   width;
        float sWidth;
        float scale;
    } cases[] = {{2048, 1024, 2}, {1024, 1024, 1}, {512, 1024, 0.5f}, {2048, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Engine::Reset();
        Screen::SetResolution(c.width, 768);
        Ref<GameObject> go                                = Inactive("Gun");
        go->AddComponent<WeaponSizesWithScreen>()->sWidth = c.sWidth;
        // The smaller z shows that the factor multiplies the existing scale instead of replacing
        // it: at a factor of 2 it becomes 1, not 2.
        go->transform()->SetLocalScale(Vector3(1, 1, 0.5f));
        go->SetActive(true);
        // Several frames, because a factor of 2 applied in each of them would have reached 8.
        Frames(3);
        EXPECT_EQ(go->transform()->localScale(), Vector3(c.scale, c.scale, 0.5f * c.scale));
    }
}

// The factor is the screen height over 600, so 1200 doubles 40 x 30 to 80 x 60 and 300 halves it
// to 20 x 15. The second result starts from the original size; half of the current 80 x 60 would
// be 40 x 30.
TEST_F(ScreenFitTest, ARawImageKeepsItsSizeForASixHundredPixelScreen) {
    Screen::SetResolution(1600, 1200);
    Ref<GameObject> canvas = Canvas("HUD");
    Ref<GameObject> go     = Element("Scope", canvas, false);
    go->AddComponent<RawImage>();
    go->GetComponent<RectTransform>()->sizeDelta = Vector2(40, 30);
    go->AddComponent<guiTexturescaling>();
    go->SetActive(true);
    Engine::Step(0.02f);
    auto rect = go->GetComponent<RectTransform>();
    EXPECT_EQ(rect->sizeDelta, Vector2(80, 60));
    // The position is half the scaled size, 80 / 2 and 60 / 2.
    EXPECT_EQ(rect->anchoredPosition, Vector2(40, 30));
    Screen::SetResolution(1600, 300);
    Engine::Step(0.02f);
    EXPECT_EQ(rect->sizeDelta, Vector2(20, 15));
}

TEST_F(ScreenFitTest, AFacingCanvasWaitsForAMainCameraThenLooksAlongIt) {
    Ref<GameObject> board = Inactive("Board");
    Ref<::Canvas>   world = board->AddComponent<::Canvas>();
    world->renderMode     = RenderMode::WorldSpace;
    board->AddComponent<FaceCamera>();
    board->SetActive(true);
    Frames(3);
    EXPECT_EQ(board->transform()->forward(), Vector3(0, 0, 1)) << "no camera: nothing";

    Ref<GameObject> eye = GameObject::Create("Eye");
    eye->tag            = "MainCamera";
    Ref<Camera> camera  = eye->AddComponent<Camera>();
    // The roll of 30 gives the check of the up vector its meaning: a board that took over only the
    // viewing direction would end with a different up.
    eye->transform()->SetEulerAngles(Vector3(0, 90, 30));
    Engine::Step();
    EXPECT_EQ(world->worldCamera, camera);
    EXPECT_EQ(board->transform()->forward(), Vector3(0, 0, 1)) << "the finding frame turns nothing";
    Engine::Step();
    EXPECT_NEAR(Vec3::Distance(board->transform()->forward(), eye->transform()->forward()), 0,
                1e-5f);
    EXPECT_NEAR(Vec3::Distance(board->transform()->up(), eye->transform()->up()), 0, 1e-5f);
}

// The expected states are those of a phone. With both flags the hiding comes first and the showing
// second, so the object ends up active.
TEST_F(ScreenFitTest, ThePhoneSwitchActsAFrameAfterEachActivation) {
    struct Case {
        const char* name;
        bool        disableOnMobile, enableOnMobile, webFlags;
        bool        active;
    } cases[] = {
        {"no flags", false, false, false, true},
        {"hidden on phones", true, false, false, false},
        {"shown on phones", false, true, false, true},
        {"both: ends shown", true, true, false, true},
        {"web flags do nothing", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Ref<GameObject>   go    = Inactive("Panel");
        Ref<MobileSwitch> sw    = go->AddComponent<MobileSwitch>();
        sw->disableOnMobileOnly = c.disableOnMobile;
        sw->enableOnMobileOnly  = c.enableOnMobile;
        sw->disableOnWebOnly = sw->enableOnWebOnly = c.webFlags;
        go->SetActive(true);
        EXPECT_TRUE(go->activeSelf()) << "not during the activation";
        Engine::Step();
        EXPECT_EQ(go->activeSelf(), c.active);
        // Every activation schedules the switch again: with both flags it hides and shows the
        // object, which schedules the next one.
        EXPECT_EQ(sw->IsInvoking("Start2"), c.disableOnMobile && c.enableOnMobile);
        // For the row hidden on phones this is a second activation, and the switch must hide the
        // object again. An object that is still active is not activated anew; with both flags, the
        // step runs the call that is already pending.
        go->SetActive(true);
        Engine::Step();
        EXPECT_EQ(go->activeSelf(), c.active);
    }
}

}  // namespace
