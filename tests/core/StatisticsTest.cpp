// GameStatisticsManager: first-run seeding, loading and saving, the mission fold-in per mode,
// balances across a restart and the medal count-up.

#include <filesystem>
#include <vector>

#include "ProgressionTestSupport.h"

namespace {

// Checks what the statistics manager keeps in PlayerPrefs: starting balances, totals per game
// mode, and cash and medals that change during play. Most tests put values into the store or the
// current-level fields, call the manager and read the keys back. A frame is stepped where start-up
// has to seed or load first. Engine::Reset stands for a program restart, since it drops the scene
// but leaves the store, while PlayerPrefs::UseMemory gives an empty store. Keys of Legendary mode
// carry that word as a suffix, and Heroic keys have none.
class StatisticsTest : public ProgressionTest {};

// Seeding must depend on the firstTimeLoaded mark and not on empty balances, or a player who spent
// everything would get the starting gifts again after a restart.
TEST_F(StatisticsTest, FirstRunSeedsOnceAndNeverAgainEvenWhenSpent) {
    Ref<GameStatisticsManager> first = MakeManager();
    Engine::Step();
    const struct {
        const char* key;
        int         value;
    } seeded[] = {{"StatstotalCash", 350}, {"StatstotalMedals", 7}, {"Grenades", 3},
                  {"HasArmor", 1},         {"autofire", 1},         {"firstTimeLoaded", 1}};
    // The default of -1 tells a missing key from a stored 0.
    for (const auto& s : seeded) EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), s.value) << s.key;
    EXPECT_EQ(first->totalCash, 350);
    EXPECT_EQ(first->totalMedals, 7);

    // Spends exactly the seeded amounts, so the second run starts from zeros that look like a new
    // store.
    first->IncrementCash(-350);
    first->IncrementMedals(-7);
    PlayerPrefs::SetInt("Grenades", 0);
    PlayerPrefs::SetInt("autofire", 0);
    Engine::Reset();  // the program starts again with the same store
    Ref<GameStatisticsManager> second = MakeManager();
    Engine::Step();
    EXPECT_EQ(second->totalCash, 0);
    EXPECT_EQ(second->totalMedals, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Grenades", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("autofire", -1), 0);
}

// Uses a real file, because the in-memory store could not show that the balances reach the disk.
// The seeded 350 and 7 become 415 and 10.
TEST_F(StatisticsTest, CashAndMedalsPersistAcrossAProgramRestart) {
    // The process ID in the name keeps test runs at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("progression-prefs-" + std::to_string(::getpid()) + ".sqlite");
    // A file left by an aborted run would already hold balances, and seeding would be skipped.
    std::filesystem::remove(file);
    ASSERT_TRUE(PlayerPrefs::OpenFile(file));
    Ref<GameStatisticsManager> before = MakeManager();
    Engine::Step();
    before->IncrementCash(65);
    before->IncrementMedals(3);
    // Closing first means the second half reads the file anew and not values still held in memory.
    PlayerPrefs::Close();
    Engine::Reset();

    ASSERT_TRUE(PlayerPrefs::OpenFile(file));  // read back from the file
    Ref<GameStatisticsManager> after = MakeManager();
    Engine::Step();
    EXPECT_EQ(after->totalCash, 415);
    EXPECT_EQ(after->totalMedals, 10);
    // Moves the store off the file before deleting it, and leaves later tests an in-memory store.
    PlayerPrefs::UseMemory();
    std::filesystem::remove(file);
}

// The percentage is cut, not rounded: 3 of 7 is 42.86 and gives 42. Zero shots give 0 even with
// hits, which avoids a division by zero.
TEST_F(StatisticsTest, AccuracyTruncatesAndLoadDerivesBothModes) {
    const struct {
        int hits, shots, percent;
    } cases[] = {{0, 0, 0}, {5, 0, 0}, {3, 7, 42}, {1, 3, 33}, {7, 7, 100}, {2, 3, 66}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameStatisticsManager::Accuracy(c.hits, c.shots), c.percent)
            << c.hits << " of " << c.shots;
    }
    PlayerPrefs::SetInt("StatstotalShotsHitEnemy", 3);
    PlayerPrefs::SetInt("StatstotalShotsFired", 7);
    PlayerPrefs::SetInt("StatstotalShotsHitEnemyLegendary", 1);
    PlayerPrefs::SetInt("StatstotalShotsFiredLegendary", 3);
    Ref<GameStatisticsManager> m = MakeManager();
    // Accuracy is worked out on loading from the stored hits and shots, separately for each mode.
    m->LoadStats();
    EXPECT_EQ(m->accuracy, 42);
    EXPECT_EQ(m->accuracyLegendary, 33);
}

// Kills, shots and time are added to the stored totals, while the longest shot is a best value
// kept in whole metres: 45.9 m leaves 45, and 46.2 m raises it to 46.
TEST_F(StatisticsTest, MissionFoldsIntoTheTotalsOfTheModeBeingPlayed) {
    const struct {
        const char* mode;
        float       longest;  // m, against a stored best of 45
        int         expectLongest;
    } cases[] = {{"Heroic", 45.9f, 45},
                 {"Heroic", 46.2f, 46},
                 {"Legendary", 45.9f, 45},
                 {"Legendary", 46.2f, 46}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.longest));
        PlayerPrefs::UseMemory();
        Engine::Reset();
        const std::string played = c.mode == std::string("Heroic") ? "" : "Legendary";
        const std::string other  = played.empty() ? "Legendary" : "";
        // Both modes start with the same figures, so a write to the wrong mode's keys shows up as
        // a change.
        for (const std::string& suffix : {played, other}) {
            PlayerPrefs::SetInt("StatstotalKills" + suffix, 10);
            PlayerPrefs::SetInt("StatslongestShotDistance" + suffix, 45);
            PlayerPrefs::SetFloat("StatstotalTimePlayed" + suffix, 100);
        }
        Ref<GameStatisticsManager> m = MakeManager();
        // Start-up has to load the stored totals before the mission is folded into them.
        Engine::Step();
        gs().currentGameMode               = c.mode;
        m->killsCurrentLevel               = 4;
        m->headKillsCurrentLevel           = 2;
        m->shotsFiredCurrentLevel          = 10;
        m->shotsHitEnemyCurrentLevel       = 6;
        m->totalTimePlayedCurrentLevel     = 30.5f;
        m->longestShotDistanceCurrentLevel = c.longest;
        m->UpdateCurrentLevelStatsToTotalStats();

        // 6 hits of 10 shots give 60 percent for this mission alone.
        EXPECT_EQ(m->accuracyCurrentLevel, 60);
        EXPECT_EQ(PlayerPrefs::GetInt("StatstotalKills" + played), 14);
        EXPECT_EQ(PlayerPrefs::GetInt("StatstotalheadKills" + played), 2);
        EXPECT_EQ(PlayerPrefs::GetInt("StatstotalShotsFired" + played), 10);
        EXPECT_EQ(PlayerPrefs::GetInt("StatstotalShotsHitEnemy" + played), 6);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("StatstotalTimePlayed" + played), 130.5f);
        EXPECT_EQ(PlayerPrefs::GetInt("StatslongestShotDistance" + played), c.expectLongest);
        // The other mode's keys keep what they held.
        EXPECT_EQ(PlayerPrefs::GetInt("StatstotalKills" + other), 10);
        // This key was not seeded, so 0 shows that no head kills were written for the other mode.
        EXPECT_EQ(PlayerPrefs::GetInt("StatstotalheadKills" + other), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("StatslongestShotDistance" + other), 45);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("StatstotalTimePlayed" + other), 100);
    }
}

// Balances are not held at zero: 50 - 100 is stored as -50.
TEST_F(StatisticsTest, BalancesTakeAnyAmountAndAreStoredAtOnce) {
    const struct {
        bool cash;
        int  start, add, expect;
    } cases[] = {
        {true, 50, -100, -50}, {true, 350, 65, 415}, {false, 7, -20, -13}, {false, 0, 5, 5}};
    for (const auto& c : cases) {
        Ref<GameStatisticsManager> m             = MakeManager();
        (c.cash ? m->totalCash : m->totalMedals) = c.start;
        if (c.cash)
            m->IncrementCash(c.add);
        else
            m->IncrementMedals(c.add);
        const char* key = c.cash ? "StatstotalCash" : "StatstotalMedals";
        EXPECT_EQ(PlayerPrefs::GetInt(key), c.expect) << key << " " << c.start << "+" << c.add;
        // A clean store right after the call means the change has been saved, with no separate
        // save needed by the caller.
        EXPECT_FALSE(PlayerPrefs::IsDirty()) << "saved at once";
    }
}

// Two count-ups raise the same balance, so the second must wait for the first. From the seeded 7,
// the first ends at 10 and the second at 12.
TEST_F(StatisticsTest, MedalCountUpsStartedTogetherRunOneAfterTheOther) {
    Ref<GameStatisticsManager> m = MakeManager();
    Engine::Step();
    m->StartCoroutine(m->UpdateTotalMedals(3, false));
    m->StartCoroutine(m->UpdateTotalMedals(2, false));
    // The first entry is taken before any further frame, because a coroutine runs up to its first
    // wait as soon as it is started.
    std::vector<int> shown{m->totalMedals}, stored;
    for (int frame = 0; frame < 12; ++frame) {
        Engine::Step();
        shown.push_back(m->totalMedals);
        stored.push_back(PlayerPrefs::GetInt("StatstotalMedals"));
    }
    // A rise of 2 in one frame would mean that both count-ups were running at once.
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_LE(shown[i] - shown[i - 1], 1) << "two count-ups interleaved at frame " << i;
    }
    EXPECT_EQ(shown.front(), 8);  // the first change comes at once
    EXPECT_EQ(m->totalMedals, 12);
    // Each count-up saves when it ends: 10 after the first, 12 after the second.
    EXPECT_NE(std::find(stored.begin(), stored.end(), 10), stored.end());
    EXPECT_EQ(stored.back(), 12);
    // A flag left set would keep later medal count-ups waiting.
    EXPECT_FALSE(m->updatingPrevMeds);
}

// Missions count from 1, so mission 1 reads the first entry and mission 3 the last. Numbers 0, 4
// and -2 give no cash, and each leaves one log line.
TEST_F(StatisticsTest, SuccessCashLookupStaysInsideTheTable) {
    Ref<GameStatisticsManager> m = MakeManager();
    m->missionCashOnSuccess      = {65, 70, 75};
    LogCapture log;
    const struct { int mission, cash; } cases[] = {{1, 65}, {3, 75}, {0, 0}, {4, 0}, {-2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(m->MissionCashOnSuccessFor(c.mission), c.cash) << c.mission;
    EXPECT_EQ(log.Count("no success cash for mission"), 3);
}

}  // namespace
