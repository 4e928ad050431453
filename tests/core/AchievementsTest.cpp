// AchievementsManager and Achievement: reward rounding, counters, completion, claims, texts and
// broken tables, against tables written by each test.

#include <string>
#include <vector>

#include "ProgressionTestSupport.h"
#include "core/AchievementsManager.h"

namespace {

using Achievements::Achievement;
using Achievements::AchievementsManager;
using Types = AchievementsManager::AchievementTypes;
using Gun   = GameState::AllGuns;

// Index i of rewards and of conditions together make one milestone. Both stay text, so a test can
// write lists of different length or a reward such as "lots".
struct Entry {
    std::string              type;
    std::vector<std::string> rewards, conditions;
};

std::string Strings(const std::vector<std::string>& items) {
    std::string out = "<array>";
    for (const auto& s : items) out += "<string>" + s + "</string>";
    return out + "</array>";
}

// Entries form an array in the order given, not a dictionary by type, so a test can list one type
// twice.
std::string Table(const std::vector<Entry>& entries) {
    std::string body;
    for (const Entry& e : entries) {
        body += "<dict><key>type</key><string>" + e.type + "</string><key>rewards</key>" +
                Strings(e.rewards) + "<key>conditions</key>" + Strings(e.conditions) + "</dict>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Achievements</key><dict><key>AllAchievements</key><array>" +
           body + "</array></dict></dict></plist>\n";
}

class AchievementsTest : public ProgressionTest {
  protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        UseOwnResources();
    }
    // Stored counters and claims have to be set before this call, since the returned manager has
    // already judged the table against them. A second table within one test needs Engine::Reset()
    // first.
    AchievementsManager& Load(const std::vector<Entry>& entries) {
        Write("Plists/Achievements.xml", Table(entries));
        return AchievementsManager::GetInstance();
    }
    // Both lookups use at(), so a missing type or index throws and fails the test instead of
    // reading outside the list.
    static Achievement& At(const char* type, size_t i) {
        return *AchievementsManager::GetInstance().allAchievements.at(type).at(i);
    }
};

// The figures are those of single-precision arithmetic, where 0.6f lies slightly above 0.6. 25 *
// 0.6f comes out just over 15 and rounds up to 16, and 50 and 100 give 31 and 61 the same way,
// while 10 and 5 land exactly on 6 and 3. A double 0.6 would change these medals.
TEST_F(AchievementsTest, RewardIsSixTenthsRoundedUpAndIdKeepsTheTableReward) {
    const struct {
        const char* tableReward;
        int         medals;
    } cases[] = {{"10", 6}, {"25", 16}, {"50", 31}, {"100", 61}, {"1", 1}, {"0", 0}, {"5", 3}};
    std::vector<std::string> rewards, conditions;
    for (const auto& c : cases) {
        rewards.push_back(c.tableReward);
        conditions.push_back("1000");
    }
    Load({{"k_totalKills", rewards, conditions}});
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(At("k_totalKills", i).reward, cases[i].medals) << cases[i].tableReward;
        // The id takes the reward as the table writes it, "10_k_totalKills_1000" and not "6_...".
        // Claims are stored under this id, so another format would lose them.
        EXPECT_EQ(At("k_totalKills", i).id,
                  std::string(cases[i].tableReward) + "_k_totalKills_1000");
    }
}

// The stored 49 leaves the first milestone one kill short, at 49 / 50 = 0.98. The next kill
// completes it; the second, at 100, stays open throughout.
TEST_F(AchievementsTest, NextKillCompletesOnceAndCountsItsReward) {
    PlayerPrefs::SetInt("ACHIEVEMENT_DB_totalKills", 49);
    AchievementsManager& am = Load({{"k_totalKills", {"100", "10"}, {"50", "100"}}});
    EXPECT_EQ(am.completedAchievements, 0);
    EXPECT_FLOAT_EQ(At("k_totalKills", 0).progress, 0.98f);
    LogCapture log;
    am.UpdateTotalKills();
    EXPECT_EQ(At("k_totalKills", 0).completed, 1);
    EXPECT_EQ(am.completedAchievements, 1);
    EXPECT_EQ(am.unclaimedMedals, 61);
    EXPECT_EQ(am.GetUnclaimedAchievements(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("ACHIEVEMENT_DB_totalKills"), 50);
    EXPECT_EQ(log.Count("AchievementUnlocked = Kill 50 Enemies"), 1);
    // A kill past the goal must not complete the milestone again, but progress is not capped and
    // goes on to 1.02.
    am.UpdateTotalKills();
    EXPECT_EQ(am.completedAchievements, 1);
    EXPECT_EQ(am.unclaimedMedals, 61);
    EXPECT_FLOAT_EQ(At("k_totalKills", 0).progress, 51.0f / 50.0f);
}

// 60 stored head kills reach the goals 50 and 55 but not 70, so two milestones are complete
// without any new kill. The claim key holds the first one's id, which leaves the second unclaimed,
// worth 31 medals for a table reward of 50.
TEST_F(AchievementsTest, StateAtStartUpFromTheStoredCountersAndClaims) {
    PlayerPrefs::SetInt("ACHIEVEMENT_DB_totalHeadKills", 60);
    PlayerPrefs::SetInt("ACHIEVEMENT_CLAIMED_25_k_totalHeadKills_50", 1);
    AchievementsManager& am = Load({{"k_totalHeadKills", {"25", "50", "100"}, {"50", "55", "70"}}});
    EXPECT_EQ(am.completedAchievements, 2);
    EXPECT_EQ(am.claimedUchievement, 1);
    EXPECT_EQ(am.GetUnclaimedAchievements(), 1);
    EXPECT_EQ(am.unclaimedMedals, 31);  // only the completed, unclaimed one
    EXPECT_EQ(At("k_totalHeadKills", 0).claimed, 1);
    EXPECT_EQ(At("k_totalHeadKills", 2).completed, 0);
}

// With 60 kills the milestone at 50 waits with 61 medals and the one at 100 is open. The steps
// share one manager and depend on their order: the first refusal must leave the 61 untouched, the
// claim takes them to 0, and repeating it changes nothing.
TEST_F(AchievementsTest, ClaimPaysOnceAndOnlyForACompletedMilestone) {
    PlayerPrefs::SetInt("ACHIEVEMENT_DB_totalKills", 60);
    AchievementsManager& am = Load({{"k_totalKills", {"100", "50"}, {"50", "100"}}});
    const struct {
        const char* name;
        size_t      index;
        bool        accepted;
        int         claimedAfter, unclaimedMedalsAfter;
    } steps[] = {{"open milestone", 1, false, 0, 61},
                 {"completed milestone", 0, true, 1, 0},
                 {"the same one again", 0, false, 1, 0}};
    for (const auto& s : steps) {
        LogCapture   log;
        Achievement& a = At("k_totalKills", s.index);
        EXPECT_EQ(a.Claim(), s.accepted) << s.name;
        EXPECT_EQ(am.claimedUchievement, s.claimedAfter) << s.name;
        EXPECT_EQ(am.unclaimedMedals, s.unclaimedMedalsAfter) << s.name;
        EXPECT_EQ(log.Count(LogLevel::Warning), s.accepted ? 0 : 1) << s.name;
        EXPECT_EQ(PlayerPrefs::GetInt("ACHIEVEMENT_CLAIMED_" + a.id), s.index == 0 ? 1 : 0)
            << s.name;
    }
    EXPECT_EQ(At("k_totalKills", 0).claimed, 1);
    EXPECT_EQ(At("k_totalKills", 1).claimed, 0);
}

// Counter names do not follow the gun names, for example M4_3 counts on weaponFNP_90Kills, so the
// pairs are written out. Guns whose type the table does not list still have to store their
// counters.
TEST_F(AchievementsTest, WeaponKillsCountOnTheGunsOwnCounter) {
    AchievementsManager& am = Load(
        {{"k_weaponSWAT_ShotgunKills", {"10"}, {"1"}}, {"k_weaponShotgunKills", {"10"}, {"1"}}});
    const struct {
        Gun         gun;
        const char* key;  // "" when the gun has no counter
    } cases[] = {{Gun::Shotgun_1, "weaponSWAT_ShotgunKills"},
                 {Gun::Shotgun, "weaponShotgunKills"},
                 {Gun::AK47, "weaponAK47Kills"},
                 {Gun::M4_3, "weaponFNP_90Kills"},
                 {Gun::AK47_2, "weaponUzi_CO2Kills"},
                 {Gun::Sniper_2, "weaponDRS_50_Kills"},
                 {Gun::Knife, ""},
                 {Gun::M1911S, ""}};
    for (const auto& c : cases) {
        // A gun without a counter has no key to look up, so the whole key list is compared; a
        // counter stored under an unexpected new name would show.
        const std::vector<std::string> before = PlayerPrefs::Keys();
        gs().currentWeapon                    = c.gun;
        am.UpdateWeaponKills();
        const std::string name = GameState::NameOf(c.gun);
        if (*c.key) {
            EXPECT_EQ(PlayerPrefs::GetInt(std::string("ACHIEVEMENT_DB_") + c.key), 1) << name;
        } else {
            EXPECT_EQ(PlayerPrefs::Keys(), before) << name << " counts nothing";
        }
    }
    EXPECT_EQ(am.weaponSWAT_ShotgunKills, 1);
    EXPECT_EQ(am.weaponShotgunKills, 1);
    EXPECT_EQ(At("k_weaponSWAT_ShotgunKills", 0).completed, 1);
    EXPECT_EQ(am.completedAchievements, 2);
}

// One shot counts for each mark it reaches, the mark itself included: 75 m raises 30, 40, 50, 60
// and 70, which makes 5, and 109.9 m misses the last and raises 8.
TEST_F(AchievementsTest, DistanceKillsRaiseEveryCounterUpToTheDistance) {
    const struct {
        float distance;
        int   raised;  // of the nine, from 30 m up
    } cases[] = {{29.9f, 0}, {30.0f, 1}, {75.0f, 5}, {109.9f, 8}, {110.0f, 9}, {400.0f, 9}};
    for (const auto& c : cases) {
        // Each distance starts with an empty store and a new manager; otherwise counters would
        // carry over from the case before and pass 1.
        PlayerPrefs::UseMemory();
        Engine::Reset();
        AchievementsManager& am = Load({{"k_longest_30", {"10"}, {"1"}}});
        am.UpdateLongestDistanceShot(c.distance);
        int raised = 0;
        for (int n = 30; n <= 110; n += 10) {
            // The default of -1 tells a missing key from a stored zero: counters beyond the
            // distance must exist with the value 0.
            const int stored =
                PlayerPrefs::GetInt("ACHIEVEMENT_DB_k_longest_" + std::to_string(n), -1);
            EXPECT_EQ(stored, n <= c.distance ? 1 : 0) << c.distance << " m, counter " << n;
            raised += stored;
        }
        EXPECT_EQ(raised, c.raised) << c.distance;
        EXPECT_EQ(At("k_longest_30", 0).completed, c.raised > 0 ? 1 : 0) << c.distance;
    }
}

// 3599.5 s is 59.99 minutes and shows as "59", so the value is cut, not rounded. The last half
// second makes it 3600 s, which meets the condition of 60.
TEST_F(AchievementsTest, PlayTimeProgressInWholeMinutesStoredAtMissionEnd) {
    AchievementsManager& am = Load({{"k_totalTimePlayed", {"10"}, {"60"}}});
    am.UpdateTime(3599.5f);
    EXPECT_EQ(am.GetAchievementProgressCurrentValue("k_totalTimePlayed"), "59");
    EXPECT_FALSE(PlayerPrefs::HasKey("ACHIEVEMENT_DB_totalTimePlayed")) << "kept in memory";
    // Called half a second too early, this leaves the milestone open and must not keep a later
    // call from completing it.
    am.UpdateTimeAchievement();
    EXPECT_EQ(At("k_totalTimePlayed", 0).completed, 0);
    am.UpdateTime(0.5f);
    EXPECT_EQ(am.GetAchievementProgressCurrentValue("k_totalTimePlayed"), "60");
    am.UpdateTimeAchievement();
    EXPECT_EQ(At("k_totalTimePlayed", 0).completed, 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("ACHIEVEMENT_DB_totalTimePlayed"), 3600.0f);
}

// The mission count comes from "MissionsCompleted", a key without the ACHIEVEMENT_DB_ prefix. A
// type the table does not list still reports its counter, and an unknown or empty type gives "0".
TEST_F(AchievementsTest, CurrentValueByTypeAndMissionsFromTheStore) {
    PlayerPrefs::SetInt("MissionsCompleted", 7);
    PlayerPrefs::SetInt("ACHIEVEMENT_DB_weaponM4Kills", 12);
    AchievementsManager& am = Load({{"k_mission", {"10"}, {"5"}}});
    const struct {
        const char* type;
        const char* value;
    } cases[] = {{"k_mission", "7"},
                 {"k_weaponM4Kills", "12"},
                 {"k_totalKills", "0"},
                 {"k_unknown", "0"},
                 {"", "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(am.GetAchievementProgressCurrentValue(c.type), c.value) << c.type;
    EXPECT_EQ(At("k_mission", 0).completed, 1);
    am.UpdateMissions(9);
    EXPECT_EQ(am.completedAchievements, 1);
}

// The number in a text is mostly the condition, but "Distance Shot 50(meters)" takes its 50 from
// the type name, the condition being 3. A type without a known wording is still built, with an
// empty text.
TEST_F(AchievementsTest, TextsPerTypeWithoutASpaceBeforeTheBracket) {
    Load({{"k_totalKills", {"10"}, {"50"}},
          {"k_totalHeadKills", {"10"}, {"20"}},
          {"k_totalTimePlayed", {"10"}, {"30"}},
          {"k_mission", {"10"}, {"5"}},
          {"k_weaponSWAT_ShotgunKills", {"10"}, {"15"}},
          {"k_weaponDRS_50_Kills", {"10"}, {"5"}},
          {"k_longest_50", {"10"}, {"3"}},
          {"k_somethingNew", {"10"}, {"3"}}});
    const struct {
        const char* type;
        const char* text;
    } cases[] = {{"k_totalKills", "Kill 50 Enemies"},
                 {"k_totalHeadKills", "20 HeadShots"},
                 {"k_totalTimePlayed", "Loyalty Bonus 30(minutes)"},
                 {"k_mission", "Clear Mission 5"},
                 {"k_weaponSWAT_ShotgunKills", "SWAT Shotgun [15] Kills"},
                 {"k_weaponDRS_50_Kills", "DRS-50 Sniper [5] Kills"},
                 {"k_longest_50", "Distance Shot 50(meters)"},
                 {"k_somethingNew", ""}};
    for (const auto& c : cases) EXPECT_EQ(At(c.type, 0).text, c.text) << c.type;
}

// Building stops at the first bad entry: k_totalHeadKills, though correct, is not built because it
// follows the repeated type. A bad entry also leaves none of its own milestones, so the good pair
// before "lots" is dropped with it.
TEST_F(AchievementsTest, BrokenTablesLogAndKeepWhatWasBuiltBefore) {
    const struct {
        const char*              name;
        std::string              table;
        std::vector<std::string> built;  // types that stay
        const char*              logged;
    } cases[] = {
        {"not a property list", "<plist version=\"2.0\"><dict/></plist>", {}, "no achievements"},
        {"no list",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>",
         {},
         "no \"Achievements\""},
        {"type listed twice",
         Table({{"k_totalKills", {"10"}, {"5"}},
                {"k_mission", {"10"}, {"5"}},
                {"k_totalKills", {"10"}, {"9"}},
                {"k_totalHeadKills", {"10"}, {"5"}}}),
         {"k_totalKills", "k_mission"},
         "repeats its type"},
        {"fewer conditions than rewards",
         Table({{"k_mission", {"10"}, {"5"}}, {"k_totalKills", {"10", "20"}, {"5"}}}),
         {"k_mission"},
         "fewer conditions than rewards"},
        {"reward that is no number",
         Table({{"k_mission", {"10"}, {"5"}}, {"k_totalKills", {"10", "lots"}, {"5", "6"}}}),
         {"k_mission"},
         "no whole-number text"},
    };
    for (const auto& c : cases) {
        PlayerPrefs::UseMemory();
        Engine::Reset();
        LogCapture log;
        Write("Plists/Achievements.xml", c.table);
        AchievementsManager& am = AchievementsManager::GetInstance();
        EXPECT_EQ(am.allAchievements.size(), c.built.size()) << c.name;
        for (const auto& type : c.built) EXPECT_TRUE(am.allAchievements.contains(type)) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        // Clears the loading errors, so that the message checked below can come only from the head
        // kill.
        log.Clear();
        am.UpdateHeadKills();
        if (!am.allAchievements.contains("k_totalHeadKills")) {
            EXPECT_TRUE(
                log.Contains("Achievements List With Key [k_totalHeadKills] does not exists"))
                << c.name;
        }
        EXPECT_EQ(am.totalHeadKills, 1) << c.name << ": the counter still counts";
    }
}

TEST_F(AchievementsTest, ShippedTableBuildsEveryTypeItLists) {
    // Replaces the test's own folder with the game's, and has to come before the manager is first
    // asked for.
    Resources::SetRoot(GAME_RESOURCES_DIR);
    LogCapture                 log;
    const AchievementsManager& am = AchievementsManager::GetInstance();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FALSE(am.allAchievements.empty());
    for (const auto& [type, list] : am.allAchievements) {
        Types known{};
        EXPECT_TRUE(AchievementsManager::TryParse(type, known)) << type;
        for (const auto& a : list) EXPECT_FALSE(a->text.empty()) << a->id;
    }
}

}  // namespace
