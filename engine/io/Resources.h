#pragma once
// Read-only game data shipped under one root folder, found by name: a resource's name is its path
// below the root without the extension, e.g. "Plists/GameConfigurations" or "Scenes/Menu 1".
// Single-threaded: every call is made from the main thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Resources {
  public:
    // The root; when never set (or set to an empty path): the environment variable
    // GAME_RESOURCES_DIR, else "resources" in the current folder. Setting it drops the cache.
    static void                         SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The file <root>/<name>.<ext> for any single extension; when several exist the first of
    // .json .xml .plist .csv .txt .bytes wins, then the first other extension in sorted order.
    // A name that already carries its extension resolves to that file when it exists. Names that
    // would leave the root (absolute, or with a ".." part) resolve to nothing, with a warning.
    static std::optional<std::filesystem::path> Resolve(std::string_view name);

    // Texts are cached by name after their first load; a missing name logs a warning.
    static std::optional<std::string>               LoadText(std::string_view name);
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name);
    static bool                                     Exists(std::string_view name);
    // The resource names (as above, folder included) of the files directly in the folder, sorted,
    // each once. The empty folder is the root itself.
    static std::vector<std::string> List(std::string_view folder);
    static void                     ClearCache();
    // Changes whenever the root is set or the cache is dropped, so a reader that keeps what it
    // parsed from a resource knows when to read it again.
    static std::uint64_t Generation();

    // The platform's request to release unused assets: only counted, as nothing is held.
    static void UnloadUnusedAssets();
    static int  UnloadUnusedAssetsCount();
};

// The platform's memory reclamation request: only counted, memory is managed by its owners.
class Memory {
  public:
    static void Collect();
    static int  CollectCount();
    // Zeroes both request counters, this one and Resources::UnloadUnusedAssetsCount.
    static void ResetCounts();
};
