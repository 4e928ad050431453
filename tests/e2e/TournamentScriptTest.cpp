// The game started with its tournament service pointed at a local server that this test runs on
// 127.0.0.1: the main menu shows the tournament button, and its popup shows the tournament's
// title, rules and the countdown to its end on the console's screen.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/e2e/GameRun.h"
#include "tests/engine/net/LocalServers.h"

namespace {

TEST(TournamentScript, ThePopupShowsTheTitleRulesAndCountdown) {
    testnet::HttpServer<> server;
    server.server().Get("/api/tournaments", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"currentDate": "2024-05-01 00:00:00",
            "tournamentList": [{"seqid": 7, "name": "Spring Cup", "detail": "",
                                "rules": "Play_Win", "citeria": "20,3", "reward": "100,50,25",
                                "status": true, "endDate": "2024-05-03 04:05:06",
                                "thumbPath": ""}]})",
                        "application/json");
    });
    ASSERT_TRUE(server.Start());
    const std::string script = "platform tournament.address " + server.Url("/api") +
                               "\n"
                               "prefs set firstTimeLanguage int 1\n"
                               "prefs set ShopTutorial int 1\n"
                               "prefs set TrainingDone int 1\n"
                               "prefs set TutorialComplete int 1\n"
                               "run 3.5\n"
                               "tap TournamentButton\n"
                               "screen\n"
                               "quit\n";
    const GameRun r = RunGame("--realtime", script);
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char* shown : {
             "tapped MenuCanvas/MainPanel/TournamentButton",
             "text MenuCanvas/TournamentPopup/TournamentPanel/Title \"Spring Cup\"",
             "text MenuCanvas/TournamentPopup/TournamentPanel/Rules \"Play\\nWin\"",
             "text MenuCanvas/TournamentPopup/TournamentPanel/Reward \"100,50,25\"",
         })
        EXPECT_NE(r.output.find(shown), std::string::npos) << shown << " in:\n" << r.output;
    // Two days and a little over four hours, counted down while the popup is open.
    EXPECT_TRUE(std::regex_search(
        r.output, std::regex("text MenuCanvas/TournamentPopup/TournamentPanel/EndsIn/Countdown "
                             "\"02:04:0[45]:[0-5][0-9]\"")))
        << r.output;
}

}  // namespace
