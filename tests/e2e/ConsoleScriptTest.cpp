// The game program run as a player would: a script of console commands on standard input.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/GameRun.h"

namespace {

// Three frames of 1/60 s give a time of 0.05. At scale 0, "run 1" still counts 60 frames but adds
// no time, so the clock ends at frame 63 with the same 0.05.
TEST(ConsoleScript, CommandsRunAndABadCommandIsReportedWithoutStoppingTheGame) {
    GameRun r = RunGame("",
                        "step 3\nbogus\nprefs set coins int 350\nprefs get coins\ntime scale "
                        "0\nrun 1\ntime\nquit\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("frame 3"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("error: unknown command 'bogus'"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("coins (int) = 350"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("frame 63 time 0.05"), std::string::npos)
        << r.output;  // paused for 60 frames
}

TEST(ConsoleScript, PreferencesPersistAcrossRuns) {
    // Both runs use the same data folder. If the first one fails, the second has nothing to find,
    // so the test stops here.
    ASSERT_EQ(RunGame("", "prefs set lang string English\nquit\n").status, 0);
    // There is no "quit": the program ends when its input does.
    GameRun r = RunGame("", "prefs get lang\n");
    EXPECT_NE(r.output.find("lang (string) = English"), std::string::npos) << r.output;
    // Clears the stored language so that later tests start without it.
    std::filesystem::remove_all(E2EDir());
}

TEST(ConsoleScript, PlatformOutcomesComeFromASettingsFileAndTheConsole) {
    std::filesystem::create_directories(E2EDir());
    const auto settings = E2EDir() / "platform.json";
    std::ofstream(settings) << R"({"gameServices": {"signIn": false}})";
    // The console sets an outcome that the file does not mention, so both sources are in use in
    // one run.
    GameRun r = RunGame("--platform " + settings.string(),
                        "platform gameServices.reportScore fail\nplatform\nquit\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("gameServices.reportScore = fail"), std::string::npos) << r.output;

    // Opening the file again empties it first, so the same path now holds only text that is not
    // valid JSON.
    std::ofstream(settings) << "{ broken";
    r = RunGame("--platform " + settings.string(), "quit\n");
    // Unreadable settings must stop the program; it may not carry on with defaults.
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("cannot use the platform settings"), std::string::npos) << r.output;
}

}  // namespace
