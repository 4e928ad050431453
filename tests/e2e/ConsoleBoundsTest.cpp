// Every number a command or an option takes is read whole and within what the game can use: a
// bad one gets one line of error and nothing runs.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/GameRun.h"

namespace {

namespace fs = std::filesystem;

// One option set or one console line; `error` is a fragment of its one line of error, or null
// where the value is taken. Paths: {res} is a resources folder, {dir} a folder, {file} a file.
struct Case {
    // A row fills either this or `command`; the loops below tell the two kinds apart by testing
    // `command` for null.
    const char* args;     // null: a console command
    const char* command;  // null: an option case, run on its own
    // Matched anywhere in the line, so a later row may give only the start of a message that an
    // earlier row spells out. Path placeholders are filled in for option rows only.
    const char* error;
};

// Command rows run in this order in one program and share its state, so a row's place matters. The
// accepted "touch 0 100000 -100000" puts finger 0 down before the drag rows, which are then
// refused for their numbers and not for a missing finger. The limits on seconds come from the
// limit on frames: 1000000 frames at 1/60 s last about 16666.7 s, so 16667 is too long, and at
// 0.001 s a frame they last 1000 s, so 1001 is too long.
const Case kCases[] = {
    // The program's options (exit status 2, nothing runs).
    {"--frames 12abc", nullptr, "--frames takes a whole number from 0 to 1000000, not '12abc'"},
    {"--frames 1e3", nullptr, "--frames takes a whole number"},
    {"--frames -1", nullptr, "--frames takes a whole number"},
    {"--frames 1000001", nullptr, "--frames takes a whole number"},
    {"--frames", nullptr, "--frames needs a value"},
    {"--seconds nan", nullptr, "--seconds takes a number of seconds, not 'nan'"},
    {"--seconds inf", nullptr, "--seconds takes a number of seconds"},
    {"--seconds -1", nullptr, "--seconds takes a number of seconds"},
    {"--seconds 2s", nullptr, "--seconds takes a number of seconds"},
    {"--seconds 16667", nullptr, "--seconds takes at most 16666.7 s (1000000 frames"},
    {"--seconds 1001 --frame-time 0.001", nullptr, "--seconds takes at most 1000 s"},
    {"--frame-time 0", nullptr, "--frame-time takes seconds from 0.0001 to 1, not '0'"},
    {"--frame-time 1e-30", nullptr, "--frame-time takes seconds from 0.0001 to 1"},
    {"--frame-time nan", nullptr, "--frame-time takes seconds"},
    {"--frame-time 2", nullptr, "--frame-time takes seconds"},
    {"--seed 12abc", nullptr, "--seed takes a whole number from 0 to 4294967295, not '12abc'"},
    {"--seed -1", nullptr, "--seed takes a whole number"},
    {"--seed 4294967296", nullptr, "--seed takes a whole number"},
    {"--resources {dir}/missing", nullptr, "the resources folder '{dir}/missing' is not a folder"},
    {"--resources {file}", nullptr, "the resources folder '{file}' is not a folder"},
    {"--script {dir}", nullptr, "the script '{dir}' is a folder, not a file"},
    {"--script {dir}/missing", nullptr, "cannot read the script '{dir}/missing'"},
    {"--frames 0 --seconds 0 --frame-time 1 --seed 4294967295 --resources {res} --console", nullptr,
     nullptr},
    // Console commands: one line of error, and the clock, the scale and the fields stay.
    {nullptr, "step 12abc", "step takes a number of frames from 0 to 1000000"},
    {nullptr, "step 1e3", "step takes a number of frames"},
    {nullptr, "step -1", "step takes a number of frames"},
    {nullptr, "step 1000001", "step takes a number of frames"},
    {nullptr, "step 1 2", "step takes a number of frames"},
    {nullptr, "step 0", nullptr},
    {nullptr, "run nan", "run takes seconds from 0 to 16666.7 (1000000 frames)"},
    {nullptr, "run inf", "run takes seconds"},
    {nullptr, "run -1", "run takes seconds"},
    {nullptr, "run 12abc", "run takes seconds"},
    {nullptr, "run 16667", "run takes seconds"},
    {nullptr, "run 0", nullptr},
    {nullptr, "time scale nan", "time scale takes a number from 0 to 100"},
    {nullptr, "time scale inf", "time scale takes a number from 0 to 100"},
    {nullptr, "time scale -0.5", "time scale takes a number from 0 to 100"},
    {nullptr, "time scale 101", "time scale takes a number from 0 to 100"},
    {nullptr, "time scale 100", nullptr},
    {nullptr, "time scale 1", nullptr},
    {nullptr, "fire nan", "fire takes [seconds] from 0 to 16666.7"},
    {nullptr, "fire -1", "fire takes [seconds]"},
    {nullptr, "fire 1e9", "fire takes [seconds]"},
    {nullptr, "touch 0 nan 5", "touch takes <id> <x> <y> in pixels from -100000 to 100000"},
    {nullptr, "touch 0 5 100001", "touch takes <id> <x> <y>"},
    {nullptr, "touch -1 5 5", "touch takes <id> <x> <y>"},
    {nullptr, "touch 1e3 5 5", "touch takes <id> <x> <y>"},
    {nullptr, "touch 0 100000 -100000", nullptr},
    {nullptr, "drag 0 5 5 0", "drag takes <id> <x> <y> [frames] in pixels"},
    {nullptr, "drag 0 5 5 1e3", "1 to 1000000 frames"},
    {nullptr, "drag 0 inf 5", "drag takes <id> <x> <y> [frames]"},
    {nullptr, "untouch 0x1", "untouch takes <id>"},
    {nullptr, "move nan 0", "move takes <h> <v> from -1 to 1"},
    {nullptr, "move 1.5 0", "move takes <h> <v> from -1 to 1"},
    {nullptr, "move 0 -inf", "move takes <h> <v> from -1 to 1"},
    {nullptr, "move 1 -1", nullptr},
    {nullptr, "look nan 0", "look takes <dx> <dy> in pixels from -100000 to 100000"},
    {nullptr, "look 0 1e9", "look takes <dx> <dy>"},
    {nullptr, "tap nan 5", "tap takes <x> <y> in pixels from -100000 to 100000"},
    {nullptr, "tap 5 -1e6", "tap takes <x> <y>"},
    {nullptr, "prefs set k int 12abc", "not a whole number of 32 bits: 12abc"},
    {nullptr, "prefs set k int 2147483648", "not a whole number of 32 bits"},
    {nullptr, "prefs set k float nan", "not a finite float: nan"},
    {nullptr, "prefs set k float 1e39", "not a finite float"},
    {nullptr, "set Cam Camera fieldOfView nan", "fieldOfView 'nan' is not a finite number"},
    {nullptr, "set Cam Camera fieldOfView 1e39",
     "fieldOfView '1e39' is beyond the float range; the field keeps 60"},
    {nullptr, "set Cam Camera cullingMask 4294967296", "cullingMask '4294967296' is beyond an int"},
    {nullptr, "set Cam Camera clearFlags 1e3", "clearFlags '1e3' expects a whole number"},
    {nullptr, "set Cam Camera backgroundColor 0,0,nan", "backgroundColor '0,0,nan' is not"},
};

// Puts the real paths in place of the placeholders. A value must not contain its own placeholder,
// because the search starts again from the front after each replacement and would keep finding it.
std::string Fill(std::string text, const std::vector<std::pair<std::string, std::string>>& vars) {
    for (const auto& [name, value] : vars)
        for (size_t at; (at = text.find(name)) != std::string::npos;)
            text.replace(at, name.size(), value);
    return text;
}

// The line of the "time" command.
bool IsClock(const std::string& line) {
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // a prefix. The second part is required too, so another line that merely starts with "frame "
    // is not taken for the clock.
    return line.rfind("frame ", 0) == 0 && line.find(" unscaled ") != std::string::npos;
}

// The newline that ends the text adds no empty line, and an empty text gives no lines. The checks
// for exactly one line of error rely on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream       in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ConsoleBounds, ABadNumberGetsOneLineOfErrorAndNothingRuns) {
    // Lies below the folder of this process, so another test process running at the same time does
    // not share it.
    const fs::path dir = E2EDir() / "bounds";
    fs::create_directories(dir / "res" / "Scenes");
    // The object that the "set Cam Camera" rows and the closing "inspect" work on. The scene gives
    // no field values, so the camera starts from its defaults.
    std::ofstream(dir / "res" / "Scenes" / "Bounds.json")
        << R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}]}]})";
    // An existing path that is not a folder, for the row that passes a file to --resources.
    std::ofstream(dir / "plain.txt") << "not a folder";
    const std::vector<std::pair<std::string, std::string>> vars = {
        {"{res}", (dir / "res").string()},
        {"{dir}", dir.string()},
        {"{file}", (dir / "plain.txt").string()}};

    // Each option case is a run of its own; the commands share one script, each followed by
    // "time", whose line must not change over a refused command.
    std::string script;
    // The first pass runs option rows at once and only collects the command rows, which are run
    // together after it.
    for (const Case& c : kCases) {
        if (!c.command) {
            const std::string args = Fill(c.args, vars);
            // The script asks for the time so that a run that goes ahead leaves a trace. After a
            // refused option that line must be absent.
            const GameRun     r    = RunGame(args, "time\nquit\n");
            // The status is what pclose returns, a wait status and not the exit code itself.
            // WEXITSTATUS has a meaning only if the program exited normally, so that is settled
            // first.
            ASSERT_TRUE(WIFEXITED(r.status)) << args;
            if (!c.error) {
                EXPECT_EQ(WEXITSTATUS(r.status), 0) << args << "\n" << r.output;
                // The accepted row asks for 0 frames and 0 seconds, so the clock must still stand
                // at its start when the script reads it.
                EXPECT_NE(r.output.find("frame 0 time 0"), std::string::npos) << args;
                continue;
            }
            EXPECT_EQ(WEXITSTATUS(r.status), 2) << args;
            const std::vector<std::string> out = Lines(r.output);
            // Stops the test on any other count, since out[0] is read next. A single line also
            // shows that the script's "time" did not run.
            ASSERT_EQ(out.size(), 1u) << args << "\n" << r.output;
            EXPECT_EQ(out[0].rfind("game: ", 0), 0u) << args << ": " << out[0];
            // The message quotes the path it was given, so the expected text needs the same paths
            // filled in.
            EXPECT_NE(out[0].find(Fill(c.error, vars)), std::string::npos)
                << args << ": " << out[0];
            continue;
        }
        // The added "time" marks where this command's output ends and gives the clock to compare
        // with the row before.
        script += std::string(c.command) + "\ntime\n";
    }
    // The closing "inspect" prints the camera after all the rows, to show what the refused "set"
    // commands left in its fields.
    const GameRun r = RunGame("--resources " + (dir / "res").string() + " --scene Bounds",
                              script + "inspect Cam Camera\nquit\n");
    EXPECT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> lines = Lines(r.output);
    // Moves only forward, through all the rows. After the last one it stands at the first line of
    // the "inspect" output.
    size_t                         at    = 0;
    std::string                    clock;  // the last "time" line
    for (const Case& c : kCases) {
        if (!c.command) continue;
        SCOPED_TRACE(c.command);
        std::vector<std::string> segment;  // the command's lines, then its "time" line
        // A "time scale" that is taken shows the clock itself, before the "time" line.
        const int clocks = std::string(c.command).rfind("time", 0) == 0 && !c.error ? 2 : 1;
        // Everything before a clock line is collected as the command's own output. For "time scale
        // 100" the first round takes the clock the command prints and the second takes the one
        // from "time"; "time scale nan" prints an error instead and has one round.
        for (int i = 0; i < clocks; ++i) {
            while (at < lines.size() && !IsClock(lines[at])) segment.push_back(lines[at++]);
            // A program that stopped early runs out of lines here. The test must end then, because
            // the rows that follow would have nothing to read.
            ASSERT_LT(at, lines.size()) << "no time line after the command";
            ++at;
        }
        // The loop has stepped past the clock line, so it is the one before `at`.
        const std::string now = lines[at - 1];
        if (c.error) {
            // An exact count, so a refused command may not print a result beside its error.
            ASSERT_EQ(segment.size(), 1u) << r.output;
            EXPECT_EQ(segment[0].rfind("error: ", 0), 0u) << segment[0];
            EXPECT_NE(segment[0].find(c.error), std::string::npos) << segment[0];
            // The first row has no earlier clock line to be compared with.
            if (!clock.empty()) {
                EXPECT_EQ(now, clock) << "something ran";
            }
        } else {
            // A command that is taken may print any number of lines, or none, as long as none is
            // an error.
            for (const std::string& line : segment)
                EXPECT_EQ(line.rfind("error: ", 0), std::string::npos) << line;
        }
        // Kept after accepted rows too, so a refused row is compared with the state just before
        // it. After "time scale 100" the next refusal must show the clock line that command left
        // behind.
        clock = now;
    }
    // The refused sets kept the fields as they were.
    std::string inspected;
    // The newline is put back so that an expected value can be matched up to its end: "fieldOfView
    // = 60" followed by a newline does not match 60.5 or 600.
    for (; at < lines.size(); ++at) inspected += lines[at] + "\n";
    for (const char* kept : {"fieldOfView = 60\n", "cullingMask = -1\n", "clearFlags = 1\n"})
        EXPECT_NE(inspected.find(kept), std::string::npos) << kept << " in\n" << inspected;
    // Removes the player data that RunGame keeps in the same folder along with the scene and the
    // plain file.
    fs::remove_all(E2EDir());
}

}  // namespace
