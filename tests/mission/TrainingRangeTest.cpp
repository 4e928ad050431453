// The training range: waves of the shipped pop-up targets, the hints and analytics steps as the
// waves pass, the zones fading once used, the skip button, the completion and the way back to
// "Menu 1".

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/base/Time.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/PowerUpNotifier.h"
#include "mission/TargetAI.h"
#include "mission/TargetDamage.h"
#include "mission/TutorialManager.h"
#include "player/FPSController.h"
#include "player/FPSRigidBodyWalker.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using Mission = GameState::AllMissions;
using Gun     = GameState::AllGuns;

// Builds a training range in code, with its hints, banner and waves of real target prefabs, and
// runs it at 60 frames per second while targets are shot through their hit boxes. Build wires
// everything up but runs no frame, so a test can still change the setup before its first Step or
// Run. Progress is read from the manager's wave index, the kill counts, the visible hints and the
// log; leaving the range shows as the active scene's name changing from empty to "Menu 1". Timing
// checks come in pairs, one just before the moment and one just after.
class TrainingRangeTest : public EngineTest {
  protected:
    // toKill may be lower than targets: {4, 3} puts out four targets and moves on after three
    // hits, leaving one standing.
    struct Wave {
        int targets, toKill;
    };

    void SetUp() override {
        EngineTest::SetUp();
        // An empty scene is enough: the tests need the load to succeed and the scene name to
        // change, nothing more.
        files_.Write("Scenes/Menu 1", R"({"objects": []})");
    }

    // The range with its waves; nothing has run yet.
    void Build(const std::vector<Wave>& waves) {
        auto& game           = GameState::GetInstance();
        game.currentMission  = Mission::k_Tutorial;
        game.isInTutorial    = true;
        // The order matters to the skip and completion tests, which expect the two guns stored the
        // other way round: M1911 as primary, Mp5 as secondary.
        game.primaryWeapon   = Gun::Mp5;
        game.secondaryWeapon = Gun::M1911;

        auto obj = GameObject::Create("TutorialManager");
        // Kept inactive until the last line of Build, so that the manager does not wake before its
        // hints, banner and waves are filled in.
        obj->SetActive(false);
        obj->tag = "Tutorial";
        range    = obj->AddComponent<TutorialManager>();
        // The hints as the scene has them: the later buttons and the grenade hint hidden.
        for (const char* name : {"FireBtn", "IronBtn", "ReloadBtn", "SwitchBtn", "GrenBtn",
                                 "skipBtn", "FireText", "IronText", "ReloadText", "SwitchText",
                                 "GrenText", "HealthText", "TutorialText", "fade"}) {
            hints[name]         = GameObject::Create(name);
            const std::string n = name;
            hints[name]->SetActive(n != "SwitchBtn" && n != "GrenBtn" && n != "GrenText" &&
                                   n != "fade");
        }
        // The tests read this animator's "Animate" flag to see that the button's entrance has been
        // triggered.
        hints["skipBtn"]->AddComponent<Animator>()->SetRuntimeAnimatorController("IntroSkipButton");
        range->FireBtn      = hints["FireBtn"];
        range->IronBtn      = hints["IronBtn"];
        range->ReloadBtn    = hints["ReloadBtn"];
        range->SwitchBtn    = hints["SwitchBtn"];
        range->GrenBtn      = hints["GrenBtn"];
        range->skipBtn      = hints["skipBtn"];
        range->FireText     = hints["FireText"];
        range->IronText     = hints["IronText"];
        range->ReloadText   = hints["ReloadText"];
        range->SwitchText   = hints["SwitchText"];
        range->GrenText     = hints["GrenText"];
        range->HealthText   = hints["HealthText"];
        range->TutorialText = hints["TutorialText"];
        range->fade         = hints["fade"];

        auto bannerObj = GameObject::Create("TrainingBanner");
        bannerObj->AddComponent<PowerUpNotifier>();
        auto message = GameObject::Create("Message");
        message->transform()->SetParent(bannerObj->transform());
        message->AddComponent<Text>();
        range->trainCompDialog = bannerObj;

        for (size_t w = 0; w < waves.size(); ++w) {
            TutorialManager::Waves wave;
            wave.waveNumber    = static_cast<int>(w);
            wave.targetsToKill = waves[w].toKill;
            for (int i = 0; i < waves[w].targets; ++i) {
                auto target = Instantiate(Prefabs::Load("TrainingTarget"));
                // Targets stand 2 apart and waves 5 behind one another: target 1 of wave 1 is at
                // (2, 0, 15).
                target->transform()->SetPosition({2.f * i, 0, 10.f + 5 * w});
                wave.targ.push_back(target->GetComponent<TargetAI>());
            }
            // The list receives a copy, so the wave must have its targets before this line.
            range->tutorialWave.push_back(wave);
        }
        obj->SetActive(true);
    }

    static void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a float just below a whole number loses none:
        // 0.25 s gives 15 frames, 1.95 s gives 117.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) Engine::Step();
    }
    // Shoots a target through its hit box, as a bullet does.
    static void Shoot(const Ref<TargetAI>& target) {
        target->GetComponentInChildren<TargetDamage>()->ApplyDamage();
    }
    Ref<TargetAI> Target(int wave, int i) const { return range->tutorialWave.at(wave).targ.at(i); }
    // Reads the animator's flag, which tells that the target was told to rise, not how far the
    // movement has got.
    static bool   Up(const Ref<TargetAI>& t) {
          return t->GetComponentInChildren<Animator>()->GetBool("TargetUp");
    }
    // The name must be one that Build created, because operator[] adds an empty entry for an
    // unknown one.
    bool               Shown(const char* hint) { return hints[hint]->activeSelf(); }
    // Empty until a scene has been loaded, which the tests use as the sign that the menu has not
    // come yet.
    static std::string Scene() { return SceneManager::GetActiveScene().name(); }

    TempResources                          files_{GAME_RESOURCES_DIR, {"Scenes"}};
    Ref<TutorialManager>                   range;
    std::map<std::string, Ref<GameObject>> hints;
};

TEST_F(TrainingRangeTest, AWaveAdvancesOnItsNeededHitsAndEachTargetCountsOnce) {
    Build({{4, 3}, {2, 2}});
    Engine::Step();
    EXPECT_EQ(PlayerPrefs::GetInt("TrainingDone"), 1) << "from the start";
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Target(0, i)->isOn);
    EXPECT_FALSE(Target(1, 0)->isOn);

    // Hit before it rises (1.5 to 3 s): it counts and falls.
    Run(0.5f);
    EXPECT_FALSE(Up(Target(0, 0)));
    // Two shots at the same target must give one kill, otherwise the wave would need just one more
    // target.
    Shoot(Target(0, 0));
    Shoot(Target(0, 0));
    EXPECT_EQ(range->tutorialWave[0].killed, 1);
    EXPECT_TRUE(Target(0, 0)->isDead);
    Shoot(Target(1, 0));  // a later wave's target is not out yet
    EXPECT_EQ(range->tutorialWave[1].killed, 0);

    // Reaches 0.5 + 2.6 = 3.1 s, past the latest rise at 3 s, so the three remaining targets are
    // up while the one already hit stays down.
    Run(2.6f);
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(Up(Target(0, i))) << i;
    EXPECT_FALSE(Up(Target(0, 0)));
    // With the early hit these two make 1 + 2 = 3, the number needed. The index still waits for
    // the 2 s change delay, checked at 1.9 s and 2.1 s.
    Shoot(Target(0, 1));
    Shoot(Target(0, 2));
    EXPECT_EQ(range->index, 0);
    Run(1.9f);
    EXPECT_EQ(range->index, 0) << "2 s before the second wave";
    Run(0.2f);
    EXPECT_EQ(range->index, 1);
    EXPECT_TRUE(Target(1, 0)->isOn);
    EXPECT_EQ(Target(1, 0)->waveNumber, 1);
    EXPECT_TRUE(Target(0, 3)->isOn && Up(Target(0, 3))) << "the fourth stays up";
    // The delay before the following wave varies, so its bounds are checked instead of a value.
    // Tests that pass several waves run 2.6 s after a hit to outlast the longest one.
    EXPECT_GE(range->waveChangeTimer, 1.5f);
    EXPECT_LE(range->waveChangeTimer, 2.5f);
}

TEST_F(TrainingRangeTest, TheHintsAndAnalyticsStepsFollowTheWaves) {
    struct Step {
        int                      index;
        const char*              analytics;
        std::vector<const char*> shown, hidden;
    };
    // A row describes the range after wave index - 1 has fallen: row 1 is checked once the target
    // of wave 0 is shot.
    const Step steps[] = {
        {1,
         "STEP: 6, wave_1_complete",
         {"SwitchBtn", "SwitchText"},
         {"FireText", "IronText", "ReloadText"}},
        {2, "STEP: 7, wave_2_complete", {"GrenBtn", "GrenText"}, {"HealthText"}},
        {3, "STEP: 8, wave_3_complete", {"FireBtn"}, {"GrenText"}},
    };
    // Four waves for three steps: with a wave still to come the completion stays away, which
    // writes the same "STEP: 8" line and would spoil the count of one.
    Build({{1, 1}, {1, 1}, {1, 1}, {1, 1}});
    Engine::Step();
    EXPECT_TRUE(Shown("SwitchText")) << "shown at the start";
    // Both are visible from the start, so they are hidden by hand; finding them shown later then
    // proves that the wave change brought them back.
    hints["SwitchText"]->SetActive(false);
    hints["FireBtn"]->SetActive(false);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.index);
        // A new capture for each step keeps the lines of earlier waves out of the count.
        LogCapture log;
        Shoot(Target(step.index - 1, 0));
        Run(2.6f);
        ASSERT_EQ(range->index, step.index);
        EXPECT_TRUE(log.Contains(step.analytics));
        EXPECT_EQ(log.Count("STEP: "), 1);
        for (const char* hint : step.shown) EXPECT_TRUE(Shown(hint)) << hint;
        for (const char* hint : step.hidden) EXPECT_FALSE(Shown(hint)) << hint;
        EXPECT_TRUE(Target(step.index, 0)->isOn);
    }
}

TEST_F(TrainingRangeTest, TheSkipButtonComesAt6_5sAndSkippingLoadsTheMenu0_2sLater) {
    Build({{2, 2}});
    Engine::Step();
    // Build leaves the button active, so it is the manager's start that hides it.
    EXPECT_FALSE(Shown("skipBtn"));
    EXPECT_TRUE(Shown("TutorialText"));
    Run(2);
    // Called directly, as the button itself is still hidden at 2 s. The preferences are written
    // within the call; the menu follows after 0.2 s, between the checks at 0.15 s and 0.25 s.
    range->skipTraining();
    EXPECT_EQ(PlayerPrefs::GetInt("primaryWeaponGun"), static_cast<int>(Gun::M1911));
    EXPECT_EQ(PlayerPrefs::GetInt("secWeaponGun"), static_cast<int>(Gun::Mp5));
    EXPECT_EQ(PlayerPrefs::GetInt("TrainingDone"), 1);
    EXPECT_FALSE(GameState::GetInstance().isInTutorial);
    Run(0.15f);
    EXPECT_EQ(Scene(), "") << "not yet";
    Run(0.1f);
    EXPECT_EQ(Scene(), "Menu 1");

    // The appearance of the button needs a range that has not been skipped, and a clock starting
    // again for the checks at 6.4 s and 6.6 s.
    Engine::Reset();
    Build({{2, 2}});
    Run(6.4f);
    EXPECT_FALSE(Shown("skipBtn"));
    Run(0.2f);
    EXPECT_TRUE(Shown("skipBtn"));
    EXPECT_FALSE(Shown("TutorialText"));
    EXPECT_TRUE(hints["skipBtn"]->GetComponent<Animator>()->GetBool("Animate"));
}

TEST_F(TrainingRangeTest, TheCompletionRepeatsEveryTwoSecondsUntilTheMenuLoads) {
    for (bool fadeShown : {false, true}) {
        SCOPED_TRACE(fadeShown ? "behind a fade" : "no fade");
        Engine::Reset();
        Build({{1, 1}});
        // Set before the first frame; Build itself leaves the fade hidden.
        hints["fade"]->SetActive(fadeShown);
        Engine::Step();
        Shoot(Target(0, 0));
        Run(2.1f);
        // With a single wave, index 1 is already past the end of the list, the state from which
        // the completion follows.
        ASSERT_EQ(range->index, 1);
        if (fadeShown) {
            Run(5);
            EXPECT_FALSE(range->isDone) << "the completion waits for the fade";
            hints["fade"]->SetActive(false);
        }
        LogCapture log;
        auto       banner = range->trainCompDialog->GetComponentInChildren<Text>();
        float      first  = -1;
        // Steps frame by frame to catch the exact time of the first completion, on which the later
        // checks are based. The limit of 200 frames, about 3.3 s, keeps a completion that never
        // comes from hanging the test.
        for (int i = 0; i < 200 && first < 0; ++i) {
            Engine::Step();
            if (log.Count("STEP: 8, wave_3_complete") == 1) first = Time::time();
        }
        ASSERT_GT(first, 0);
        EXPECT_TRUE(range->isDone);
        EXPECT_EQ(banner->text, "Training Complete!");
        EXPECT_FALSE(GameState::GetInstance().isInTutorial);
        EXPECT_EQ(PlayerPrefs::GetInt("primaryWeaponGun"), static_cast<int>(Gun::M1911));
        EXPECT_EQ(PlayerPrefs::GetInt("secWeaponGun"), static_cast<int>(Gun::Mp5));
        // From the first completion the checks fall at 1.95 s (one log line), 2.05 s (two) and
        // 2.95 s (no menu yet). The menu at 3 s comes before a third repeat could be due at 4 s.
        Run(1.95f);
        EXPECT_EQ(log.Count("STEP: 8, wave_3_complete"), 1);
        Run(0.1f);
        EXPECT_EQ(log.Count("STEP: 8, wave_3_complete"), 2) << "again 2 s later";
        EXPECT_EQ(Scene(), "");
        Run(0.9f);
        EXPECT_EQ(Scene(), "");
        // Up to six single frames cover 2.95 s to 3.05 s and stop at the load, so the time
        // compared below is that of the loading frame.
        for (int i = 0; i < 6 && Scene().empty(); ++i) Engine::Step();
        EXPECT_EQ(Scene(), "Menu 1");
        EXPECT_NEAR(Time::time(), first + 3, 0.03f);
    }
}

TEST_F(TrainingRangeTest, TheZonesFadeOnceTheyAreUsed) {
    Build({{1, 1}});
    auto canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // Builds a zone as an image with a text child, since both have to fade together.
    auto zone = [&](const char* name) {
        auto obj = GameObject::Create(name);
        obj->transform()->SetParent(canvas->transform());
        auto text = GameObject::Create("Hint");
        text->transform()->SetParent(obj->transform());
        text->AddComponent<Text>();
        return obj->AddComponent<Image>();
    };
    range->moveArea = zone("MoveArea");
    range->lookArea = zone("LookArea");
    auto player     = GameObject::Create("Player");
    player->SetActive(false);  // the player's own steps stay out of it
    range->FPSControl = player->AddComponent<FPSController>();
    range->FPSWalker  = player->AddComponent<FPSRigidBodyWalker>();
    // The product is 1 while image and text are both opaque and 0 once either is fully
    // transparent, so one number covers the pair.
    auto alpha        = [](const Ref<Image>& zone) {
        return zone->fadeColor().a * zone->GetComponentInChildren<Text>()->fadeColor().a;
    };
    // Without input neither zone may fade, however long the range has been running.
    Run(0.5f);
    EXPECT_EQ(alpha(range->moveArea), 1);
    EXPECT_EQ(alpha(range->lookArea), 1);
    // Turning the view uses up the look zone alone; the move zone has to stay at 1 until the
    // walker gets input below.
    range->FPSControl->rotationX = 12;
    Run(0.25f);
    EXPECT_TRUE(range->crossFadeLook);
    EXPECT_EQ(alpha(range->lookArea), 0);
    EXPECT_EQ(alpha(range->moveArea), 1);
    range->FPSWalker->inputY = 1;
    Run(0.25f);
    EXPECT_TRUE(range->crossFadeMove);
    EXPECT_EQ(alpha(range->moveArea), 0);
}

TEST_F(TrainingRangeTest, ATargetOfAWaveOutsideTheListCountsNowhere) {
    Build({{1, 1}});
    Engine::Step();
    // The list holds one wave, so 0 is its sole valid index. The number is changed after the first
    // frame, once the wave is out. The hit then has to be logged and still bring the target down,
    // without adding to wave 0.
    Target(0, 0)->waveNumber = 3;
    LogCapture log;
    Shoot(Target(0, 0));
    EXPECT_EQ(range->tutorialWave[0].killed, 0);
    EXPECT_TRUE(log.Contains("training wave 3"));
    EXPECT_TRUE(Target(0, 0)->isDead);
}

}  // namespace
