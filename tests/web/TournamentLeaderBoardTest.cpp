// The tournament popup's pages and the back key, joining, and the tournament leaderboard of the
// shipped menu: tabs, the scores and badge replies with their claim offers, the list, the medal
// claim paid once, the reward badges and the contact-details popup.

#include <filesystem>
#include <map>

#include "engine/input/Input.h"
#include "services/AdRewardPopup.h"
#include "tests/web/TournamentFixture.h"

namespace {

using namespace tournamenttest;

// --- Pages and the back key

enum Page { kLoading, kTournament, kError, kLogin, kInfo };

// Works on the popup's five pages and the screens above them: ShowOnly() sets a page by hand, an
// operation runs, and State() turns what is visible into one short text to compare. The Page
// values, the list from Pages() and the names inside State() share one order, so a page added to
// one of them must be added to the others at the same place.
class PagesTest : public TournamentTest {
  protected:
    std::vector<Ref<GameObject>> Pages() const {
        return {t->loadingPanel, t->tournamentPanel, t->errorPanel, t->loginPanel, t->infoPanel};
    }
    // The popup as "closed" or the name of its one open page, and whether the leaderboard,
    // its information popup and its reward popup are open.
    std::string State() const {
        static const char* names[] = {"loading", "tournament", "error", "login", "info"};
        // An empty text means the popup is shown and its pages still have to be named; "closed"
        // skips them, even if a page inside the hidden popup is active. Two open pages are joined,
        // as in "tournament+error", and screens above follow after a space, as in "closed board".
        std::string        s       = Shown(t->tournamentPopup) ? "" : "closed";
        if (s.empty()) {
            for (size_t i = 0; i < Pages().size(); ++i)
                if (Shown(Pages()[i])) s += (s.empty() ? "" : "+") + std::string(names[i]);
        }
        if (Shown(t->tournamentLeaderBoard)) s += " board";
        if (Shown(t->infoPopup)) s += " info-popup";
        if (Shown(t->rewardPopup)) s += " reward-popup";
        return s;
    }
    void ShowOnly(int page) const {
        // A page of -1 matches no index and so hides all five; the cast keeps that comparison
        // between signed numbers.
        for (size_t i = 0; i < Pages().size(); ++i)
            Pages()[i]->SetActive(static_cast<int>(i) == page);
    }
};

// The table holds the page each operation starts from, because closing and opening the board act
// differently depending on it.
TEST_F(PagesTest, EachOperationShowsItsPage) {
    struct Case {
        const char*              name;
        int                      from;
        std::function<void(TM&)> op;
        const char*              state;
    };
    // ConnectionError() takes the loading page away but leaves the tournament page under the
    // error. CloseTournamentPopup() is a step back from the information and login pages and closes
    // the popup from the others listed. Opening the board has the same effect on the popup: over
    // the information page it goes back to the tournament page and stays open, over the tournament
    // page it closes.
    const Case cases[] = {
        {"open", kError, [](TM& m) { m.OpenTournamentPopup(); }, "tournament"},
        {"loading", kTournament, [](TM& m) { m.EnableLoading(); }, "loading"},
        {"error", kLoading, [](TM& m) { m.ConnectionError(); }, "error"},
        {"error over the tournament page", kTournament, [](TM& m) { m.ConnectionError(); },
         "tournament+error"},
        {"success", kLoading, [](TM& m) { m.ConnectionSuccessful(); }, "tournament"},
        {"information", kTournament, [](TM& m) { m.OpenInfoPanel(); }, "info"},
        {"back from information", kInfo, [](TM& m) { m.BackFromInfoPanel(); }, "tournament"},
        {"close the information", kInfo, [](TM& m) { m.CloseTournamentPopup(); }, "tournament"},
        {"close the login", kLogin, [](TM& m) { m.CloseTournamentPopup(); }, "tournament"},
        {"close the tournament page", kTournament, [](TM& m) { m.CloseTournamentPopup(); },
         "closed"},
        {"close the error page", kError, [](TM& m) { m.CloseTournamentPopup(); }, "closed"},
        {"the board over the information page", kInfo, [](TM& m) { m.OpenTournamentLeaderBoard(); },
         "tournament board"},
        {"the board over the login page", kLogin, [](TM& m) { m.OpenTournamentLeaderBoard(); },
         "tournament board"},
        {"the board over the tournament page", kTournament,
         [](TM& m) { m.OpenTournamentLeaderBoard(); }, "closed board"},
    };
    Open();
    t->tID = "7";  // not the joined one, so opening stays on the popup
    for (const Case& c : cases) {
        // All cases share one menu, so the board is hidden and the popup shown by hand before
        // each; otherwise a case would start from what the last one left.
        t->tournamentLeaderBoard->SetActive(false);
        t->tournamentPopup->SetActive(true);
        ShowOnly(c.from);
        c.op(*t);
        EXPECT_EQ(State(), c.state) << c.name;
    }
}

// Each case sets every screen itself and sends a single back key, so the result shows which screen
// took it and what closed along with it.
TEST_F(PagesTest, TheBackKeyClosesTheTopmostScreen) {
    struct Case {
        const char* name;
        int         page;  // -1: popup closed
        bool        board, infoPopup, rewardPopup, rewardError;
        const char* after;
    };
    // The reward popup comes first: it closes, together with an information popup, and leaves the
    // board. With its error page up, the board closes too. The information popup alone also goes
    // together with the board. Over an open tournament popup only the board closes, and the page
    // below is left as it was.
    const Case cases[] = {
        {"tournament page", kTournament, false, false, false, false, "closed"},
        {"information page", kInfo, false, false, false, false, "tournament"},
        {"login page", kLogin, false, false, false, false, "tournament"},
        {"error page", kError, false, false, false, false, "closed"},
        {"loading page", kLoading, false, false, false, false, "closed"},
        {"leaderboard", -1, true, false, false, false, "closed"},
        {"leaderboard over the popup", kTournament, true, false, false, false, "tournament"},
        {"information popup", -1, true, true, false, false, "closed"},
        {"reward popup", -1, true, false, true, false, "closed board"},
        {"information and reward popups", -1, true, true, true, false, "closed board"},
        {"reward popup's error page", -1, true, false, true, true, "closed"},
        {"nothing open", -1, false, false, false, false, "closed"},
    };
    Open();
    for (const Case& c : cases) {
        t->tournamentPopup->SetActive(c.page >= 0);
        ShowOnly(c.page);
        t->tournamentLeaderBoard->SetActive(c.board);
        t->infoPopup->SetActive(c.infoPopup);
        t->rewardPopup->SetActive(c.rewardPopup);
        t->rewardPopupError->SetActive(c.rewardError);
        // Called directly, so only the client's own order is tested; the way from the key to this
        // call is covered by the next test.
        t->AndroidBack();
        EXPECT_EQ(State(), c.after) << c.name;
    }
}

// The main menu's back key reaches the client while one of its screens is open.
TEST_F(PagesTest, TheMenusBackKeyGoesToTheOpenTournamentScreen) {
    Open();
    t->tID = "7";
    t->OpenTournamentPopup();
    t->OpenInfoPanel();
    // Two presses in a row from the information page: the first goes back to the tournament page,
    // the second closes the popup.
    for (const char* after : {"tournament", "closed"}) {
        InputInjector::Press(KeyCode::Escape);  // down this frame, up (the back key) the next
        Engine::Step();
        Engine::Step();
        EXPECT_EQ(State(), after);
    }
}

// --- Joining

TEST_F(TournamentTest, ParticipatingNeedsAnIdentityOfTwoCharacters) {
    struct Case {
        const char* name;
        const char* id;  // stored user id; nullptr: none
        const char* leaderboardName;
        bool        joins;
        const char* leaderboardAfter;
    };
    // The id must have at least two characters: "a" is refused like a missing one. When the
    // leaderboard name is missing or empty it is built as id, star and user name, "Sam7f3a*Sam";
    // one that is already there, such as "id*Other", is left alone.
    const Case cases[] = {
        {"no identity", nullptr, nullptr, false, nullptr},
        {"one character", "a", nullptr, false, nullptr},
        {"an identity", "Sam7f3a", nullptr, true, "Sam7f3a*Sam"},
        {"an identity beside a leaderboard name", "Sam7f3a", "id*Other", true, "id*Other"},
        {"an identity beside an empty leaderboard name", "Sam7f3a", "", true, "Sam7f3a*Sam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Stored only when the case has one, since a missing key and a short id are separate
        // cases.
        if (c.id) PlayerPrefs::SetString(TM::userID, c.id);
        PlayerPrefs::SetString(TM::userName, "Sam");
        if (c.leaderboardName) PlayerPrefs::SetString("userNameGooglePlay", c.leaderboardName);
        Open();
        ListArrives(ListReply({Tournament()}));
        t->OpenTournamentPopup();
        LogCapture log;
        t->Participate();
        // The count is compared with a bool, so it must be exactly one line when joining and none
        // otherwise. The log line stands for the request, which gives no other sign here.
        EXPECT_EQ(log.Count("TournamentManager: registering for tournament '7'"), c.joins);
        // A refused attempt must leave no joined tournament behind, or later replies would treat
        // the player as a participant.
        EXPECT_EQ(PlayerPrefs::GetString(TM::tournamentID), c.joins ? "7" : "");
        EXPECT_EQ(Shown(t->loginPanel), !c.joins);
        EXPECT_EQ(Shown(t->tournamentPanel), c.joins);
        for (const auto& b : t->androidLoginButts) EXPECT_EQ(Shown(b), !c.joins);
        // These stay hidden in both outcomes; only the other set of buttons follows the login
        // page.
        for (const auto& b : t->iphoneLoginButts) EXPECT_FALSE(Shown(b));
        // The default tells a key that was never written from one that holds an empty text.
        EXPECT_EQ(PlayerPrefs::GetString("userNameGooglePlay", "<none>"),
                  c.leaderboardAfter ? c.leaderboardAfter : "<none>");
        if (c.joins) {
            EXPECT_FALSE(PlayerPrefs::IsDirty()) << "saved before the request";
        }
    }
}

// Follows the join through its events, raised by hand in the order a session could bring them:
// registered, a failed push, a good push, then later pushes. The pending flag firstTime decides
// whether a push reply moves the screens at all.
TEST_F(TournamentTest, TheRegistrationAndTheFirstPushLeadToTheLeaderboard) {
    Open();
    ListArrives(ListReply({Tournament()}));
    t->OpenTournamentPopup();
    // A registration is not yet the end of joining: the flag is set and the loading page stays
    // until the first push of scores is answered.
    TournamentServices::registerUserComplete.Raise("{}");
    EXPECT_TRUE(t->firstTime);
    EXPECT_TRUE(Shown(t->loadingPanel));
    EXPECT_FALSE(Shown(t->tournamentPanel));
    TournamentServices::pushScoresFailed.Raise("timed out");
    EXPECT_TRUE(Shown(t->errorPanel));
    EXPECT_TRUE(t->firstTime) << "a failed push leaves it pending";
    // The flag survived the failure, so this later success still completes the join and opens the
    // board, which then waits for its scores.
    TournamentServices::pushScoresComplete.Raise("{}");
    EXPECT_FALSE(t->firstTime);
    EXPECT_TRUE(Shown(t->tournamentLeaderBoard));
    EXPECT_TRUE(Shown(t->loadingScreen));
    // Closed first, so that a push reply which wrongly opened the board again would be seen.
    t->CloseTournamentLeaderBoard();
    TournamentServices::pushScoresComplete.Raise("{}");
    TournamentServices::pushScoresFailed.Raise("later pushes change nothing");
    EXPECT_FALSE(Shown(t->tournamentLeaderBoard));
}

TEST_F(TournamentTest, AFailedRegistrationShowsTheErrorPage) {
    Open();
    t->OpenTournamentPopup();
    TournamentServices::registerUserFailed.Raise("HTTP 500");
    EXPECT_TRUE(Shown(t->errorPanel));
    EXPECT_FALSE(Shown(t->loadingPanel));
    // Had the flag been set, the next ordinary push of scores would open the leaderboard for a
    // player who is not registered.
    EXPECT_FALSE(t->firstTime);
}

TEST_F(TournamentTest, DisabledTheClientHearsNoReply) {
    Open();
    // The events are static and live on while the object is disabled, so the client has to
    // unsubscribe by itself.
    t->gameObject()->SetActive(false);
    ListArrives(ListReply({Tournament()}));
    EXPECT_EQ(t->tID, "");
    t->gameObject()->SetActive(true);
    ListArrives(ListReply({Tournament()}));
    EXPECT_EQ(t->tID, "7") << "enabled again, it listens again, once";
    // Each reply heard appends its three values to the list. Three entries therefore prove a
    // single subscription; a handler added twice would leave six.
    EXPECT_EQ(t->rewardValueList.size(), 3u);
}

// --- Tabs and the list

TEST_F(TournamentTest, TabsAskAgainOnlyForANewTab) {
    Open();
    t->OpenTournamentLeaderBoard();
    // Opening the board puts up the loading overlay, and a tab change during that time would mix
    // the columns of two queries, so it is dropped.
    t->SwitchList(1);
    EXPECT_EQ(t->flag, "ttlKills") << "ignored while loading";
    t->loadingScreen->SetActive(false);
    struct Step {
        int         tab;
        const char* flag;
        bool        fetches;
        int         highlight;
    };
    // The steps build on each other, each starting from the tab the last one left. Tab 0 is
    // already chosen at the start and asks nothing, and 7 is no tab and leaves both flag and
    // highlight unchanged.
    const Step steps[] = {{0, "ttlKills", false, 0},      {1, "ttlTimePlayed", true, 1},
                          {1, "ttlTimePlayed", false, 1}, {2, "points", true, 2},
                          {7, "points", false, 2},        {0, "ttlKills", true, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tab);
        // No reply arrives in this test, so the overlay is taken down by hand; otherwise the tap
        // would be ignored as above.
        t->loadingScreen->SetActive(false);
        // A marker entry: it must be gone when a new query starts and still be there when the tap
        // changes nothing.
        t->allScores = {{"kept", 1, "1"}};
        t->SwitchList(s.tab);
        EXPECT_EQ(t->flag, s.flag);
        EXPECT_EQ(Shown(t->loadingScreen), s.fetches);
        EXPECT_EQ(t->allScores.empty(), s.fetches);
        for (size_t i = 0; i < t->tabButtonHighlight.size(); ++i)
            EXPECT_EQ(Shown(t->tabButtonHighlight[i]), static_cast<int>(i) == s.highlight) << i;
    }
}

// The reply's last row is the player's own and goes to the separate row at the bottom, never into
// the list. The flag chooses which column of the reply is read and how its value is written.
TEST_F(TournamentTest, TheScoresReplyFillsTheListAndTheOwnRow) {
    struct Case {
        const char*              name;
        const char*              flag;
        const char*              column;
        std::vector<ScoreRow>    rows;
        std::vector<std::string> shown;  // "rank name value" of the list rows
        const char*              own;    // likewise of the own row
    };
    // Kills lose a zero fraction, 12.0 showing as 12. Time is given in seconds: 3725 is 1 hour, 2
    // minutes and 5 seconds. Points are cut at the dot, 1234.56 to 1234, and a text without a dot
    // stays, as "n/a" does. A single row leaves the list empty, and a long name keeps its first 14
    // characters before the dots.
    const Case cases[] = {
        {"kills",
         "ttlKills",
         "total_kills",
         {{"Ann", 1, 30}, {"Bob", 2, 12.0}, {"Sam", 2, 12}},
         {"1 Ann 30", "2 Bob 12"},
         "2 Sam 12"},
        {"time played",
         "ttlTimePlayed",
         "total_time_played",
         {{"Ann", 1, 3725}, {"Bob", 2, 36000}, {"Sam", 3, 59}},
         {"1 Ann 01:02:05", "2 Bob 10:00:00"},
         "3 Sam 00:00:59"},
        {"points",
         "points",
         "points",
         {{"Ann", 1, 1234.56}, {"Bob", 2, "88.5"}, {"Sam", 3, "n/a"}},
         {"1 Ann 1234", "2 Bob 88"},
         "3 Sam n/a"},
        {"one row", "ttlKills", "total_kills", {{"Sam", 4, 3}}, {}, "4 Sam 3"},
        {"a long name",
         "ttlKills",
         "total_kills",
         {{"Bartholomew Fitzgerald", 1, 9}, {"Sam", 5, 1}},
         {"1 Bartholomew Fi... 9"},
         "5 Sam 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Open();
        t->OpenTournamentLeaderBoard();
        // Set directly, because SwitchList() would ignore the change while the loading overlay is
        // up.
        t->flag = c.flag;
        TournamentServices::getScoresComplete.Raise(ScoresReply(c.rows, c.column));
        EXPECT_TRUE(Shown(t->loadingScreen)) << "filled a tenth of a second later";
        RunFor(0.2f);
        EXPECT_FALSE(Shown(t->loadingScreen));
        EXPECT_TRUE(Shown(t->scrollview->gameObject()));
        std::vector<std::string> shown;
        // Rows() leaves out the player's own row, which sits among the same components and is
        // compared separately below.
        for (const auto& row : Rows())
            shown.push_back(row->rankText->text + " " + row->nameText->text + " " +
                            row->scoreText->text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(t->userEntry->rankText->text + " " + t->userEntry->nameText->text + " " +
                      t->userEntry->scoreText->text,
                  c.own);
        EXPECT_FALSE(Shown(t->userEntry->claimButton)) << "the tournament runs";
    }
}

TEST_F(TournamentTest, TwoPopulationsLeaveTheRowsOfTheSecond) {
    Open();
    // Taken before the first population, as the base that every later height is measured from.
    const Vector2 top = t->contentRect->anchorMax;
    // The larger list comes first, so rows left over from it would show up in the second count.
    for (size_t n : {3u, 2u}) {
        t->allScores.clear();
        for (size_t i = 0; i < n; ++i)
            t->allScores.push_back({"P" + std::to_string(i), static_cast<int>(i + 1), "1"});
        t->PopulateScrollView();
        // A frame passes before counting, so that removed rows are really gone.
        Engine::Step();
        EXPECT_EQ(Rows().size(), n);
        // The height is set from the original top and not added to the last one: the second round
        // expects two rows' height, not five.
        EXPECT_FLOAT_EQ(t->contentRect->anchorMax.y, top.y + static_cast<float>(n) * t->itemHeight);
    }
}

TEST_F(TournamentTest, AScoresReplyThatDoesNotReadStopsOrClosesTheBoard) {
    struct Case {
        const char* name;
        std::string reply;
        bool        closes;
        size_t      entries;  // of allScores after
        const char* own;      // the own row's rank text after, "" untouched
    };
    // Valid JSON without "stats" closes the board; the other failures leave it open. Reading stops
    // at the first bad rank: with "second" in Bob's row only Ann is kept. An own rank of 2.5 is no
    // whole number, so Ann stays in the list but the own row is not filled.
    const Case cases[] = {
        {"no stats", json{{"rows", json::array()}}.dump(), true, 0, ""},
        {"a list, no object", "[1, 2]", true, 0, ""},
        {"no JSON", "Service Unavailable", false, 0, ""},
        {"stats that are no list", json{{"stats", "none"}}.dump(), false, 0, ""},
        {"a rank that is no number",
         ScoresReply({{"Ann", 1, 3}, {"Bob", "second", 2}, {"Sam", 3, 1}}, "total_kills"), false, 1,
         ""},
        {"an own rank that is no number",
         ScoresReply({{"Ann", 1, 3}, {"Sam", 2.5, 1}}, "total_kills"), false, 1, ""},
        {"an empty list", ScoresReply({}, "total_kills"), false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Open();
        t->OpenTournamentLeaderBoard();
        TournamentServices::getScoresComplete.Raise(c.reply);
        // Longer than the tenth of a second a good reply needs, so a fill that should not happen
        // would have happened by now.
        RunFor(0.2f);
        EXPECT_EQ(Shown(t->tournamentLeaderBoard), !c.closes);
        EXPECT_EQ(t->allScores.size(), c.entries);
        EXPECT_EQ(t->userEntry->rankText->text, c.own);
    }
}

TEST_F(TournamentTest, AFailedQueryShowsTheErrorOverlay) {
    Open();
    // The badge query has its own failure event but ends in the same overlay as the query of the
    // board.
    for (TournamentServices::ReplyEvent* failed :
         {&TournamentServices::getScoresFailed, &TournamentServices::getScoresDummyFailed}) {
        t->OpenTournamentLeaderBoard();
        failed->Raise("timed out");
        EXPECT_FALSE(Shown(t->loadingScreen));
        EXPECT_TRUE(Shown(t->errorScreen));
    }
}

// --- Claim offers and the claim

struct Offer {
    const char* name;
    const char* reward;
    bool        ended;
    // Sent as the rank of the reply's last row, which is the one the offer is decided from.
    int         ownRank;
    bool        claimed;  // the tab's mark set before
    bool        offered;
    int         value;  // rewardValue after
};

// Brings a fresh menu to the point where a claim can be made, so the tests differ only in their
// Offer. The medals are read from the game's statistics, where a claim pays them in.
class ClaimTest : public TournamentTest {
  protected:
    // The order matters: the list reply sets the reward and whether the tournament runs, the mark
    // of an earlier claim is stored next, and only then the scores reply arrives, since that is
    // where the offer is decided. The short run afterwards lets the rows be filled.
    void Board(const Offer& o) {
        Restart();
        Open();
        if (o.ended) {
            JoinEnded(o.reward);
        } else {
            // The same joined tournament 7 with the same reward, so that only its running status
            // can be the reason for no offer.
            json running      = Tournament();
            running["reward"] = o.reward;
            PlayerPrefs::SetString(TM::tournamentID, "7");
            ListArrives(ListReply({running}));
        }
        // The mark's key ends in the tournament id and the tab's flag, so each tab of each
        // tournament has its own.
        if (o.claimed) PlayerPrefs::SetInt("rewardClaimedForTournament:7ttlKills", 1);
        t->OpenTournamentLeaderBoard();
        TournamentServices::getScoresComplete.Raise(
            ScoresReply({{"Ann", 1, 30}, {"Sam", o.ownRank, 12}}, "total_kills"));
        RunFor(0.2f);
    }
    int Medals() const { return GameStatisticsManager::instance->totalMedals; }
};

TEST_F(ClaimTest, AnEndedTournamentOffersTheRanksReward) {
    // The criteria "20,3" reward the first three ranks, so 4 and 0 get nothing. Rank 2 takes the
    // second part of "100,50,25", which is 50. When the list is shorter than the rank its last
    // value counts, so rank 3 of "100,50" also gets 50, and a single reward of 75 goes to any
    // rewarded rank. Without an offer the value is 0.
    const Offer cases[] = {
        {"rank 1", "100,50,25", true, 1, false, true, 100},
        {"rank 2", "100,50,25", true, 2, false, true, 50},
        {"rank 3", "100,50,25", true, 3, false, true, 25},
        {"rank 4", "100,50,25", true, 4, false, false, 0},
        {"rank 0", "100,50,25", true, 0, false, false, 0},
        {"rank 3 of a list of two", "100,50", true, 3, false, true, 50},
        {"a single reward", "75", true, 2, false, true, 75},
        {"a running tournament", "100,50,25", false, 1, false, false, 0},
        {"claimed before", "100,50,25", true, 1, true, false, 0},
    };
    for (const Offer& o : cases) {
        SCOPED_TRACE(o.name);
        Board(o);
        EXPECT_EQ(Shown(t->userEntry->claimButton), o.offered);
        EXPECT_EQ(t->rewardValue, o.value);
    }
}

TEST_F(ClaimTest, AClaimPaysOnceWhateverComesAfter) {
    const Offer rank2{"rank 2", "100,50,25", true, 2, false, true, 50};
    Board(rank2);
    const int before = Medals();
    // Raised by hand, as no badge reply came, so that the counter going from 1 to 0 shows the
    // claim taking the badge down.
    t->EnableNotificationKills();
    // Counted right before the claim, so that saves made while opening the board are not included.
    const int commits = PlayerPrefs::CommitCount();
    t->userEntry->Claim();
    EXPECT_EQ(Medals(), before + 50);
    EXPECT_EQ(PlayerPrefs::GetInt("StatstotalMedals"), before + 50);
    EXPECT_EQ(PlayerPrefs::GetInt("rewardClaimedForTournament:7ttlKills"), 1);
    // With two saves, a stop between them could leave medals without the mark, paid again later,
    // or the mark without the medals.
    EXPECT_EQ(PlayerPrefs::CommitCount(), commits + 1) << "medals and mark in one save";
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_FALSE(Shown(t->userEntry->claimButton));
    EXPECT_TRUE(Shown(gui->adRewardPopup)) << "the reward popup tells of the medals";
    EXPECT_EQ(t->notificationCounter, 0);

    t->Claim();  // a second tap
    TournamentServices::getScoresComplete.Raise(
        ScoresReply({{"Ann", 1, 30}, {"Sam", 2, 12}}, "total_kills"));  // the reply again
    RunFor(0.2f);
    // The scores are the same as before the claim; the stored mark alone keeps the button hidden.
    EXPECT_FALSE(Shown(t->userEntry->claimButton)) << "no second offer";
    // Called past the hidden button, so the claim itself has to look at the mark and not rely on
    // the button being gone.
    t->Claim();
    EXPECT_EQ(Medals(), before + 50);

    // No mark exists for this tab, and the value of 50 is still set, so the same call pays once
    // more.
    t->flag = "ttlTimePlayed";  // one claim per tab
    t->Claim();
    EXPECT_EQ(Medals(), before + 100);
}

// The store as a restart finds it right after the claim: both the medals and the mark.
TEST_F(ClaimTest, ARestartAfterTheClaimFindsMedalsAndMarkTogether) {
    namespace fs       = std::filesystem;
    const fs::path dir = files_.root() / "store";
    fs::create_directories(dir);
    // Switches from the store in memory to a real file before the menu opens, so that all the menu
    // reads and writes goes through the file.
    ASSERT_TRUE(PlayerPrefs::OpenFile(dir / "prefs.db"));
    Open();
    JoinEnded();
    t->OpenTournamentLeaderBoard();
    TournamentServices::getScoresComplete.Raise(
        ScoresReply({{"Ann", 1, 30}, {"Sam", 2, 12}}, "total_kills"));
    RunFor(0.2f);
    const int before = Medals();
    t->Claim();
    // What a crash now leaves: the store's files as they are, opened by the next run.
    const fs::path copy = files_.root() / "after-crash";
    fs::create_directories(copy);
    // SQLite may keep committed changes in the "-wal" file beside the database, so copying the
    // database alone could lose the claim. That file need not exist, hence the check.
    for (const char* f : {"prefs.db", "prefs.db-wal"})
        if (fs::exists(dir / f)) fs::copy_file(dir / f, copy / f);
    // Reset only after copying: whatever a proper shutdown might still write must not be part of
    // the crashed state.
    Engine::Reset();
    ASSERT_TRUE(PlayerPrefs::OpenFile(copy / "prefs.db"));
    EXPECT_EQ(PlayerPrefs::GetInt("StatstotalMedals"), before + 50);
    EXPECT_EQ(PlayerPrefs::GetInt("rewardClaimedForTournament:7ttlKills"), 1);
    Open();
    JoinEnded();
    // Set by hand, so that the refusal comes from the stored mark and not from a reward value of
    // 0.
    t->rewardValue = 50;
    t->Claim();
    EXPECT_EQ(Medals(), before + 50) << "the next run does not pay again";
    // Leaves the file, which lies in this test's own directory, so that later tests do not go on
    // using it.
    PlayerPrefs::UseMemory();
}

TEST_F(ClaimTest, WithoutTheRewardPopupNothingIsPaid) {
    Board({"rank 1", "100,50,25", true, 1, false, true, 100});
    const int before = Medals();
    // Hidden and destroyed, with one frame for the removal to take effect, so the claim finds no
    // popup to announce the medals.
    AdRewardPopup::instance->gameObject()->SetActive(false);
    Destroy(AdRewardPopup::instance->gameObject());
    Engine::Step();
    t->Claim();
    EXPECT_EQ(Medals(), before);
    // The mark must stay unset as well: with it stored, the unpaid reward could not be claimed
    // later.
    EXPECT_FALSE(PlayerPrefs::HasKey("rewardClaimedForTournament:7ttlKills"));
}

// --- Reward badges

TEST_F(TournamentTest, TheBadgeRepliesAskForKillsThenTime) {
    struct Case {
        const char*       name;
        bool              running;
        int               rank;
        const char*       claimedTab;             // nullptr: none
        std::vector<bool> killsBadge, timeBadge;  // after each of the two replies
        int               counter;
        const char*       flagAfter;
    };
    // A rewarded rank raises the kills badge on the first reply and moves the query on to time,
    // whose badge follows on the second. A mark for kills keeps that badge down, but the query
    // still moves on, so the counter ends at 1. With rank 4 or a running tournament the flag stays
    // on kills and the second reply raises nothing either.
    const Case cases[] = {
        {"rank 1", false, 1, nullptr, {true, true}, {false, true}, 2, "ttlTimePlayed"},
        {"rank 3 of 3", false, 3, nullptr, {true, true}, {false, true}, 2, "ttlTimePlayed"},
        {"rank 4 of 3", false, 4, nullptr, {false, false}, {false, false}, 0, "ttlKills"},
        {"kills claimed", false, 1, "ttlKills", {false, false}, {false, true}, 1, "ttlTimePlayed"},
        {"time claimed",
         false,
         1,
         "ttlTimePlayed",
         {true, true},
         {false, false},
         1,
         "ttlTimePlayed"},
        {"running", true, 1, nullptr, {false, false}, {false, false}, 0, "ttlKills"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Open();
        JoinEnded();
        // JoinEnded() leaves the tournament ended, so the running case is set here after joining.
        t->tActive = c.running;
        if (c.claimedTab)
            PlayerPrefs::SetInt(std::string("rewardClaimedForTournament:7") + c.claimedTab, 1);
        for (int reply = 0; reply < 2; ++reply) {
            LogCapture log;
            // The first reply carries the kills column and the second the time column, matching
            // what the client asks for after a rewarded first rank.
            TournamentServices::getScoresDummyComplete.Raise(
                ScoresReply({{"Ann", 1, 30}, {"Sam", c.rank, 3}},
                            reply == 0 ? "total_kills" : "total_time_played"));
            EXPECT_EQ(ParentShown(t->rewardNotificationKills), c.killsBadge[reply]) << reply;
            EXPECT_EQ(ParentShown(t->rewardNotificationTime), c.timeBadge[reply]) << reply;
            EXPECT_TRUE(log.Contains("RankRCVD: " + std::to_string(c.rank)));
            // The 3 comes from the criteria "20,3" that JoinEnded() had stored through a list
            // reply.
            EXPECT_TRUE(log.Contains("RankMAX: 3"));
        }
        EXPECT_EQ(t->notificationCounter, c.counter);
        // The badge of the whole tournament follows the count of the tabs' badges and is hidden
        // when there are none.
        EXPECT_EQ(ParentShown(t->rewardNotificationTournament), c.counter > 0);
        EXPECT_EQ(t->flagDummy, c.flagAfter);
    }
}

// The tournament's badge carries the number of tabs with a reward, 2, then 1, then 0. Its text is
// still written at zero; only its holder is hidden.
TEST_F(TournamentTest, ClaimingLowersTheTournamentBadgeAndHidesItAtZero) {
    Open();
    t->EnableNotificationKills();
    t->EnableNotificationTime();
    EXPECT_EQ(TextOf(t->rewardNotificationTournament), "2");
    EXPECT_EQ(TextOf(t->rewardNotificationKills), "1");
    t->DisableNotificationKills();
    EXPECT_EQ(TextOf(t->rewardNotificationTournament), "1");
    EXPECT_TRUE(ParentShown(t->rewardNotificationTournament));
    EXPECT_FALSE(ParentShown(t->rewardNotificationKills));
    t->DisableNotificationTime();
    EXPECT_EQ(TextOf(t->rewardNotificationTournament), "0");
    EXPECT_FALSE(ParentShown(t->rewardNotificationTournament));
}

// --- The contact-details popup

TEST_F(TournamentTest, ContactDetailsNeedAValidAddressOrANumber) {
    struct Case {
        const char* email;
        const char* mobile;
        bool        validEmail;
    };
    const Case cases[] = {
        {"sam@mail.com", "", true},   {"sam@mail.co.uk", "", true},
        {"sam@a.b", "", true},        {"sam@mailcom", "", false},
        {"@mail.com", "", false},     {"sam@.com", "", false},
        {"sam@m.", "", false},        {"sam@ab", "", false},
        {"sam", "", false},           {"", "", false},
        {"sam@mail.com@x", "", true}, {"sam@mailcom", "0300", false},
        {"", "0300 1234567", false},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.email) + " / " + c.mobile);
        // A valid address is stored as a side effect of the check, so the one from the case before
        // has to go first.
        PlayerPrefs::DeleteKey(TM::userEmail);
        t->emailField->SetText(c.email);
        t->mobileNumberField->SetText(c.mobile);
        // The first character of the number is zero only for an empty text, so this reads as "or a
        // number was given".
        EXPECT_EQ(t->ValidValuesProvided(), c.validEmail || *c.mobile);
        EXPECT_EQ(PlayerPrefs::GetString(TM::userEmail, "<none>"),
                  c.validEmail ? c.email : "<none>");
    }
}

TEST_F(TournamentTest, TheContactPopupSubmitsOrTellsWhatIsMissing) {
    Open();
    t->OpenTournamentLeaderBoard();
    t->OpenRewardPopup();
    // The address has no dot after the "@" and no number is given, so the first submit has nothing
    // it can send.
    t->emailField->SetText("sam@mailcom");
    t->SubmitPhone();
    EXPECT_TRUE(Shown(t->errorString->gameObject()));
    EXPECT_TRUE(Shown(t->rewardPopupMain));
    // The invalid address stays in its field; the number alone now makes the submit go through.
    t->mobileNumberField->SetText("0300");
    t->SubmitPhone();
    EXPECT_FALSE(Shown(t->errorString->gameObject()));
    EXPECT_TRUE(Shown(t->rewardPopupLoading));
    EXPECT_FALSE(PlayerPrefs::HasKey(TM::userEmail)) << "an invalid address is not stored";

    TournamentServices::updateUserFailed.Raise("HTTP 502");
    EXPECT_TRUE(Shown(t->rewardPopupError));
    t->CloseRewardPopup();
    EXPECT_FALSE(Shown(t->rewardPopup));
    EXPECT_FALSE(Shown(t->tournamentLeaderBoard)) << "closing the error page closes the board";

    // No list reply arrives in this test, so the id that the mark below is stored under is set by
    // hand.
    t->tID = "7";
    t->OpenTournamentLeaderBoard();
    t->OpenRewardPopup();
    TournamentServices::updateUserComplete.Raise("{}");
    // This mark has no tab at its end, so it is a different key from the ones that claims of
    // medals write.
    EXPECT_EQ(PlayerPrefs::GetInt("rewardClaimedForTournament:7"), 1);
    EXPECT_FALSE(Shown(t->rewardPopup));
    // After success only the popup closes, unlike closing its error page, which takes the board
    // along.
    EXPECT_TRUE(Shown(t->tournamentLeaderBoard));
}

// --- Helpers of the list

TEST_F(TournamentTest, DummyRowsSortByRank) {
    Open();
    t->LoadDummyData();
    LogCapture log;
    t->SortArrayList();
    std::vector<int> ranks;
    for (const auto& e : t->allScores) {
        ranks.push_back(e.rank);
        EXPECT_EQ(e.name, "dorrin vale");
        EXPECT_EQ(e.points, "121");
    }
    // The five rows all carry the same name and points, so the rank is the only thing their order
    // can show.
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_GE(log.Count("Length is Now: 5"), 1);
    // Two entries share rank 2, and only the first place is checked: nothing is promised here
    // about the order of equal ranks.
    t->allScores = {{"a", 2, ""}, {"b", 2, ""}, {"c", 1, ""}};
    t->SortArrayList();
    EXPECT_EQ(t->allScores[0].name, "c");
}

TEST(TournamentFormats, SecondsShowAsHoursMinutesAndSeconds) {
    // The hours take two digits and grow when needed: 360000 / 3600 = 100. One second below ten
    // hours, 35999, still needs its leading zero.
    const std::map<int, std::string> cases = {
        {0, "00:00:00"},     {59, "00:00:59"},    {3725, "01:02:05"},
        {35999, "09:59:59"}, {36000, "10:00:00"}, {360000, "100:00:00"},
    };
    for (const auto& [seconds, shown] : cases)
        EXPECT_EQ(TM::SecondsToTimeFormat(seconds), shown) << seconds;
    // The text is cut at its dot without rounding, so ".5" leaves nothing, while a text without a
    // dot comes back whole, number or not.
    const std::map<std::string, std::string> points = {
        {"1234.56", "1234"}, {"88", "88"}, {".5", ""}, {"n/a", "n/a"}, {"", ""}};
    for (const auto& [text, shown] : points) EXPECT_EQ(TM::GetRightPoints(text), shown) << text;
}

}  // namespace
