#pragma once
// Facts about the running program that game code asks for; for now, where its data folders are.
// Single-threaded: every call is made from the main thread.

#include <filesystem>

class Application {
  public:
    // The player's data folder, created on first use. Chosen by, in order: SetPersistentDataPath,
    // the environment variable GAME_DATA_DIR, $XDG_DATA_HOME/fpsgame, $HOME/.local/share/fpsgame,
    // and <current folder>/fpsgame-data when HOME is unset.
    static const std::filesystem::path& persistentDataPath();
    // Read-only data shipped beside the program. Chosen by SetStreamingAssetsPath, the environment
    // variable GAME_STREAMING_DIR, else <Resources::Root()>/StreamingAssets (following the root).
    static const std::filesystem::path& streamingAssetsPath();

    // An explicit folder wins over the environment; an empty path goes back to the rule.
    static void SetPersistentDataPath(std::filesystem::path folder);
    static void SetStreamingAssetsPath(std::filesystem::path folder);
    // Drops both explicit folders and anything resolved, so the environment is read again.
    static void ResetPaths();
};
