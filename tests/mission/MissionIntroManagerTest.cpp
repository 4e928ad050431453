// The shipped "MissionIntro" scene: the forced interstitial request, the music switch, the load
// of the mission a quarter of a second in, the training mission's way back to the menu, and the
// typewriter lines with their skip button.

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TypewriterEffect.h"
#include "mission/MissionIntroManager.h"
#include "services/AdsManagerWG.h"
#include "tests/mission/IntroSceneFixture.h"

namespace {

using Mission = GameState::AllMissions;
using Gun     = GameState::AllGuns;

class MissionIntroTest : public IntroSceneTest {
  protected:
    // The manager belongs to the scene, so the lookup makes sense only after Open and has to be
    // repeated when the scene is opened again.
    static Ref<MissionIntroManager> Manager() {
        return Find<MissionIntroManager>("MissionIntroManager");
    }
};

TEST_F(MissionIntroTest, TheForcedInterstitialUntilTheFirstLoadAndTheMissionAfterAQuarterSecond) {
    // None leaves the facade out, OfTheMenu provides one whose first load is still to come, and
    // FirstLoadDone provides one whose first load is over.
    enum class Ads { None, OfTheMenu, FirstLoadDone };
    struct Case {
        const char* name;
        Mission     mission;
        Ads         ads;
        int         requests;  // forced interstitials asked
        const char* loads;
    };
    // The request needs a facade, a first load still pending and a mission other than training.
    // The last three rows each break one of these conditions and expect no request.
    const Case cases[] = {
        {"mission 1", Mission::k_JungleDay_Easy, Ads::OfTheMenu, 1, "GamePlay1"},
        {"mission 5", Mission::k_TunnelBombs, Ads::OfTheMenu, 1, "GamePlay5"},
        {"first load done", Mission::k_JungleDay_Easy, Ads::FirstLoadDone, 0, "GamePlay1"},
        {"training", Mission::k_Tutorial, Ads::OfTheMenu, 0, "Menu 1"},
        {"no ads facade", Mission::k_TunnelBombs, Ads::None, 0, "GamePlay5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        GameState::GetInstance().currentMission = c.mission;
        Ref<AdsManagerWG> ads;
        if (c.ads != Ads::None) {
            // The facade is created before Open, so it belongs to the scene being left, and it
            // must carry its flag before the intro looks for it.
            ads                = GameObject::Create("AdsManager")->AddComponent<AdsManagerWG>();
            ads->firstLoadDone = c.ads == Ads::FirstLoadDone;
        }
        // The capture has to exist before Open, because the counts right below it are checked
        // without running another frame.
        LogCapture log;
        Open("MissionIntro");
        EXPECT_EQ(log.Count("forced interstitial requested"), c.requests);
        if (c.ads != Ads::None) {
            // A Ref tests false once its object is destroyed, yet the fields can still be read
            // through it. The next check depends on that to see the flag left on the old facade.
            EXPECT_FALSE(ads) << "the menu's facade went with its scene";
            EXPECT_EQ(ads->firstLoadCalled, c.requests == 1);
        }
        EXPECT_EQ(log.Count("no ads facade"), c.ads == Ads::None ? 1 : 0);
        // The two waits bracket the quarter second: after 0.2 s the intro must still be there, and
        // after 0.3 s in all the next scene must have replaced it.
        RunFor(0.2f);
        EXPECT_EQ(ActiveScene(), "MissionIntro");
        RunFor(0.1f);
        EXPECT_EQ(ActiveScene(), c.loads);
        EXPECT_EQ(log.Count("LOADING MISSION"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(MissionIntroTest, TheTrainingExitStoresTheGunsCrosswiseAndTheTrainingDone) {
    auto& game           = GameState::GetInstance();
    game.currentMission  = Mission::k_Tutorial;
    game.isInTutorial    = true;
    game.primaryWeapon   = Gun::AK47;
    game.secondaryWeapon = Gun::M1911S;
    LogCapture log;
    Open("MissionIntro");
    RunFor(0.3f);
    EXPECT_EQ(ActiveScene(), "Menu 1");
    // The keys are swapped against the state: the primary key receives the secondary M1911S and
    // the secondary key receives the primary AK47. A reader of these keys has to expect that
    // order.
    EXPECT_EQ(PlayerPrefs::GetInt("primaryWeaponGun"), static_cast<int>(Gun::M1911S));
    EXPECT_EQ(PlayerPrefs::GetInt("secWeaponGun"), static_cast<int>(Gun::AK47));
    EXPECT_EQ(PlayerPrefs::GetInt("TrainingDone"), 1);
    EXPECT_FALSE(game.isInTutorial);
    EXPECT_EQ(log.Count("Skip tutoiral"), 1);
}

TEST_F(MissionIntroTest, MusicFollowsTheMusicSwitchAndAPictureIsPicked) {
    // Only 2 silences the intro. A stored 0 plays at full volume here, although the level audio
    // treats 0 as off.
    const std::pair<int, float> cases[] = {{0, 1}, {1, 1}, {2, 0}};
    for (const auto& [music, volume] : cases) {
        SCOPED_TRACE(music);
        Restart();
        PlayerPrefs::SetInt("music", music);
        Open("MissionIntro");
        auto manager = Manager();
        ASSERT_TRUE(manager);
        EXPECT_EQ(manager->musicSource->volume, volume);
        // The source plays at volume 0 as well, so the switch acts through the volume and not by
        // holding back the start.
        EXPECT_TRUE(manager->musicSource->isPlaying());
        const auto& pictures = manager->allLoadingScreens;
        // The check accepts any picture from the list, so it does not depend on which one was
        // picked.
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), manager->loading->sprite),
                  pictures.end());
        EXPECT_FALSE(manager->loadingText->activeSelf());
        RunFor(0.3f);
        EXPECT_FALSE(manager) << "the mission scene replaced it";
    }
}

class MissionIntroTypewriterTest : public MissionIntroTest {
  protected:
    void SetUp() override {
        MissionIntroTest::SetUp();
        GameState::GetInstance().currentMission = Mission::k_JungleDay_Easy;
        Open("MissionIntro");
        manager = Manager();
        // A fatal failure in SetUp keeps the test body from running, so the tests below can use
        // the manager without checking it again.
        ASSERT_TRUE(manager);
        // Without this the pending load would replace the scene after a quarter of a second, long
        // before the first line has waited out its 1.5 s.
        manager->CancelInvoke("LoadMission");  // the typewriter runs only where a scene starts it
        // The entries are title, day, date, place and video name. The first four have 4, 5, 6 and
        // 6 letters, and the expected duration in the next test is computed from those lengths.
        manager->currentText = {"Dawn", "Day 1", "6 June", "Jungle", "intro1"};
    }

    // The label being typed, or "" between lines.
    std::string Typing() const {
        // The labels are tried in reading order and the first one still typing is returned.
        for (const auto& label : {manager->title, manager->day, manager->date, manager->place})
            if (label->GetComponent<TypewriterEffect>()->isTyping()) return label->name();
        return "";
    }

    Ref<MissionIntroManager> manager;
};

// Each line waits lineDelay with the typing sound paused, then types with it playing; the lines
// follow in reading order and the last one loads the mission.
TEST_F(MissionIntroTypewriterTest, TheLinesTypeInOrderAndTheLastLoadsTheMission) {
    manager->TitleAnimation();
    std::vector<std::string> order;
    bool                     soundWhileTyping = true, silentBetween = true;
    int                      frames = 0;
    // The limit of 1200 frames, 20 s, ends the loop if the scene never changes; the expected run
    // is about 8 s.
    for (; ActiveScene() == "MissionIntro" && frames < 60 * 20; ++frames) {
        const std::string typing = Typing();
        // A name is added only when it differs from the last one, so a label that types for many
        // frames appears once and the pauses between lines leave no entry.
        if (!typing.empty() && (order.empty() || order.back() != typing)) order.push_back(typing);
        // The two flags gather the result over all frames, so a single wrong frame is enough to
        // fail the checks after the loop.
        if (typing.empty() && manager->audioSource->isPlaying()) silentBetween = false;
        if (!typing.empty() && !manager->audioSource->isPlaying()) soundWhileTyping = false;
        if (typing == "Place" && manager->place->text == "Jungl") {
            // The last letter completes the line, ends the typewriter and loads the mission.
            EXPECT_TRUE(manager->skipButton->activeSelf());
        }
        Engine::Step();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Title", "Day", "Date", "Place"}));
    EXPECT_TRUE(soundWhileTyping);
    EXPECT_TRUE(silentBetween);
    EXPECT_EQ(ActiveScene(), "GamePlay1");
    // Four waits of 1.5 s make 6 s, and 21 letters at 0.1 s make 2.1 s, so the whole takes about
    // 8.1 s.
    EXPECT_NEAR(frames / 60.f, 4 * 1.5f + 0.1f * (4 + 5 + 6 + 6), 0.3f);
    EXPECT_EQ(manager->GetVideoNameForMission(), "intro1");
}

TEST_F(MissionIntroTypewriterTest, TheSkipButtonCompletesEveryLineAndLoadsTheMission) {
    manager->TitleAnimation();
    // The first line starts typing at 1.5 s and needs 0.4 s for its four letters, so at 1.7 s it
    // is about half done.
    RunFor(1.7f);
    ASSERT_EQ(Typing(), "Title");
    EXPECT_TRUE(manager->skipButton->GetComponent<Button>()->Press());
    // The three later lines have not begun, yet the button fills them in as well as the one being
    // typed.
    EXPECT_EQ(manager->title->text, "Dawn");
    EXPECT_EQ(manager->day->text, "Day 1");
    EXPECT_EQ(manager->date->text, "6 June");
    EXPECT_EQ(manager->place->text, "Jungle");
    EXPECT_EQ(Typing(), "");
    EXPECT_FALSE(manager->skipButton->activeSelf());
    EXPECT_FALSE(manager->audioSource->isPlaying());
    // The labels and the button are checked before this step, because the load takes effect during
    // it and the intro scene is then gone.
    Engine::Step();
    EXPECT_EQ(ActiveScene(), "GamePlay1");
}

}  // namespace
