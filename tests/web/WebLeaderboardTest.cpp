// The web leaderboard panel of the shipped menu: each tab's values and the names as its rows show
// them, tabs and mode buttons; and the tournament rows' rank badges and claim button.

#include "engine/core/Prefabs.h"
#include "tests/menus/MenuFixture.h"
#include "web/GetLeaderboardWebService.h"
#include "web/LeaderBoardEntry.h"
#include "web/LeaderBoardEntryTournament.h"
#include "web/TournamentManager.h"

namespace {

using Board = GetLeaderboardWebService;

// Holds the panel under test. board is filled by Open, so a test that uses board or Fill calls
// Open first; the badge test builds its row from the prefab and needs neither.
class WebLeaderboardTest : public MenuTest {
  protected:
    // The preference is written before OpenMenu so that it is already there when the menu starts.
    // ASSERT_TRUE leaves only this function, not the calling test, which goes on with an empty
    // board.
    void Open() {
        PlayerPrefs::SetInt("firstTimeLanguage", 1);
        OpenMenu();
        board = Board::instance;
        ASSERT_TRUE(board) << "the menu carries the web leaderboard panel";
    }
    // Fills the list with entries of one key and returns the rows as "rank name value".
    std::vector<std::string> Fill(const std::string&               key,
                                  const std::vector<Board::Entry>& entries) {
        board->flag      = key;
        board->allScores = entries;
        board->PopulateScrollView();
        // Rows are gathered after one engine step, so the tests describe the list as it stands a
        // frame after the fill, not straight after PopulateScrollView.
        Engine::Step();
        std::vector<std::string> rows;
        for (const auto& row :
             board->ScrollContent->GetComponentsInChildren<LeaderBoardEntry>(true))
            rows.push_back(row->rankText->text + " " + row->nameText->text + " " +
                           row->scoreText->text);
        return rows;
    }
    Ref<Board> board;
};

TEST_F(WebLeaderboardTest, EachTabShowsItsValuesInItsForm) {
    struct Case {
        const char*              name;
        const char*              key;
        std::vector<std::string> values;
        // May be shorter than values; the rows beyond it must then be missing.
        std::vector<std::string> shown;
    };
    // Counts are held between 0 and 99999, and text that is no whole number, such as "12.5" or
    // "1e3", passes unchanged. Times are seconds: 3725 is 1 h, 2 min and 5 s. Accuracy is rounded
    // to two decimals without trailing zeros and capped at 100 but not at 0; the exact ties 0.125
    // and 0.375 go to the even digit, 0.12 and 0.38. Distances are scaled so that the first number
    // becomes 400: with 250 first, 125 gives 125 / 250 * 400 = 200. Text there shows 400 and does
    // not become the reference.
    const Case cases[] = {
        {"points",
         "points",
         {"120", "-5", "100000", "99999", "abc", "12.5"},
         {"120", "0", "99999", "99999", "abc", "12.5"}},
        {"kills", "totalKills", {"7", "2147483647", "1e3"}, {"7", "99999", "1e3"}},
        {"head shots", "totalHeadKills", {"0", "-2147483648"}, {"0", "0"}},
        {"time played",
         "totalTimePlayed",
         {"3725", "36000", "59"},
         {"01:02:05", "10:00:00", "00:00:59"}},
        {"a time that is no number ends the list",
         "totalTimePlayed",
         {"60", "1h", "120"},
         {"00:01:00"}},
        {"accuracy",
         "accuracy",
         {"87.456", "123.4", "0.125", "0.375", "50", "-3"},
         {"87.46%", "100%", "0.12%", "0.38%", "50%", "-3%"}},
        {"an accuracy that is no number ends the list", "accuracy", {"50", "high"}, {"50%"}},
        {"longest shots against the first",
         "longestShotDistance",
         {"250", "125", "n/a"},
         {"400", "200", "400"}},
        {"the first number is the reference",
         "longestShotDistance",
         {"n/a", "100", "50", "33"},
         {"400", "400", "200", "132"}},
        {"a reference of 0 divides nothing", "longestShotDistance", {"0", "50"}, {"400", "400"}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Board::Entry> entries;
        std::vector<std::string>  expected;
        for (size_t i = 0; i < c.values.size(); ++i) {
            const std::string rank = std::to_string(i + 1);
            entries.push_back({{"userName", "P"}, {"rank", rank}, {c.key, c.values[i]}});
            // Whole lists are compared, so a row too many fails as well: for "60", "1h", "120"
            // only "1 P 00:01:00" is expected, which proves that the third value is not reached.
            if (i < c.shown.size()) expected.push_back(rank + " P " + c.shown[i]);
        }
        EXPECT_EQ(Fill(c.key, entries), expected);
        // Checked for the lists cut short too: a bad value must not leave the panel loading or the
        // user's own row hidden.
        EXPECT_FALSE(Shown(board->loadingScreen));
        EXPECT_TRUE(Shown(board->userEntry->gameObject()));
    }
}

TEST_F(WebLeaderboardTest, NamesShowWithoutTheirIdAndCutToSeventeen) {
    struct Case {
        const char* userName;  // nullptr: none
        const char* shown;
    };
    // The shown name is the part between the first and the second '*', or the whole text if there
    // is none. Up to 17 characters stay as they are; a longer name keeps 14 and gets three dots,
    // so "Bartholomew Fitzgerald" becomes "Bartholomew Fi...". The accented case has 18 characters
    // but 36 bytes in UTF-8, so cutting by bytes would give another result.
    const Case cases[] = {
        {"Sam7f3a*Sam", "Sam"},
        {"id*Sam*extra", "Sam"},
        {"id*", ""},
        {"Seventeen chars!!", "Seventeen chars!!"},
        {"Eighteen chars!!!!", "Eighteen chars..."},
        {"id*Bartholomew Fitzgerald", "Bartholomew Fi..."},
        {"ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ", "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉ..."},  // counted in characters
        {"raw name", "Shown Name"},
        {"other", "other"},
        {nullptr, ""},
    };
    Open();
    // This pair stays set for all cases, but only the entry whose name equals the first string is
    // replaced by the second.
    board->userFBusedIDis    = "raw name";
    board->userFBchangedIDis = "Shown Name";
    for (const Case& c : cases) {
        Board::Entry entry{{"rank", "1"}, {"points", "5"}};
        // Without the key the row must still appear, with an empty name: "1  5" has two spaces.
        if (c.userName) entry["userName"] = c.userName;
        EXPECT_EQ(Fill("points", {entry}),
                  std::vector<std::string>{std::string("1 ") + c.shown + " 5"})
            << (c.userName ? c.userName : "no name");
    }
    // An empty replacement counts as none, so the raw name shows instead of a blank.
    board->userFBchangedIDis = "";
    EXPECT_EQ(Fill("points", {{{"userName", "raw name"}, {"rank", "1"}, {"points", "5"}}}),
              std::vector<std::string>{"1 raw name 5"});
}

TEST_F(WebLeaderboardTest, TwoFillsLeaveTheRowsOfTheSecond) {
    Open();
    // Taken before the first fill, as the base for both. After 4 rows and then 1 the anchor must
    // be one itemHeight above it, not five, so a fill may not add to the height left by the last
    // one.
    const float top = board->contentRect->anchorMax.y;
    for (size_t n : {4u, 1u}) {
        EXPECT_EQ(
            Fill("points", std::vector<Board::Entry>(n, {{"rank", "1"}, {"points", "1"}})).size(),
            n);
        EXPECT_FLOAT_EQ(board->contentRect->anchorMax.y,
                        top + static_cast<float>(n) * board->itemHeight);
    }
}

TEST_F(WebLeaderboardTest, TabsSetTheirTitleAndFetchOnlyWhenNew) {
    Open();
    EXPECT_EQ(board->title->text, "High Score");
    EXPECT_TRUE(Shown(board->tabButtonHighlight.at(0)));
    struct Step {
        int         tab;
        bool        loading;  // the overlay shown before
        const char* flag;
        const char* title;
        bool        fetches;
    };
    // The order matters, as each step starts from the tab the last one left. Choosing the current
    // tab again sets the title but does not fetch, and the unknown index 9 falls back to points,
    // which is a fetch here because total kills came before it.
    const Step steps[] = {
        {0, false, "points", "High Score", false},
        {3, true, "points", "High Score", false},  // ignored while loading
        {3, false, "longestShotDistance", "Longest Shot", true},
        {3, false, "longestShotDistance", "Longest Shot", false},
        {1, false, "totalTimePlayed", "Time Played", true},
        {2, false, "accuracy", "Accuracy", true},
        {4, false, "totalHeadKills", "Headshots", true},
        {5, false, "totalKills", "Total Kills", true},
        {9, false, "points", "High Score", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tab);
        board->loadingScreen->SetActive(s.loading);
        board->title->text = "";
        // A marker row: SwitchList empties the list when it fetches, so a surviving row shows that
        // it did not. The title is blanked for the same reason, to see whether it is written
        // again.
        board->allScores   = {{{"rank", "1"}}};
        board->SwitchList(s.tab);
        EXPECT_EQ(board->flag, s.flag);
        EXPECT_EQ(board->title->text, s.loading ? "" : s.title);
        EXPECT_EQ(board->allScores.empty(), s.fetches);
        if (s.fetches) {
            EXPECT_TRUE(Shown(board->loadingScreen));
            EXPECT_FALSE(Shown(board->scrollview->gameObject()));
            // Index 9 has no tab of its own, so no highlight is looked up for it.
            if (s.tab < 6) {
                EXPECT_TRUE(Shown(board->tabButtonHighlight.at(s.tab)));
            }
        }
    }
}

TEST_F(WebLeaderboardTest, TheModeButtonsShowTheChosenMode) {
    Open();
    // Each mode has a plain and a selected object, and exactly one of each pair is shown: the
    // selected one for the chosen mode, the plain one for the other.
    board->LegendaryClicked();
    EXPECT_EQ(board->gameModeString, "Legendary");
    EXPECT_TRUE(Shown(board->LegendarySelected));
    EXPECT_TRUE(Shown(board->Heroic));
    EXPECT_FALSE(Shown(board->HeroicSelected));
    EXPECT_FALSE(Shown(board->Legendary));
    EXPECT_TRUE(Shown(board->loadingScreen)) << "and fetch";
    // Clicked while the loading screen from the first click is still up: unlike the tabs, the mode
    // buttons are not ignored then.
    board->HeroicClicked();
    EXPECT_EQ(board->gameModeString, "Heroic");
    EXPECT_TRUE(Shown(board->HeroicSelected));
    EXPECT_TRUE(Shown(board->Legendary));
    EXPECT_FALSE(Shown(board->LegendarySelected));
    EXPECT_FALSE(Shown(board->Heroic));
}

TEST_F(WebLeaderboardTest, TheMenusLeaderboardButtonOpensThePanelLoading) {
    PlayerPrefs::SetString("userNameGooglePlay", "id*Sam");
    Open();
    gui->LeaderBoardButton();
    EXPECT_TRUE(Shown(gui->leaderBoardMenu));
    EXPECT_TRUE(board->loadingScreen->activeInHierarchy()) << "no address: no rows, loading";
    EXPECT_EQ(board->gameModeString, "Heroic");
}

TEST_F(WebLeaderboardTest, TournamentRowsShowTheBadgeOfTheirRank) {
    struct Case {
        const char* rank;
        int         badge;  // -1: none
    };
    // Ranks 1 to 3 light badge rank - 1, anything else none. Spaces around the number do not
    // matter for the badge, yet the rank text keeps them as given.
    const Case      cases[] = {{"1", 0},   {"2", 1},  {"3", 2}, {"4", -1}, {"0", -1},
                               {"-1", -1}, {"x", -1}, {"", -1}, {" 2 ", 1}};
    Ref<GameObject> obj     = Instantiate(Prefabs::Load("LeaderBoardEntryTournament"));
    auto            row     = obj->GetComponent<LeaderBoardEntryTournament>();
    ASSERT_TRUE(row);
    ASSERT_EQ(row->topPositions.size(), 3u);
    for (const Case& c : cases) {
        // With the first badge already on, rank "4" passes only if the fill switches old badges
        // off, not merely the right one on.
        row->topPositions.at(0)->SetActive(true);  // left from an earlier fill
        row->PopulateTextItems(c.rank, "Eighteen chars!!!!", "12");
        for (size_t i = 0; i < row->topPositions.size(); ++i)
            EXPECT_EQ(Shown(row->topPositions[i]), static_cast<int>(i) == c.badge)
                << "rank '" << c.rank << "', badge " << i;
        EXPECT_EQ(row->rankText->text, c.rank);
        EXPECT_EQ(row->nameText->text, "Eighteen chars...");
        EXPECT_EQ(row->scoreText->text, "12");
    }
}

TEST_F(WebLeaderboardTest, TheOwnTournamentRowsClaimButton) {
    Open();
    Ref<LeaderBoardEntryTournament> own = TournamentManager::instance->userEntry;
    ASSERT_TRUE(own && own->claimButton);
    own->EnableClaimButton();
    EXPECT_TRUE(Shown(own->claimButton));
    own->PopulateTextItems("2", "Sam", "3");
    EXPECT_FALSE(Shown(own->claimButton)) << "a fill hides it";
    // Shown again because the fill has just hidden it; otherwise the check after Claim would pass
    // even if Claim did nothing.
    own->EnableClaimButton();
    own->Claim();
    EXPECT_FALSE(Shown(own->claimButton));

    // For a row without a claim button both calls must simply get through, so nothing is checked
    // after them.
    Ref<GameObject> obj = Instantiate(Prefabs::Load("LeaderBoardEntryTournament"));
    auto            row = obj->GetComponent<LeaderBoardEntryTournament>();
    EXPECT_FALSE(row->claimButton) << "list rows have none";
    row->EnableClaimButton();
    row->PopulateTextItems("1", "Ann", "9");
}

}  // namespace
