// The music and minimap toggles, the background-music player and the older Play button.

#include "engine/audio/AudioHistory.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "hud/SettingToggles.h"
#include "menus/TextureController.h"
#include "tests/hud/WidgetFixture.h"

namespace {

// Builds small widgets by hand and checks them against PlayerPrefs, where 1 means on and 2 means
// off. Toggle() and Player() create their object inactive, fill in its fields and only then wake
// it, so the widget never starts half set up. The tests write a preference, run frames, tap
// through EventSystem, and read back the picture, the stored value, the music object's active
// state and the AudioHistory. The menu and music members are shared, so Player() has to run before
// a music toggle is built.
class TogglesTest : public WidgetTest {
  protected:
    // A toggle button under a canvas, with its raw image and audio source; it wakes at once.
    template <class T>
    Ref<T> Toggle(const std::string& name, bool withAudio = true) {
        if (!menu) menu = Canvas("Menu");
        Ref<GameObject> go = Element(name, menu, false);
        // The element is already a child here, so the count starts at 1: the first toggle sits at
        // x = -150 and the second at 0. The spacing lets a tap reach the intended button.
        go->GetComponent<RectTransform>()->anchoredPosition =
            Vector2(-300 + 150 * static_cast<float>(menu->transform()->childCount()), 0);
        go->AddComponent<RawImage>();
        if (withAudio) go->AddComponent<AudioSource>()->playOnAwake = false;
        Ref<T> toggle      = go->AddComponent<T>();
        toggle->OnTexture  = "UI/" + name + "On";
        toggle->OffTexture = "UI/" + name + "Off";
        toggle->btnClick   = "Sounds/Click";
        // Only the music toggle has this field. It receives whatever Player() last stored, which
        // is an empty Ref if Player() has not run.
        if constexpr (std::is_same_v<T, musicController>) toggle->bgmusic = music;
        go->SetActive(true);
        return toggle;
    }

    // The background-music player, with its own looping clip.
    Ref<bgmusic> Player() {
        music                   = Inactive("BackgroundMusic");
        Ref<AudioSource> source = music->AddComponent<AudioSource>();
        source->clipName        = "Music/MissionIntro";
        source->loop            = true;
        source->playOnAwake     = false;
        Ref<bgmusic> player     = music->AddComponent<bgmusic>();
        player->bgmusicaud      = "Music/MissionIntro";
        music->SetActive(true);
        return player;
    }

    static std::string Picture(const Ref<Component>& c) {
        return c->GetComponent<RawImage>()->texture;
    }

    Ref<GameObject> menu, music;
};

TEST_F(TogglesTest, AFirstRunStoresTheSwitchesOnAndShowsTheOnPictures) {
    Player();
    auto musicToggle   = Toggle<musicController>("Music");
    auto minimapToggle = Toggle<MiniMapController>("MiniMap");
    Engine::Step();
    EXPECT_EQ(PlayerPrefs::GetInt("music"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("minimap"), 1);
    EXPECT_EQ(Picture(musicToggle), "UI/MusicOn");
    EXPECT_EQ(Picture(minimapToggle), "UI/MiniMapOn");
    EXPECT_TRUE(music->activeSelf());
}

// Only a stored 1 reads as on, so a tap turns 1 into 2 and everything else, 3 included, into 1.
// The click needs "soundfx" to be exactly 1; an unset 0 is as silent as 2.
TEST_F(TogglesTest, ATapFlipsTheSwitchWithItsPictureAndAnyOtherValueReadsOff) {
    struct Case {
        const char* name;
        int         stored;  // "music" and "minimap" before
        int         soundfx;
        bool        shownOn;  // before the tap
        int         afterTap;
        bool        clicks;
    } cases[] = {
        {"on", 1, 1, true, 2, true},
        {"off", 2, 1, false, 1, true},
        {"a stray 3 reads off", 3, 1, false, 1, true},
        {"silent without sound effects", 1, 2, true, 2, false},
        {"silent while sound effects were never set", 2, 0, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        PlayerPrefs::UseMemory();
        // Toggle() builds a canvas only when this is empty, so it is cleared to get a new one in
        // the engine just reset.
        menu = nullptr;
        PlayerPrefs::SetInt("music", c.stored);
        PlayerPrefs::SetInt("minimap", c.stored);
        PlayerPrefs::SetInt("soundfx", c.soundfx);
        Player();
        auto musicToggle   = Toggle<musicController>("Music");
        auto minimapToggle = Toggle<MiniMapController>("MiniMap");
        Engine::Step();
        EXPECT_EQ(Picture(musicToggle), c.shownOn ? "UI/MusicOn" : "UI/MusicOff");
        EXPECT_EQ(Picture(minimapToggle), c.shownOn ? "UI/MiniMapOn" : "UI/MiniMapOff");
        EXPECT_EQ(music->activeSelf(), c.shownOn);
        EXPECT_EQ(PlayerPrefs::GetInt("music"), c.stored) << "a set value is kept";

        AudioHistory::Clear();
        ASSERT_TRUE(EventSystem::Tap(musicToggle->gameObject()));
        ASSERT_TRUE(EventSystem::Tap(minimapToggle->gameObject()));
        EXPECT_EQ(PlayerPrefs::GetInt("music"), c.afterTap);
        EXPECT_EQ(PlayerPrefs::GetInt("minimap"), c.afterTap);
        const bool on = c.afterTap == 1;
        EXPECT_EQ(Picture(musicToggle), on ? "UI/MusicOn" : "UI/MusicOff") << "at once";
        // Two clicks are expected because both toggles were tapped, one click each.
        EXPECT_EQ(AudioHistory::Count("Sounds/Click"), c.clicks ? 2 : 0);
        // The picture changes within the tap, but the music object's active state is checked only
        // after another frame.
        Engine::Step();
        EXPECT_EQ(music->activeSelf(), on);
    }
}

// No tap happens here: the first frame settles the toggle, then a bare preference write has to
// show up one frame later.
TEST_F(TogglesTest, TheTogglesFollowAChangeMadeElsewhere) {
    auto minimapToggle = Toggle<MiniMapController>("MiniMap");
    Engine::Step();
    PlayerPrefs::SetInt("minimap", 2);  // the settings screen
    Engine::Step();
    EXPECT_EQ(Picture(minimapToggle), "UI/MiniMapOff");
}

// The player acts on 1 by starting and on 2 by stopping; an unset or stray value leaves the source
// as it was, playing or not. Thirty frames show that a start is not repeated on each frame.
TEST_F(TogglesTest, TheMusicPlaysOnceWhileOnAndStopsWhenOff) {
    struct Case {
        const char* name;
        int         music;
        bool        playingBefore;
        bool        playingAfter;
    } cases[] = {
        {"on: starts", 1, false, true},
        {"off: stops", 2, true, false},
        {"never set: does not start", 0, false, false},
        {"never set: does not stop", 0, true, true},
        {"a stray 3: nothing either", 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        PlayerPrefs::UseMemory();
        // A 0 in the table means the key is left out altogether, not stored as 0.
        if (c.music) PlayerPrefs::SetInt("music", c.music);
        Ref<bgmusic>     player = Player();
        Ref<AudioSource> source = player->GetComponent<AudioSource>();
        if (c.playingBefore) source->Play();
        // Clearing after the Play() above keeps that start out of the count, so just the sounds
        // the player itself starts are left.
        AudioHistory::Clear();
        Engine::RunFrames(30);
        EXPECT_EQ(source->isPlaying(), c.playingAfter);
        EXPECT_EQ(AudioHistory::Count("Music/MissionIntro"), c.music == 1 ? 2 : 0)
            << "the clip once and the source's own, started once";
    }
}

// The capture is set up before the toggle because Toggle() wakes it at once. The single log line
// has to hold over two frames and a tap, and the idle toggle neither stores a preference nor sets
// a picture.
TEST_F(TogglesTest, AToggleWithoutItsAudioSourceIsLoggedOnceAndStaysIdle) {
    LogCapture log;
    auto       toggle = Toggle<MiniMapController>("MiniMap", false);
    Engine::Step();
    EventSystem::Tap(toggle->gameObject());
    Engine::Step();
    EXPECT_EQ(log.Count("MiniMapController on 'MiniMap': no audio source"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("minimap"));
    EXPECT_EQ(Picture(toggle), "");
}

TEST_F(TogglesTest, TheOlderPlayButtonFollowsTheActivePanel) {
    Ref<GameObject> go   = GameObject::Create("PlayBtn");
    Ref<RawImage>   img  = go->AddComponent<RawImage>();
    Ref<playActive> play = go->AddComponent<playActive>();
    play->activetexture  = "UI/PlayActive";
    play->normaltexture  = "UI/Play";
    for (int state : {1, 2, 1, 0}) {
        TextureController::texturestate = state;
        Engine::Step();
        EXPECT_EQ(img->texture, state == 1 ? "UI/PlayActive" : "UI/Play") << state;
    }
    // This value is static and outlives the test's objects; the loop leaves it at 0.
    TextureController::texturestate = 1;
}

}  // namespace
