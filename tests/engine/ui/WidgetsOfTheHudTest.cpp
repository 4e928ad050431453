// The typewriter effect and the minimap's markers.

#include "UIFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/ui/MiniMap.h"
#include "engine/ui/Text.h"
#include "engine/ui/TypewriterEffect.h"

namespace {

using HudWidgetTest = UITest;

// Drives HUD widgets frame by frame through the engine's own clock and checks what they show after
// each stretch of time. The typewriter tests compare the sibling Text with the expected prefix and
// count completion calls; the fade test reads the drawn alpha; the minimap test watches a static
// marker list grow and shrink as objects come and go. Frame length is set before a timed effect
// starts wherever exact steps matter: here 0.1 s at 10 characters a second types one visible
// character a frame, and tags cost no time.
TEST_F(HudWidgetTest, TheTypewriterTypesOverGameTimeAndCompletesOnce) {
    Ref<GameObject>       line  = GameObject::Create("Title");
    Ref<Text>             text  = line->AddComponent<Text>();
    Ref<TypewriterEffect> typer = line->AddComponent<TypewriterEffect>();
    int                   done  = 0;
    Engine::SetFrameTime(0.1f);
    typer->Begin("<color=red>Op</color>en", 10, [&] { ++done; });  // 10 characters a second
    std::vector<std::string> shown;
    for (int i = 0; i < 6; ++i) {
        Engine::Step();
        shown.push_back(text->text);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"<color=red>O", "<color=red>Op</color>",
                                        "<color=red>Op</color>e", "<color=red>Op</color>en",
                                        "<color=red>Op</color>en", "<color=red>Op</color>en"}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(typer->isTyping());
}

// Stop leaves the partial text standing and discards the callback, so 2 s more change nothing.
// Skip writes the whole text and runs the callback inside the call, with no frame in between.
TEST_F(HudWidgetTest, StoppingTheTypewriterDropsItsCompletionAndSkippingCompletesAtOnce) {
    Ref<GameObject>       line  = GameObject::Create("Place");
    Ref<Text>             text  = line->AddComponent<Text>();
    Ref<TypewriterEffect> typer = line->AddComponent<TypewriterEffect>();
    int                   done  = 0;
    typer->BeginWithDelay("Sector 7", 0.1f, [&] { ++done; });
    Engine::RunFor(0.25f);
    typer->Stop();
    const std::string partial = text->text;
    Engine::RunFor(2);
    EXPECT_EQ(text->text, partial);
    EXPECT_EQ(done, 0);
    typer->BeginWithDelay("Sector 7", 0.1f, [&] { ++done; });
    typer->Skip();
    EXPECT_EQ(text->text, "Sector 7");
    EXPECT_EQ(done, 1);
    // Captures from here, so the count holds just the error for an object that has no Text to type
    // into.
    LogCapture log;
    GameObject::Create("NoText")->AddComponent<TypewriterEffect>()->Begin("x", 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(HudWidgetTest, ACrossFadeOnUnscaledTimeRunsWhileTheGameIsPaused) {
    Ref<Canvas> canvas = MakeCanvas("Canvas");
    Ref<Image>  hint   = Make(canvas->gameObject(), "moveArea", Rect(0, 0, 100, 100));
    Time::SetTimeScale(0);
    Engine::SetFrameTime(0.05f);
    // The last argument puts the fade on unscaled time. Two frames of 0.05 s are half of 0.2 s,
    // hence alpha 0.5; four reach 0, where the image stops being visible.
    hint->CrossFadeAlpha(0, 0.2f, true);
    Engine::RunFrames(2);
    EXPECT_NEAR(hint->EffectiveAlpha(), 0.5f, 1e-5);
    EXPECT_TRUE(hint->IsVisible());
    Engine::RunFrames(2);
    EXPECT_EQ(hint->EffectiveAlpha(), 0);
    EXPECT_FALSE(hint->IsVisible());
    EXPECT_EQ(hint->color.a, 1);  // the fade is drawn over the colour, which stays
    Time::SetTimeScale(1);
}

TEST_F(HudWidgetTest, MarkersFollowTheirObjectsOntoAndOffTheMinimap) {
    Ref<GameObject> map = GameObject::Create("MiniMap");
    map->AddComponent<MiniMap>()->SetLevelName("Jungle Day");
    Ref<GameObject> bomb   = GameObject::Create("C4_Bomb");
    Ref<GameObject> marker = GameObject::Create("Marker");
    marker->transform()->SetParent(bomb->transform());
    marker->AddComponent<MiniMapMarker>();
    Ref<GameObject> point = GameObject::Create("Checkpoint");
    point->transform()->SetPosition({4, 0, 9});
    Ref<MiniMapMarker> added = MiniMap::AddMarker(point, "Flag", Color::green);
    EXPECT_EQ(MiniMap::AddMarker(point), added);  // one marker per object
    // An assertion that ends the test, because the next line indexes the second marker, the one
    // added last.
    ASSERT_EQ(MiniMap::MarkerCount(), 2);
    EXPECT_EQ(MiniMap::Markers()[1]->position(), Vector3(4, 0, 9));

    MiniMap::RemoveMarker(bomb);  // the marker below the bomb, switched off and removed
    EXPECT_EQ(MiniMap::MarkerCount(), 1);
    point->SetActive(false);
    EXPECT_EQ(MiniMap::MarkerCount(), 0);
    point->SetActive(true);
    EXPECT_EQ(MiniMap::MarkerCount(), 1);
    Destroy(point);
    // Destruction takes effect during the step, so both the marker count and the component removed
    // from below the bomb are checked after it.
    Engine::Step();
    EXPECT_EQ(MiniMap::MarkerCount(), 0);
    EXPECT_FALSE(marker->GetComponent<MiniMapMarker>());
}

}  // namespace
