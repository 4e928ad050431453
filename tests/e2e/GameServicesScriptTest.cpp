// Game services and the name-entry login in the shipped main menu, as a player meets them: with
// the sign-in refused the game-services button only leaves "login FAILURE"; once the service
// answers, the button signs in and then opens its dialog; a name typed into the leaderboard login
// is stored and opens the leaderboard.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/GameRun.h"

namespace {

// The text between two markers the script prints.
std::string Between(const std::string& output, const std::string& from, const std::string& to) {
    const auto start = output.find(from);
    const auto end   = output.find(to, start);
    if (start == std::string::npos || end == std::string::npos) return "";
    return output.substr(start, end - start);
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(GameServicesScript, ARefusedSignInLeavesFailureAndATypedNameOpensTheLeaderboard) {
    std::filesystem::remove_all(E2EDir());
    // "platform mark.<name> 1" prints a line that marks where a part of the output starts.
    const GameRun r = RunGame("",
                              "prefs set firstTimeLanguage int 1\n"
                              "prefs set ShopTutorial int 1\n"
                              "prefs set TrainingDone int 1\n"
                              "prefs set TutorialComplete int 1\n"
                              "platform gameServices.signIn false\n"
                              "run 3.1\n"
                              "scene\n"
                              "platform mark.refused 1\n"
                              "tap GameServicesButton\n"
                              "inspect GooglePlayServicesManager GooglePlayServicesManager\n"
                              "screen\n"
                              "platform\n"
                              "platform mark.answered 1\n"
                              "platform gameServices.signIn true\n"
                              "tap GameServicesButton\n"
                              "tap GameServicesButton\n"
                              "tap MenuCanvas/GameServicesDialog/Leaderboards\n"
                              "inspect GooglePlayServicesManager GooglePlayServicesManager\n"
                              "platform\n"
                              "tap MenuCanvas/GameServicesDialog/Close\n"
                              "platform mark.name 1\n"
                              "tap LeaderboardButton\n"
                              "set MenuCanvas/LeaderboardLogin/NameField InputField text Sam\n"
                              "tap MenuCanvas/LeaderboardLogin/Login\n"
                              "prefs get userNameGooglePlay\n"
                              "screen\n"
                              "platform mark.end 1\n"
                              "quit\n");
    std::filesystem::remove_all(E2EDir());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Count(r.output, "error:"), 0) << r.output;
    EXPECT_NE(r.output.find("scene: Menu 1"), std::string::npos) << r.output;

    // Refused: the kept object's attempt, the menu's first frame and the button each asked.
    const std::string refused = Between(r.output, "mark.refused = 1", "mark.answered = 1");
    EXPECT_NE(refused.find("tapped MenuCanvas/MainPanel/GameServicesButton"), std::string::npos)
        << refused;
    EXPECT_NE(refused.find("adsDebug = \"login FAILURE\""), std::string::npos) << refused;
    EXPECT_EQ(refused.find("panel MenuCanvas/GameServicesDialog"), std::string::npos) << refused;
    EXPECT_EQ(Count(refused, "game services: Authenticate"), 3) << refused;

    // Answered: the first tap signs in, the second opens the dialog, whose button shows the
    // leaderboards signed in.
    const std::string answered = Between(r.output, "mark.answered = 1", "mark.name = 1");
    EXPECT_NE(answered.find("adsDebug = \"login SUCCESS\""), std::string::npos) << answered;
    EXPECT_EQ(Count(answered, "game services: Authenticate"), 4) << answered;
    EXPECT_EQ(Count(answered, "game services: ShowLeaderboardUI"), 1) << answered;
    EXPECT_EQ(Count(answered, "(signed out)"), 0) << answered;

    const std::string name = Between(r.output, "mark.name = 1", "mark.end = 1");
    EXPECT_NE(name.find("userNameGooglePlay (string) = Sam"), std::string::npos) << name;
    EXPECT_NE(name.find("panel MenuCanvas/LeaderboardPanel"), std::string::npos) << name;
    EXPECT_EQ(name.find("panel MenuCanvas/LeaderboardLogin"), std::string::npos) << name;
}

}  // namespace
