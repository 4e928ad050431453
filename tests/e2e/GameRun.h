#pragma once
// Runs the game program as a player would: a script of console commands on standard input, with
// a player data folder of this test process.

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

struct GameRun {
    std::string output;
    int         status = -1;
};

inline std::filesystem::path E2EDir() {
    return std::filesystem::temp_directory_path() / ("e2e-" + std::to_string(::getpid()));
}

// A fresh folder `name` below E2EDir() holding the shipped game data, linked, beside an empty
// Scenes folder for the test's own scenes.
inline std::filesystem::path ShippedBesideOwnScenes(const std::string& name) {
    namespace fs    = std::filesystem;
    const auto root = E2EDir() / name;
    fs::remove_all(root);
    fs::create_directories(root / "Scenes");
    for (const auto& entry : fs::directory_iterator(GAME_RESOURCES_DIR))
        if (entry.path().filename() != "Scenes")
            fs::create_symlink(entry.path(), root / entry.path().filename());
    return root;
}

inline GameRun RunGame(const std::string& args, const std::string& script) {
    const auto dir = E2EDir();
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
