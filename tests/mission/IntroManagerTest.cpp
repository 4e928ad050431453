// The shipped story scenes: narration and music by the settings, the intro's skip button after
// 5 s, the three pieces moved on by their clips' events, the final panel and the way out.

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "mission/IntroManager.h"
#include "tests/mission/IntroSceneFixture.h"

namespace {

class IntroManagerTest : public IntroSceneTest {
  protected:
    static Ref<IntroManager> Manager() { return Find<IntroManager>("IntroManager"); }

    // Which pieces are shown, as "1" for shown and "." for hidden.
    static std::string Pieces(const IntroManager& intro) {
        std::string shown;
        for (const auto& piece : intro.animationObjects) shown += piece->activeSelf() ? '1' : '.';
        return shown;
    }
};

TEST_F(IntroManagerTest, NarrationAndMusicFollowTheSettings) {
    struct Case {
        const char* scene;
        int         soundfx, music;
        bool        voiceMuted, musicMuted;
    };
    const Case cases[] = {
        {"GameIntro", 1, 1, false, false},   {"GameIntro", 2, 1, true, false},
        {"GameIntro", 1, 2, false, true},    {"GameIntro", 0, 0, true, true},
        {"GameComplete", 1, 2, false, true}, {"GameComplete", 1, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " soundfx " + std::to_string(c.soundfx) + " music " +
                     std::to_string(c.music));
        Restart();
        PlayerPrefs::SetInt("soundfx", c.soundfx);
        PlayerPrefs::SetInt("music", c.music);
        Open(c.scene);
        auto intro = Manager();
        ASSERT_TRUE(intro);
        EXPECT_EQ(intro->voiceOverSource->mute, c.voiceMuted);
        EXPECT_EQ(intro->musicSource->mute, c.musicMuted);
        EXPECT_TRUE(intro->musicSource->isPlaying());
        RunFor(4.2f);
        EXPECT_EQ(Pieces(*intro), "11.") << "the sequence runs whatever the settings";
        EXPECT_TRUE(intro->voiceOverSource->isPlaying()) << "from the second piece";
    }
}

TEST_F(IntroManagerTest, TheSkipButtonShowsAfterFiveSecondsOfTheIntroOnly) {
    PlayerPrefs::SetInt("soundfx", 1);
    LogCapture log;
    Open("GameIntro");
    auto intro = Manager();
    auto skip  = intro->skipBtn;
    EXPECT_FALSE(skip->activeSelf());
    EXPECT_EQ(log.Count("Invoke button"), 1);
    RunFor(4.9f);
    EXPECT_FALSE(skip->activeSelf());
    RunFor(0.2f);
    EXPECT_TRUE(skip->activeSelf());
    EXPECT_TRUE(skip->GetComponent<Animator>()->GetBool("Animate"));
    EXPECT_EQ(log.Count("Invoke button called"), 1);

    // The skip button starts the game at once.
    EXPECT_TRUE(skip->GetComponent<Button>()->Press());
    Engine::Step();
    EXPECT_EQ(ActiveScene(), "MissionIntro");
    EXPECT_EQ(PlayerPrefs::GetInt("IntroWatched"), 1);

    Restart();
    Open("GameComplete");
    EXPECT_FALSE(Manager()->skipBtn.get()) << "the end scene has none";
    EXPECT_FALSE(Manager()->IsInvoking("skipButtonDelay"));
}

// Each piece's clip moves on to the next; after the third the pieces' animators stop and the
// final panel animates; the last clip ends the intro, which goes on to the mission intro.
TEST_F(IntroManagerTest, ThreePiecesThenThePanelThenTheMissionIntro) {
    Open("GameIntro");
    auto intro = Manager();
    ASSERT_EQ(intro->animationObjects.size(), 3u);
    EXPECT_EQ(Pieces(*intro), "1..");
    EXPECT_FALSE(intro->voiceOverSource->isPlaying());
    EXPECT_FALSE(intro->panelAnimator->enabled());
    RunFor(3.9f);
    EXPECT_EQ(Pieces(*intro), "1..");
    RunFor(0.2f);
    EXPECT_EQ(Pieces(*intro), "11.");
    EXPECT_EQ(intro->currentObject, 1);
    RunFor(4);
    EXPECT_EQ(Pieces(*intro), "111");
    EXPECT_TRUE(intro->animationObjects[2]->GetComponent<Animator>()->enabled());
    EXPECT_FALSE(intro->panelAnimator->enabled());
    RunFor(4);
    EXPECT_TRUE(intro->panelAnimator->enabled());
    for (const auto& piece : intro->animationObjects)
        EXPECT_FALSE(piece->GetComponent<Animator>()->enabled()) << piece->name;
    EXPECT_EQ(intro->currentObject, 2);

    // A transition past the last piece repeats the panel step.
    LogCapture log;
    intro->AnimateNextObject();
    EXPECT_EQ(intro->currentObject, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    EXPECT_FALSE(PlayerPrefs::HasKey("IntroWatched"));
    RunFor(1.75f);
    EXPECT_EQ(ActiveScene(), "GameIntro");
    RunFor(0.3f);
    EXPECT_EQ(ActiveScene(), "MissionIntro") << "the last clip's end";
    EXPECT_EQ(PlayerPrefs::GetInt("IntroWatched"), 1);
}

// Each shipped scene plays to its way out by its own data, with nothing logged as missing or
// broken; the game intro leads through the mission intro into the first mission.
TEST_F(IntroManagerTest, TheShippedScenesPlayThroughWithoutComplaint) {
    struct Case {
        const char*              scene;
        std::vector<std::string> road;  // the scenes after it, in order
    };
    const Case cases[] = {
        {"GameIntro", {"MissionIntro", "GamePlay1"}},
        {"MissionIntro", {"GamePlay1"}},
        {"GameComplete", {"SplashScene"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Restart();
        PlayerPrefs::SetInt("soundfx", 1);
        PlayerPrefs::SetInt("music", 1);
        GameState::GetInstance().currentMission = GameState::AllMissions::k_JungleDay_Easy;
        LogCapture log;
        Open(c.scene);
        std::vector<std::string> road;
        for (int frame = 0; frame < 60 * 25; ++frame) {
            Engine::Step();
            if (road.empty() ? ActiveScene() != c.scene : ActiveScene() != road.back())
                road.push_back(ActiveScene());
        }
        EXPECT_EQ(road, c.road);
        for (const auto& line : log.Lines())
            EXPECT_LT(static_cast<int>(line.level), static_cast<int>(LogLevel::Warning))
                << line.text;
    }
}

}  // namespace
