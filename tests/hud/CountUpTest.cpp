// The end screens' count-ups (cash, quests, kills, mission time) and the statistics panel's
// fills, stepped frame by frame.

#include <array>
#include <vector>

#include "core/AchievementsManager.h"
#include "tests/hud/MissionScreenFixture.h"

namespace {

class CountUpTest : public MissionScreenTest {
  protected:
    // The distinct texts a label shows over that many seconds, "0" first.
    static std::vector<std::string> Watch(const Ref<Text>& text, float seconds,
                                          float* endedAt = nullptr) {
        std::vector<std::string> seen{text->text};
        const int                frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 1; i <= frames; ++i) {
            Engine::Step();
            if (text->text == seen.back()) continue;
            seen.push_back(text->text);
            if (endedAt) *endedAt = static_cast<float>(i) / 60;
        }
        return seen;
    }

    static std::vector<std::string> Counting(int from, int to, int step, int last) {
        std::vector<std::string> v{"0"};
        for (int n = from; n <= to; n += step) v.push_back(std::to_string(n));
        v.push_back(std::to_string(last));
        return v;
    }

    // A count that has ended leaves a label alone.
    static void ExpectEnded(const Ref<Text>& text) {
        text->text = "ended";
        RunFor(0.5f);
        EXPECT_EQ(text->text, "ended");
    }

    // The end screens shown without their own end bookkeeping, so a case starts a count itself
    // (in play the screens would hide them, and the mission clock would run on).
    void ShowEndScreens() const {
        screens->stateGame = Screen::EMPTY;
        for (const auto& panel : {screens->successFailedPanelObj, screens->succesPanelObj,
                                  screens->endlessPanelObj, screens->endlessStatsPanel})
            panel->SetActive(true);
    }

    Ref<AudioSource> CashSound() const {
        return screens->totalCahsOnSuccessText->GetComponent<AudioSource>();
    }
};

// The whole chain of a won mission: images 1 s after the end, texts 1 s later, the cash counted
// in steps of 2 to 65 in about a second, with the count sound while it runs.
TEST_F(CountUpTest, AWinCountsItsCashUpAfterTheImages) {
    StartMission(Mission::k_JungleDay_Easy);
    screens->stateGame = Screen::SUCCESS;
    Engine::Step();
    EXPECT_EQ(screens->randomCash, 65);
    auto secondsUntil = [](const Ref<GameObject>& obj) {
        int frames = 0;
        while (!obj->activeSelf() && ++frames < 180) Engine::Step();
        return frames / 60.f;
    };
    EXPECT_NEAR(secondsUntil(screens->totalCahsOnSuccessImage->gameObject()), 1, 0.02f);
    for (const auto& image : {screens->totalCahsOnSuccessImage, screens->totalQuestsOnSuccessImage,
                              screens->totalCashEndlessImage, screens->totalQuestsEndlessImage,
                              screens->totalKillsEndlessImage, screens->totalTimeEndlessImage})
        EXPECT_TRUE(image->gameObject()->activeSelf()) << image->name();
    EXPECT_NEAR(secondsUntil(screens->totalCahsOnSuccessText->gameObject()), 1, 0.02f);
    EXPECT_EQ(screens->totalCahsOnSuccessText->text, "0");
    EXPECT_TRUE(CashSound()->isPlaying());

    // 64 is reached in the last step and replaced by the amount at once.
    float endedAt = 0;
    EXPECT_EQ(Watch(screens->totalCahsOnSuccessText, 2, &endedAt), Counting(2, 62, 2, 65));
    EXPECT_GT(endedAt, 0.8f);
    EXPECT_LT(endedAt, 1.3f);
    EXPECT_EQ(screens->totalCashEndlessText->text, "65");
    EXPECT_FALSE(CashSound()->isPlaying());
    EXPECT_FALSE(screens->totalCashEndlessText->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(CountUpTest, CashCountsInStepsByTheAmountWithSoundAboveFive) {
    struct Case {
        const char*              name;
        int                      cash;
        int                      soundfx;
        std::vector<std::string> shown;
        bool                     sound;
    };
    const Case cases[] = {
        {"15 in ones", 15, 1, Counting(1, 13, 1, 15), true},
        {"6, the least with sound", 6, 1, Counting(1, 4, 1, 6), true},
        {"5 without sound", 5, 1, Counting(1, 3, 1, 5), false},
        {"65 with effects off", 65, 2, Counting(2, 62, 2, 65), false},
        {"200 in sixes", 200, 1, Counting(6, 192, 6, 200), true},
        {"nothing to count", 0, 1, {"0"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartMission(Mission::k_JungleDay_Easy);
        ShowEndScreens();
        PlayerPrefs::SetInt("soundfx", c.soundfx);
        screens->randomCash = c.cash;
        screens->ShowSuccessRewardTexts();
        EXPECT_EQ(CashSound()->isPlaying(), c.sound);
        EXPECT_EQ(Watch(screens->totalCahsOnSuccessText, 3), c.shown);
        EXPECT_EQ(screens->totalCashEndlessText->text, c.shown.back());
        EXPECT_FALSE(CashSound()->isPlaying());
        if (c.cash > 0) ExpectEnded(screens->totalCahsOnSuccessText);
    }
}

// A reward that adds cash during the count (the additional-cash ad) is counted up to.
TEST_F(CountUpTest, CashAddedDuringTheCountIsCountedUpTo) {
    StartMission(Mission::k_JungleDay_Easy);
    ShowEndScreens();
    screens->randomCash = 65;
    screens->ShowSuccessRewardTexts();
    RunFor(0.5f);
    const int halfway = std::stoi(screens->totalCahsOnSuccessText->text);
    EXPECT_GT(halfway, 10);
    EXPECT_LT(halfway, 60);
    screens->randomCash += 100;
    const auto shown = Watch(screens->totalCahsOnSuccessText, 3);
    EXPECT_EQ(shown.back(), "165");
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(std::stoi(shown[2]) - std::stoi(shown[1]), 5) << "steps of 165 / 30";
    EXPECT_FALSE(CashSound()->isPlaying());
}

// Quests, kills and time count up to their figure; with a figure of 0 the text stays at zero.
TEST_F(CountUpTest, QuestsKillsAndTimeCountUpToTheirFigure) {
    struct Case {
        const char* name;
        int         unclaimed, kills;
        float       clock;  // s of the mission
        const char *quests, *killsShown, *time;
    };
    const Case cases[] = {
        {"figures", 3, 12, 75.6f, "3", "12", "01:15"},
        {"odd seconds", 1, 1, 9.9f, "1", "1", "00:09"},
        {"nothing to count", 0, 0, 0.4f, "0", "0", "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartMission(Mission::k_SeaPort_Endless);
        ShowEndScreens();
        auto& achievements                 = Achievements::AchievementsManager::GetInstance();
        achievements.completedAchievements = c.unclaimed + 2;
        achievements.claimedUchievement    = 2;
        GUIManagerInGame::KilledAnimals    = c.kills;
        stats->totalTimePlayedCurrentLevel = c.clock;
        screens->ShowSuccessRewardTexts();
        EXPECT_EQ(screens->totalTimeEndlessText->text, "00:00");
        RunFor(2);
        EXPECT_EQ(screens->totalQuestsOnSuccessText->text, c.quests);
        EXPECT_EQ(screens->totalQuestsEndlessText->text, c.quests);
        EXPECT_EQ(screens->totalKillsEndlessText->text, c.killsShown);
        EXPECT_EQ(screens->totalTimeEndlessText->text, c.time);
        if (c.unclaimed == 0) continue;
        ExpectEnded(screens->totalQuestsOnSuccessText);
        ExpectEnded(screens->totalKillsEndlessText);
        ExpectEnded(screens->totalTimeEndlessText);
    }
}

// The time count runs in about a quarter of a second, two seconds a step.
TEST_F(CountUpTest, TheTimeCountTakesAQuarterSecond) {
    StartMission(Mission::k_SeaPort_Endless);
    ShowEndScreens();
    stats->totalTimePlayedCurrentLevel = 30;
    screens->ShowSuccessRewardTexts();
    float      endedAt = 0;
    const auto shown   = Watch(screens->totalTimeEndlessText, 1, &endedAt);
    EXPECT_EQ(shown.size(), 16u) << "00:00, then 2 s a step to 00:30";
    EXPECT_EQ(shown[1], "00:02");
    EXPECT_EQ(shown.back(), "00:30");
    EXPECT_GT(endedAt, 0.2f);
    EXPECT_LT(endedAt, 0.6f);
}

// The statistics panel of a real mission end: the figures count for 2 s and land on the exact
// numbers and targets; a failure shows "+0" and an empty bonus bar.
TEST_F(CountUpTest, TheStatisticsPanelLandsOnItsFiguresAfterTwoSeconds) {
    struct Case {
        const char*          name;
        bool                 failed;
        const char*          bonus;
        std::array<float, 4> bars;
    };
    const Case cases[] = {
        {"win", false, "+72", {0.75f, 0.7f, 0.37f, 0.72f}},
        {"loss", true, "+0", {0.75f, 0.7f, 0.37f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartMission(Mission::k_JungleDay_Easy, 4);
        stats->headKillsCurrentLevel           = 3;
        stats->shotsFiredCurrentLevel          = 10;
        stats->shotsHitEnemyCurrentLevel       = 7;
        stats->longestShotDistanceCurrentLevel = 37.6f;
        GUIManagerInGame::missionfailed        = c.failed;
        screens->stateGame                     = c.failed ? Screen::FAILED : Screen::SUCCESS;
        RunFor(1.8f);
        EXPECT_NE(screens->accuracyGameOverText->text, "70%") << "still counting";
        RunFor(0.4f);
        EXPECT_EQ(screens->headShotGameOverText->text, "3");
        EXPECT_EQ(screens->accuracyGameOverText->text, "70%");
        EXPECT_EQ(screens->longestShotGameOverText->text, "37m");
        EXPECT_EQ(screens->BonusPointsGameOverText->text, c.bonus);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(screens->statsBar[k]->value(), screens->tempStatsVal[k]) << k;
            EXPECT_NEAR(screens->tempStatsVal[k], c.bars[k], 1e-6) << k;
        }
    }
}

}  // namespace
