// The game program: starts at the first scene, runs the frame loop headless and offers a console,
// interactive or fed a script of the same commands from a file or standard input.

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "Console.h"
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
                 "  --frames N          run N frames\n"
                 "  --seconds S         run for S seconds of frames\n"
                 "  --frame-time S      frame time (1/60 s by default)\n"
                 "  --realtime          frames at the pace of the wall clock\n"
                 "  --resources DIR     the game data folder\n"
                 "  --data DIR          the player's data folder (also GAME_DATA_DIR)\n"
                 "  --streaming DIR     the streaming data folder (also GAME_STREAMING_DIR)\n"
                 "  --seed N            seed of the random generator\n"
                 "  --platform FILE     platform outcomes (JSON), e.g. {\"gameServices\":\n"
                 "                      {\"signIn\": false}}\n"
                 "  --quiet             no engine log on standard error\n";
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a    = argv[i];
        auto        next = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "game: " << a << " needs a value\n";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        try {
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
                o.frames = std::stoi(v);
            } else if (a == "--seconds") {
                if (!next(v)) return false;
                o.seconds = std::stof(v);
            } else if (a == "--frame-time") {
                if (!next(v)) return false;
                o.frameTime = std::stof(v);
            } else if (a == "--seed") {
                if (!next(v)) return false;
                o.seed = std::stoll(v);
            } else if (a == "--realtime") {
                o.realtime = true;
            } else if (a == "--console") {
                o.console = true;
            } else if (a == "--quiet") {
                o.quiet = true;
            } else {
                std::cerr << "game: unknown option " << a << " (try --help)\n";
                return false;
            }
        } catch (const std::exception&) {
            std::cerr << "game: " << a << " takes a number, not '" << v << "'\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    if (o.quiet) Log::SetStandardSink(false);

    const char* envResources = std::getenv("GAME_RESOURCES_DIR");
    Resources::SetRoot(!o.resources.empty() ? o.resources
                       : envResources       ? envResources
                                            : GAME_RESOURCES_DIR);
    if (!o.data.empty()) Application::SetPersistentDataPath(o.data);
    if (!o.streaming.empty()) Application::SetStreamingAssetsPath(o.streaming);
    if (o.seed >= 0) Random::InitState(static_cast<std::uint32_t>(o.seed));
    if (!o.platform.empty()) {
        auto text = Files::ReadAll(o.platform);
        if (!text || !PlatformConfig::LoadJson(*text, o.platform)) {
            std::cerr << "game: cannot use the platform settings " << o.platform << "\n";
            return 2;
        }
    }
    PlayerPrefs::OpenFile(Application::persistentDataPath() / "prefs.sqlite");
    if (o.frameTime > 0) Engine::SetFrameTime(o.frameTime);
    Engine::SetRealtime(o.realtime);

    std::string first = o.scene;
    if (first.empty() && SceneManager::SceneExists("SplashScene")) first = "SplashScene";
    if (!first.empty() && !Engine::Boot(first)) {
        Log::Error("The first scene '{}' could not be loaded", first);
        return 1;
    }
    if (first.empty()) Log::Warning("No first scene: starting with an empty world");

    if (o.frames >= 0) Engine::RunFrames(o.frames);
    if (o.seconds >= 0) Engine::RunFor(o.seconds);

    Console    console(std::cout);
    const bool runOnly = (o.frames >= 0 || o.seconds >= 0) && !o.console && o.script.empty();
    if (!runOnly && !Engine::QuitRequested()) {
        if (!o.script.empty() && o.script != "-") {
            std::ifstream in(o.script);
            if (!in) {
                Log::Error("The script '{}' cannot be read", o.script);
                return 1;
            }
            console.Run(in, false);
        } else {
            console.Run(std::cin, o.script.empty() && ::isatty(STDIN_FILENO));
        }
    }
    Engine::Quit();
    PlayerPrefs::Close();
    return 0;
}
