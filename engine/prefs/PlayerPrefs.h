#pragma once
// The persistent key-value store of the game's progress and settings: ints, floats and strings
// under text keys. Reads are memory lookups; changes are committed in one transaction per frame.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Game code uses the Get/Set/Delete calls; the frame driver and the program own the hooks below.
// Single-threaded: every call is made from the main thread. A Set of NaN, or of a key or string
// over 16 MiB, is refused with a warning and leaves the key as it was.
class PlayerPrefs {
  public:
    static int         GetInt(std::string_view key, int defaultValue = 0);
    static float       GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void        SetInt(std::string_view key, int value);
    static void        SetFloat(std::string_view key, float value);
    static void        SetString(std::string_view key, std::string_view value);
    static bool        HasKey(std::string_view key);
    static void        DeleteKey(std::string_view key);
    static void        DeleteAll();
    static void        Save();  // commits every dirty key now, in one transaction

    // Engine hooks.
    // Closes the current store, then loads every key of the file. A damaged file is moved aside
    // and a fresh store started in its place; one that cannot be opened now (locked, no
    // permission) is left untouched. False (with a logged error) when no file store could be
    // opened; an empty in-memory store is used for the session then.
    static bool OpenFile(const std::filesystem::path& file);
    static void UseMemory();      // fresh in-memory store with no file; drops everything
    static bool CommitIfDirty();  // end of frame: commits if any key changed; true when it did
    static void Close();          // commits and closes the file; the values stay readable in memory
    static bool IsDirty();
    static int  CommitCount();  // transactions committed since the store was opened
    static std::filesystem::path    FilePath();  // empty for the in-memory store
    static std::vector<std::string> Keys();      // every key, sorted; for the console
    // The stored value as text and its type name ("int", "float", "string"); false when absent.
    static bool Describe(std::string_view key, std::string& type, std::string& text);
};
