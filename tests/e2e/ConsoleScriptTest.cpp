// The game program run as a player would: a script of console commands on standard input.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct GameRun {
    std::string output;
    int         status = -1;
};

GameRun RunGame(const std::string& args, const std::string& script) {
    const auto dir = std::filesystem::temp_directory_path() / ("e2e-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto scriptFile = dir / "script.txt";
    std::ofstream(scriptFile) << script;
    const std::string cmd = std::string(GAME_APP_PATH) + " --quiet --data " +
                            (dir / "data").string() + " " + args + " < " + scriptFile.string() +
                            " 2>&1";
    GameRun run;
    FILE*   pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) run.output.append(buf.data(), n);
    run.status = ::pclose(pipe);
    return run;
}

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
    ASSERT_EQ(RunGame("", "prefs set lang string English\nquit\n").status, 0);
    GameRun r = RunGame("", "prefs get lang\n");
    EXPECT_NE(r.output.find("lang (string) = English"), std::string::npos) << r.output;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                ("e2e-" + std::to_string(::getpid())));
}

}  // namespace
