// The widgets the shipped menu carries: the background music with its toggle and the
// hold-to-scroll arrows of the chapter lists.

#include "engine/audio/AudioSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "hud/AutoScrollRectArrows.h"
#include "hud/SettingToggles.h"
#include "tests/menus/MenuFixture.h"

namespace {

// Opens the shipped menu and drives its widgets through real pointer input, looking them up by
// object name. The music test follows the stored switch through off and on again, while the arrow
// test holds a pointer on an arrow and watches the list's scroll position. CentreOf gives the
// screen point to press: a rectangle at x = 100 that is 40 wide yields 120. Preferences are
// written before OpenMenu(), so the menu starts with them.
Vector2 CentreOf(const Ref<GameObject>& go) {
    const Rect r = go->GetComponent<RectTransform>()->WorldRect();
    return Vector2(r.x + r.width / 2, r.y + r.height / 2);
}

TEST_F(MenuTest, TheMenuMusicPlaysOnAFirstRunAndItsToggleSilencesIt) {
    PlayerPrefs::SetInt("soundfx", 1);
    PlayerPrefs::SetInt("firstTimeLanguage", 1);  // no language chooser over the menu
    OpenMenu();
    RunFor(0.1f);
    Ref<GameObject> music  = GameObject::Find("BackgroundMusic");
    Ref<GameObject> toggle = GameObject::Find("MusicToggle");
    ASSERT_TRUE(music && toggle);
    EXPECT_EQ(PlayerPrefs::GetInt("music"), 1);
    EXPECT_TRUE(music->GetComponent<AudioSource>()->isPlaying());
    ASSERT_TRUE(EventSystem::Tap(toggle));
    Engine::Step();
    EXPECT_EQ(PlayerPrefs::GetInt("music"), 2);
    EXPECT_FALSE(music->activeSelf());
    EXPECT_EQ(toggle->GetComponent<RawImage>()->texture, "UI/MusicOff");
    // The way back takes two frames, where switching off took one: the music object must be active
    // again before its own components can run and start the clip.
    ASSERT_TRUE(EventSystem::Tap(toggle));
    Engine::Step();
    Engine::Step();
    EXPECT_TRUE(music->activeSelf());
    EXPECT_TRUE(music->GetComponent<AudioSource>()->isPlaying()) << "started again";
}

TEST_F(MenuTest, HoldingAChapterArrowScrollsTheOpenList) {
    PlayerPrefs::SetInt("firstTimeLanguage", 1);
    OpenMenu();
    Ref<GameObject> map = GameObject::Find("MenuCanvas");
    ASSERT_TRUE(map);
    // The list shows only if its whole chain of parents is active, so the test switches on each
    // level itself instead of tapping its way there.
    for (const char* path :
         {"MissionMap", "MissionMap/MissionsCanvas", "MissionMap/MissionsCanvas/List0"})
        map->transform()->Find(path)->gameObject()->SetActive(true);
    Engine::Step();
    Ref<AutoScrollRectArrows> arrows =
        GameObject::Find("ChapterScrollArrows")->GetComponent<AutoScrollRectArrows>();
    ASSERT_TRUE(arrows);
    Ref<ScrollRect> list = arrows->activeScroll;
    ASSERT_TRUE(list);
    EXPECT_EQ(list->name(), "List0");
    // Position 0 is the left end, where the left arrow has nothing to scroll to and must be
    // disabled after the next frame.
    list->SetHorizontalNormalizedPosition(0);
    Engine::Step();
    EXPECT_FALSE(arrows->leftArrow->interactable);

    const Vector2 right = CentreOf(arrows->rightArrow->gameObject());
    // Confirms that the arrow is the topmost target at this point; otherwise the press below would
    // land on something else.
    EXPECT_EQ(EventSystem::Raycast(right), arrows->rightArrow->gameObject());
    EventSystem::PointerDown(0, right);
    RunFor(0.5f);
    EventSystem::PointerUp(0);
    const float held = list->horizontalNormalizedPosition();
    // Half a second moves the list by a quarter of its range, a rate of 0.5 per second; the
    // tolerance allows for about two frames more or less.
    EXPECT_NEAR(held, 0.25f, 0.02f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(list->horizontalNormalizedPosition(), held) << "released";
    EXPECT_TRUE(arrows->leftArrow->interactable);
}

}  // namespace
