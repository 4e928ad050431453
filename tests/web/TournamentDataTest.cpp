// The tournament-list reply on the shipped menu: the tournament button, the popup's texts, what is
// stored per tournament, the criteria, the reward values, the dates and the two countdowns; and
// where a reply that does not read stops.

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "menus/LevelManager.h"
#include "tests/web/TournamentFixture.h"

namespace {

using namespace tournamenttest;

// Each case starts a fresh menu, stores a joined tournament if it names one, delivers a single
// reply and compares everything the reply may show or hide.
TEST_F(TournamentTest, TheListReplyShowsTheButtonAndTheTournamentsTexts) {
    struct Case {
        const char*           name;
        std::function<json()> reply;
        const char*           joined;  // stored "TournamentID" before; nullptr: none
        bool                  button, play, active, nextPanel, nextTimer, crossPromotion;
        const char*           title;      // of the popup, "" when untouched
        const char*           rules;      // likewise
        const char*           heading;    // of the leaderboard
        bool                  endTimers;  // the end countdown's holder shown
    };
    // The reply is taken by value, so the key is added at the root of a copy, beside
    // "tournamentList".
    const auto withRoot = [](json reply, const char* key, json value) {
        reply[key] = std::move(value);
        return reply;
    };
    // The fixture's rules are "Play_Win"; the expected "Play\nWin" shows that an underscore
    // becomes a line break on the way to the texts.
    const Case cases[] = {
        {"a running tournament", [] { return ListReply({Tournament()}); }, nullptr, true, true,
         true, false, false, false, "Spring Cup", "Play\nWin", "Tournament Rankings", true},
        {"a listed tournament that does not run", [] { return ListReply({Tournament(7, false)}); },
         nullptr, false, false, false, false, false, false, "Spring Cup", "Play\nWin",
         "Tournament Rankings", true},
        {"only the first of two is read",
         [] {
             // Id and name both differ from the first entry, so a title still reading "Spring Cup"
             // proves that this one was not used.
             json second    = Tournament(8);
             second["name"] = "Other";
             return ListReply({Tournament(), second});
         },
         nullptr, true, true, true, false, false, false, "Spring Cup", "Play\nWin",
         "Tournament Rankings", true},
        {"an empty list, nothing joined", [] { return ListReply({}); }, nullptr, false, false,
         false, false, false, false, "", "", "", true},
        {"an empty list after the joined tournament", [] { return ListReply({}); }, "5", true,
         false, false, false, false, false, "Old Cup", "Old rules", "Congratulations Winners",
         false},
        {"an upcoming tournament with the server's time",
         [&] {
             return withRoot(ListReply({}), "upcomingTournament",
                             {{"tournament", {{"startDate", "2024-05-03 00:00:00"}}},
                              {"currentDate", "2024-05-01 00:00:00"}});
         },
         nullptr, false, false, false, false, true, false, "", "", "", true},
        {"an upcoming tournament after the joined one",
         [&] {
             // No "currentDate" here, yet the holder of the next countdown is still shown. What
             // differs from the case before is the joined tournament, and with it the
             // next-tournament panel appears.
             return withRoot(ListReply({}), "upcomingTournament",
                             {{"tournament", {{"startDate", "2024-05-03 00:00:00"}}}});
         },
         "5", true, false, false, true, true, false, "Old Cup", "Old rules",
         "Congratulations Winners", false},
        {"cross promotion", [&] { return withRoot(ListReply({}), "crossPromotionEnabled", 1); },
         nullptr, false, false, false, false, false, true, "", "", "", true},
        {"cross promotion off", [&] { return withRoot(ListReply({}), "crossPromotionEnabled", 0); },
         nullptr, false, false, false, false, false, false, "", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The stored values go in between Restart() and Open(), so that they are in place when the
        // menu's client starts.
        if (c.joined) {
            PlayerPrefs::SetString(TM::tournamentID, c.joined);
            // The key is a prefix followed by the tournament's id, so the texts of several
            // tournaments can be stored side by side.
            PlayerPrefs::SetString(std::string(TM::titleTextString) + c.joined, "Old Cup");
            PlayerPrefs::SetString(std::string(TM::rulesTextString) + c.joined, "Old rules");
            PlayerPrefs::SetString(std::string(TM::rewardTextString) + c.joined, "300");
        }
        Open();
        // Checked before the reply, since a button already visible would make the cases that
        // expect it meaningless.
        ASSERT_FALSE(Shown(t->tournamentButtonMain)) << "hidden until a reply shows it";
        ListArrives(c.reply());
        EXPECT_EQ(Shown(t->tournamentButtonMain), c.button);
        EXPECT_EQ(Shown(t->playButton), c.play);
        EXPECT_EQ(t->tActive, c.active);
        EXPECT_EQ(Shown(t->nextTornamentPanel), c.nextPanel);
        EXPECT_EQ(ParentShown(t->timerText2), c.nextTimer);
        EXPECT_EQ(gui->showCR, c.crossPromotion);
        EXPECT_EQ(ParentShown(t->timerTexts.at(0)), c.endTimers);
        for (const auto& title : t->titleTexts) EXPECT_EQ(TextOf(title), c.title);
        for (const auto& rules : t->infoTexts) EXPECT_EQ(TextOf(rules), c.rules);
        // An empty heading means "not checked" here, unlike the title and the rules, where an
        // empty text is itself the expected result.
        if (*c.heading) {
            EXPECT_EQ(TextOf(t->headingText), c.heading);
        }
        // With an empty list the client falls back on the joined tournament: its id becomes the
        // current one, and its stored title, rules and reward take the place of the missing reply.
        if (c.joined) {
            EXPECT_EQ(t->tID, c.joined);
            EXPECT_EQ(t->rewardValue, 300) << "from the stored reward";
            EXPECT_EQ(t->flagDummy, "ttlKills") << "the badge query starts with kills";
        }
    }
}

// The tournament is listed with status false, so this also shows that storing does not depend on
// the tournament running.
TEST_F(TournamentTest, AListedTournamentIsStoredUnderItsId) {
    Open();
    json tournament       = Tournament(42, false);
    tournament["reward"]  = 500;  // a number is read as its text
    // Three numbers: the third replaces the first as the count of people shown, so 50 is stored
    // and not 20, while 3 people are rewarded.
    tournament["citeria"] = "20,3,50";
    ListArrives(ListReply({tournament}));
    EXPECT_EQ(t->tID, "42");
    EXPECT_EQ(t->tName, "Spring Cup");
    EXPECT_EQ(t->tDetail, "Two weeks of endless missions");
    EXPECT_EQ(t->tCriteria, "20,3,50");
    EXPECT_EQ(t->tReward, "500");
    // The keys are spelled out in full rather than built from the client's constants, so a changed
    // prefix, which would orphan values already stored by players, fails here.
    EXPECT_EQ(PlayerPrefs::GetString("titleText_tournament42"), "Spring Cup");
    EXPECT_EQ(PlayerPrefs::GetString("rulesText_tournament42"), "Play\nWin");
    EXPECT_EQ(PlayerPrefs::GetString("rewardText_tournament42"), "500");
    EXPECT_EQ(PlayerPrefs::GetInt("numberOfPeopleToShowInLeaderboard_tournament42"), 50);
    EXPECT_EQ(PlayerPrefs::GetInt("numberOfPeopleToReward_tournament42"), 3);
    EXPECT_FALSE(PlayerPrefs::IsDirty()) << "saved";
    for (const auto& reward : t->rewardTexts) EXPECT_EQ(TextOf(reward), "500");
    EXPECT_EQ(t->rewardValue, 500);
}

// Tournament 7 runs in both rounds and only the joined id changes. The artwork must follow the
// match of the two ids, not merely the fact that some tournament is running.
TEST_F(TournamentTest, TheJoinedTournamentRunningSwitchesTheEndlessChapterArtwork) {
    for (const char* joined : {"7", "8"}) {
        SCOPED_TRACE(joined);
        Restart();
        PlayerPrefs::SetString(TM::tournamentID, joined);
        Open();
        ListArrives(ListReply({Tournament(7)}));
        EXPECT_EQ(Shown(levels->endlessTournamentImages.at(0)), std::string(joined) == "7");
    }
}

// A value that does not read ends the reply there: what came before stays set and stored.
TEST_F(TournamentTest, AReplyThatDoesNotReadStopsWhereTheValueFails) {
    struct Case {
        const char*                  name;
        std::function<std::string()> reply;
        const char*                  id;  // tID after ("" untouched)
        bool                         criteriaStored, textsStored;
        std::vector<std::int32_t>    rewardList;
        bool                         button;  // a running tournament shows it before its texts
    };
    // Changes one key of an otherwise complete running tournament, so that reading fails at that
    // key and nowhere earlier. It gives text, not JSON, because the first case is no JSON at all.
    const auto with = [](const char* key, json value) {
        json tournament = Tournament();
        tournament[key] = std::move(value);
        return ListReply({tournament}).dump();
    };
    // The expected columns trace the order of reading: id, criteria, then status and end date,
    // then the button and the texts, and the reward last. A bad end date thus leaves the criteria
    // stored but the button hidden, while "100,fifty,25" leaves button and texts in place and a
    // list holding just 100. Moving a step in the client shifts these columns.
    const Case cases[] = {
        {"no JSON", [] { return std::string("<html>busy</html>"); }, "", false, false, {}, false},
        {"no list",
         [] {
             return json{{"currentDate", "x"}}.dump();
         },
         "",
         false,
         false,
         {},
         false},
        {"a list of texts",
         [] {
             return json{{"tournamentList", {"a"}}}.dump();
         },
         "",
         false,
         false,
         {},
         false},
        {"an id that is no number",
         [&] { return with("seqid", "seven"); },
         "",
         false,
         false,
         {},
         false},
        {"one number of criteria",
         [&] { return with("citeria", "20"); },
         "7",
         false,
         false,
         {},
         false},
        {"criteria that are no numbers",
         [&] { return with("citeria", "all,three"); },
         "7",
         false,
         false,
         {},
         false},
        {"a status that is no boolean",
         [&] { return with("status", "yes"); },
         "7",
         true,
         false,
         {},
         false},
        {"an end that is no date",
         [&] { return with("endDate", "soon"); },
         "7",
         true,
         false,
         {},
         false},
        {"an impossible end",
         [&] { return with("endDate", "2024-02-30 00:00:00"); },
         "7",
         true,
         false,
         {},
         false},
        {"a reward part that is no number",
         [&] { return with("reward", "100,fifty,25"); },
         "7",
         true,
         true,
         {100},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Open();
        LogCapture log;
        // Raised directly instead of through ListArrives(), which takes JSON and could not deliver
        // the text that is none.
        TournamentServices::getTournamentsComplete.Raise(c.reply());
        EXPECT_EQ(t->tID, c.id);
        EXPECT_EQ(PlayerPrefs::HasKey("numberOfPeopleToReward_tournament7"), c.criteriaStored);
        EXPECT_EQ(PlayerPrefs::HasKey("titleText_tournament7"), c.textsStored);
        // The list is filled part by part, so the values ahead of the failing one remain in it.
        EXPECT_EQ(t->rewardValueList, c.rewardList);
        EXPECT_EQ(Shown(t->tournamentButtonMain), c.button);
        EXPECT_GE(log.Count(LogLevel::Error), 1) << "a line tells why";
    }
}

TEST_F(TournamentTest, CriteriaGiveThePeopleShownAndThePeopleRewarded) {
    struct Case {
        const char* text;
        int         shown, rewarded;  // -1: nothing stored
    };
    // Only a text of exactly three numbers lets the third replace the people shown: "20,3,50"
    // gives 50, but "20,3,50,9" falls back to 20. Spaces around a number are ignored and negative
    // numbers are stored as they are. "20,three" stores neither value, so both are read before the
    // first is written; 99999999999 does not fit a 32-bit integer and counts as unreadable.
    const Case cases[] = {
        {"20,3", 20, 3},      {"20,3,50", 50, 3},
        {"20,3,50,9", 20, 3}, {" 20 , 3 ", 20, 3},
        {"-5,0", -5, 0},      {"20", -1, -1},
        {"", -1, -1},         {"20,three", -1, -1},
        {"2.5,3", -1, -1},    {"99999999999,3", -1, -1},
    };
    Open();
    // SaveCriteria() builds its keys from the current id, which is set by hand here because no
    // reply arrives.
    t->tID = "9";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, the values of the case before would still be found where a case expects
        // nothing stored.
        PlayerPrefs::DeleteAll();
        t->SaveCriteria(c.text);
        // The default of -1 stands for a missing key, so no case may use -1 as a real count.
        EXPECT_EQ(PlayerPrefs::GetInt("numberOfPeopleToShowInLeaderboard_tournament9", -1),
                  c.shown);
        EXPECT_EQ(PlayerPrefs::GetInt("numberOfPeopleToReward_tournament9", -1), c.rewarded);
        // Where nothing is stored there is no save to expect, and DeleteAll() above has itself
        // just changed the store.
        if (c.shown != -1) {
            EXPECT_FALSE(PlayerPrefs::IsDirty()) << "saved";
        }
    }
}

TEST_F(TournamentTest, RewardTextsGiveOneValueOrOnePerRank) {
    struct Case {
        const char*               reward;
        int                       replies;
        std::int32_t              value;
        std::vector<std::int32_t> list;
    };
    // A text without commas gives the single value: the number itself, or the part after the first
    // "=", so "gold=100=silver" is still 100. What does not read as a number gives 0. A text with
    // commas fills the list instead and leaves the single value at 0.
    const Case cases[] = {
        {"500", 1, 500, {}},
        {"gold=100", 1, 100, {}},
        {"gold=100=silver", 1, 100, {}},
        {"gold=lots", 1, 0, {}},
        {"a medal", 1, 0, {}},
        {"", 1, 0, {}},
        {"100,50,25", 1, 0, {100, 50, 25}},
        {"100,50,25", 2, 0, {100, 50, 25, 100, 50, 25}},  // only ever appended to
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reward) + " x" + std::to_string(c.replies));
        // A fresh client for each case, because the list grows with every reply and would carry
        // over.
        Restart();
        Open();
        json tournament      = Tournament();
        tournament["reward"] = c.reward;
        // The same reply again doubles the list: two replies of "100,50,25" make six entries.
        for (int i = 0; i < c.replies; ++i) ListArrives(ListReply({tournament}));
        EXPECT_EQ(t->rewardValue, c.value);
        EXPECT_EQ(t->rewardValueList, c.list);
    }
}

TEST(TournamentDates, DateTextsReadAsCalendarDateAndTime) {
    struct Case {
        const char*             text;
        std::optional<DateTime> date;
    };
    // Single digits are accepted and a fraction of a second is dropped. The day is checked against
    // the calendar: 29 February reads in 2024, a leap year, and not in 2023. Hour 24, a missing
    // time or missing seconds, and any other separator between the parts give no date.
    const Case cases[] = {
        {"2024-05-01 18:30:07", DateTime{2024, 5, 1, 18, 30, 7}},
        {"2024-05-01 18:30:07.123456", DateTime{2024, 5, 1, 18, 30, 7}},
        {"2024-5-1 8:3:4", DateTime{2024, 5, 1, 8, 3, 4}},
        {"2024-02-29 00:00:00", DateTime{2024, 2, 29, 0, 0, 0}},
        {"2023-02-29 00:00:00", std::nullopt},
        {"2024-13-01 00:00:00", std::nullopt},
        {"2024-05-01 24:00:00", std::nullopt},
        {"2024-05-01", std::nullopt},
        {"2024-05-01T18:30:07", std::nullopt},
        {"2024/05/01 18:30:07", std::nullopt},
        {"2024-05-01 18:30", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TM::GetDateTimeFromString(c.text), c.date) << c.text;
}

// The days take two digits at least and grow beyond them, while a span that is negative or not a
// number shows as zero.
TEST(TournamentDates, SpansShowDaysHoursMinutesAndSeconds) {
    const double day = 86400, hour = 3600;
    struct Case {
        double      seconds;
        const char* shown;
    };
    // The first case is 86400 + 7200 + 180 + 4 = 93784 seconds, shown as 01:02:03:04. Fractions
    // are cut, not rounded: 59.9 stays at 59 seconds and does not turn into a minute.
    const Case cases[] = {
        {1 * day + 2 * hour + 3 * 60 + 4, "01:02:03:04"},
        {123 * day + 10 * hour + 11 * 60 + 12, "123:10:11:12"},
        {9 * day + 9 * hour + 9 * 60 + 9, "09:09:09:09"},
        {10 * day + 10 * hour + 10 * 60 + 10, "10:10:10:10"},
        {59.9, "00:00:00:59"},
        {0, "00:00:00:00"},
        {-0.5, "00:00:00:00"},
        {-1, "00:00:00:00"},
        {-(1 * day + 1), "00:00:00:00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TM::AddTimeAndReturnString(TM::TimeSpan(c.seconds)), c.shown) << c.seconds;
}

// The end countdown moves only while the popup or the leaderboard is open; the next-tournament
// countdown always, from the "currentDate" of the last announcement.
TEST_F(TournamentTest, TheCountdownsMoveAsTheScreensAndAnnouncementsSay) {
    Open();
    json reply                  = ListReply({Tournament()});  // ends a day after "now"
    // The next tournament starts 60 seconds after the server's time, which is what the second
    // countdown runs down from.
    reply["upcomingTournament"] = {{"tournament", {{"startDate", "2024-05-01 00:01:00"}}},
                                   {"currentDate", "2024-05-01 00:00:00"}};
    ListArrives(reply);
    // One frame lets the countdown texts be written. It also uses up a little of the next
    // countdown, which matters for the values below.
    Engine::Step();
    const Ref<Text> end = t->timerTexts.at(0);
    EXPECT_EQ(end->text, "01:00:00:00");
    RunFor(2);
    EXPECT_EQ(end->text, "01:00:00:00") << "closed screens stop the end countdown";
    // 60 seconds less the one frame and the 2 seconds run leaves a little under 58, and the cut
    // fraction makes it 57.
    EXPECT_EQ(t->timerText2->text, "00:00:00:57");

    t->OpenTournamentPopup();
    RunFor(2.5f);
    // A day less 2.5 seconds is 23:59:57.5, shown without its half second. The 2 seconds run with
    // the screens closed are not taken off.
    EXPECT_EQ(end->text, "00:23:59:57");
    t->CloseTournamentPopup();
    t->OpenTournamentLeaderBoard();
    // The half second is kept between the screens: 57.5 less 1 is 56.5, shown as 56.
    RunFor(1);
    EXPECT_EQ(end->text, "00:23:59:56") << "the leaderboard moves it too";
    t->CloseTournamentLeaderBoard();

    // Only the server's time moves on: the start at 00:01:00 is now 2 seconds away, and after one
    // frame just under 2, shown as 1.
    reply["upcomingTournament"]["currentDate"] = "2024-05-01 00:00:58";
    ListArrives(reply);
    Engine::Step();
    EXPECT_EQ(end->text, "01:00:00:00") << "a new reply restarts the end countdown";
    EXPECT_EQ(t->timerText2->text, "00:00:00:01") << "and the next one from its new time";
    // Runs past the start, so the remaining span is negative and must show as zeros, not count on
    // below them.
    RunFor(3);
    EXPECT_EQ(t->timerText2->text, "00:00:00:00") << "a start in the past";
}

}  // namespace
