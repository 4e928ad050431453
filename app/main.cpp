// The game program: starts at the first scene, runs the frame loop headless and offers a console,
// interactive or fed a script of the same commands from a file or standard input.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>

#include "Console.h"
#include "Numbers.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/math/Random.h"
#include "engine/platform/PlatformConfig.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

// A negative frames, seconds or seed means the option was not given, since 0 is a valid value for
// each. For frameTime 0 can mark that, because the smallest accepted frame time is above it.
struct Options {
    std::string scene;
    std::string script;  // a file, or "-" for standard input
    std::string resources;
    std::string data;
    std::string streaming;
    int         frames    = -1;
    float       seconds   = -1;
    float       frameTime = 0;
    bool        realtime  = false;
    bool        console   = false;
    bool        quiet     = false;
    long long   seed      = -1;
    std::string platform;
};

void Usage() {
    std::cout << "usage: game [options]\n"
                 "  --scene NAME        first scene (SplashScene by default)\n"
                 "  --script FILE       console commands from a file; - reads standard input\n"
                 "  --console           the console after the frames asked for\n"
                 "  --frames N          run N frames (at most 1000000)\n"
                 "  --seconds S         run for S seconds of frames (at most 1000000 frames)\n"
                 "  --frame-time S      frame time, 0.0001 to 1 s (1/60 s by default)\n"
                 "  --realtime          frames at the pace of the wall clock\n"
                 "  --resources DIR     the game data folder\n"
                 "  --data DIR          the player's data folder (also GAME_DATA_DIR)\n"
                 "  --streaming DIR     the streaming data folder (also GAME_STREAMING_DIR)\n"
                 "  --seed N            seed of the random generator, 0 to 4294967295\n"
                 "  --platform FILE     platform outcomes (JSON), e.g. {\"gameServices\":\n"
                 "                      {\"signIn\": false}}\n"
                 "  --quiet             no engine log on standard error\n";
}

// One line on standard error about a bad option; the program then exits with status 2.
bool Refuse(const std::string& what) {
    std::cerr << "game: " << what << "\n";
    // Returning false lets a caller report and fail in a single return statement.
    return false;
}

// Reads the words from left to right and stops at the first bad one; when an option is repeated,
// the last value stands.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a    = argv[i];
        // Captures i by reference, so taking the value also moves the loop past it. The next word
        // is taken as it stands, even one that begins with dashes.
        auto              next = [&](std::string& out) {
            if (i + 1 >= argc) return Refuse(a + " needs a value");
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else if (a == "--scene") {
            if (!next(o.scene)) return false;
        } else if (a == "--script") {
            if (!next(o.script)) return false;
        } else if (a == "--resources") {
            if (!next(o.resources)) return false;
        } else if (a == "--data") {
            if (!next(o.data)) return false;
        } else if (a == "--streaming") {
            if (!next(o.streaming)) return false;
        } else if (a == "--platform") {
            if (!next(o.platform)) return false;
        } else if (a == "--frames") {
            if (!next(v)) return false;
            long long frames = 0;
            if (!numbers::ReadWhole(v, 0, numbers::kMaxFrames, frames))
                return Refuse(fmt::format("--frames takes a whole number from 0 to {}, not '{}'",
                                          numbers::kMaxFrames, v));
            o.frames = static_cast<int>(frames);
        } else if (a == "--seconds") {
            if (!next(v)) return false;
            // Only the sign and finiteness are tested here; the real cap needs the frame time,
            // which a later word may still set.
            if (!numbers::ReadReal(v, 0, numbers::kFloatMax, o.seconds))
                return Refuse(fmt::format("--seconds takes a number of seconds, not '{}'", v));
        } else if (a == "--frame-time") {
            if (!next(v)) return false;
            if (!numbers::ReadReal(v, numbers::kMinFrameTime, numbers::kMaxFrameTime, o.frameTime))
                return Refuse(fmt::format("--frame-time takes seconds from {:g} to {:g}, not '{}'",
                                          numbers::kMinFrameTime, numbers::kMaxFrameTime, v));
        } else if (a == "--seed") {
            if (!next(v)) return false;
            // The long long output selects the wider overload, so the bound 4294967295 is not
            // narrowed to int.
            if (!numbers::ReadWhole(v, 0, std::numeric_limits<std::uint32_t>::max(), o.seed))
                return Refuse(fmt::format("--seed takes a whole number from 0 to {}, not '{}'",
                                          std::numeric_limits<std::uint32_t>::max(), v));
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--console") {
            o.console = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            return Refuse("unknown option " + a + " (try --help)");
        }
    }
    // The run's length is bounded in frames, so it depends on the frame time, given in any order.
    const float frameTime = o.frameTime > 0 ? o.frameTime : Engine::FrameTime();
    // With frames of 0.0001 s the cap is 1000000 * 0.0001 = 100 s, so 200 s is refused, while
    // frames of 0.01 s allow 10000 s. The -1 of an absent --seconds always passes.
    if (o.seconds > numbers::MaxSeconds(frameTime))
        return Refuse(fmt::format("--seconds takes at most {:g} s ({} frames of {:g} s)",
                                  numbers::MaxSeconds(frameTime), numbers::kMaxFrames, frameTime));
    return true;
}

// The folder of the game data: --resources, else GAME_RESOURCES_DIR, else the built-in one. One
// named by the player must be a folder.
bool ChooseResources(const Options& o) {
    const char*       env  = std::getenv("GAME_RESOURCES_DIR");
    // The quoted name is the environment variable, read at run time; the bare one is a macro fixed
    // when the program is built.
    const std::string root = !o.resources.empty() ? o.resources : env ? env : GAME_RESOURCES_DIR;
    std::error_code   ec;
    // The error_code form does not throw: a path that cannot be examined counts as no folder. The
    // built-in folder skips this test.
    if ((!o.resources.empty() || env) && !std::filesystem::is_directory(root, ec))
        return Refuse(fmt::format("the resources folder '{}'{} is not a folder", root,
                                  o.resources.empty() ? " (GAME_RESOURCES_DIR)" : ""));
    Resources::SetRoot(root);
    return true;
}

// The script's stream: standard input for "-" or no script, else the file, which must be one.
bool OpenScript(const Options& o, std::ifstream& file) {
    // The file stays closed here, and main reads standard input when it finds it so.
    if (o.script.empty() || o.script == "-") return true;
    std::error_code ec;
    // On Linux, opening a folder for reading can succeed and fail only at the first read, so this
    // is tested before the open.
    if (std::filesystem::is_directory(o.script, ec))
        return Refuse("the script '" + o.script + "' is a folder, not a file");
    file.open(o.script);
    if (!file) return Refuse("cannot read the script '" + o.script + "'");
    return true;
}

}  // namespace

// Exits with 2 for unusable options or platform settings, and with 1 when the first scene does not
// load or a console check failed.
int main(int argc, char** argv) {
    Options       o;
    std::ifstream script;
    // The order matters: the other two use what Parse filled in, and the first failure stops the
    // rest, so just one complaint is printed.
    if (!Parse(argc, argv, o) || !ChooseResources(o) || !OpenScript(o, script)) return 2;
    if (o.quiet) Log::SetStandardSink(false);

    if (!o.data.empty()) Application::SetPersistentDataPath(o.data);
    if (!o.streaming.empty()) Application::SetStreamingAssetsPath(o.streaming);
    // Seeding comes before the boot, so numbers the first scene draws already follow the seed.
    if (o.seed >= 0) Random::InitState(static_cast<std::uint32_t>(o.seed));
    if (!o.platform.empty()) {
        auto text = Files::ReadAll(o.platform);
        // The test of text comes first because an unread file leaves nothing to dereference.
        if (!text || !PlatformConfig::LoadJson(*text, o.platform)) {
            std::cerr << "game: cannot use the platform settings " << o.platform << "\n";
            return 2;
        }
    }
    // Must follow SetPersistentDataPath, or --data would not decide where the preferences are
    // kept, and precede the boot, so the first scene finds them open.
    PlayerPrefs::OpenFile(Application::persistentDataPath() / "prefs.sqlite");
    if (o.frameTime > 0) Engine::SetFrameTime(o.frameTime);
    Engine::SetRealtime(o.realtime);

    std::string first = o.scene;
    // The fallback applies only when no scene was named; a named one that fails to load ends the
    // program instead.
    if (first.empty() && SceneManager::SceneExists("SplashScene")) first = "SplashScene";
    if (!first.empty() && !Engine::Boot(first)) {
        Log::Error("The first scene '{}' could not be loaded", first);
        return 1;
    }
    if (first.empty()) Log::Warning("No first scene: starting with an empty world");

    // The two lengths add up: --frames 60 --seconds 2 runs 60 frames and then 2 s more.
    if (o.frames >= 0) Engine::RunFrames(o.frames);
    if (o.seconds >= 0) Engine::RunFor(o.seconds);

    Console    console(std::cout);
    // A length alone, such as --frames 100, ends the program after its frames; adding --console or
    // --script still brings up the console.
    const bool runOnly = (o.frames >= 0 || o.seconds >= 0) && !o.console && o.script.empty();
    if (!runOnly && !Engine::QuitRequested()) {
        // A prompt appears only without --script and with a terminal as input, so "--script -" and
        // piped commands run without one.
        if (script.is_open())
            console.Run(script, false);
        else
            console.Run(std::cin, o.script.empty() && ::isatty(STDIN_FILENO));
    }
    // The preferences close after the engine has quit, so code run during the quit can still use
    // them.
    Engine::Quit();
    PlayerPrefs::Close();
    // Only failed checks affect the status; commands the console reported as errors do not.
    return console.failedChecks() > 0 ? 1 : 0;
}
