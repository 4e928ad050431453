#pragma once
// The SQLite file behind PlayerPrefs: opens (or recovers) the store file, loads its rows and
// writes batches of changes in one transaction. Internal to engine/prefs.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::detail {

using PrefValue = std::variant<int, float, std::string>;

struct PrefRow {
    std::string key;
    PrefValue   value;
};

// One change of a commit: the value to write, or a deletion when value is null.
struct PrefChange {
    std::string_view key;
    const PrefValue* value;
};

// Why a file could not be opened; badFile when the file itself is unusable (not a database,
// corrupt, foreign schema), as opposed to a passing condition such as a lock held elsewhere.
struct PrefsOpenError {
    std::string reason;
    bool        badFile = false;
};

class PrefsDatabase {
  public:
    // Opens the file (creating it when missing) and fills rows with every valid key. Rows that do
    // not hold a usable value are skipped with a warning and left in the file.
    static std::unique_ptr<PrefsDatabase> TryOpen(const std::filesystem::path& file,
                                                  std::vector<PrefRow>&        rows,
                                                  PrefsOpenError&              error);

    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&)            = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // One transaction: every row goes first when deleteAll is set, then the changes. On failure
    // nothing is written and error tells why.
    bool Commit(bool deleteAll, const std::vector<PrefChange>& changes, std::string& error);

  private:
    PrefsDatabase() = default;
    bool Prepare(const char* sql, sqlite3_stmt** stmt, PrefsOpenError& error);
    bool Run(sqlite3_stmt* stmt, std::string& error);

    sqlite3*      db_        = nullptr;
    sqlite3_stmt* begin_     = nullptr;
    sqlite3_stmt* commit_    = nullptr;
    sqlite3_stmt* rollback_  = nullptr;
    sqlite3_stmt* upsert_    = nullptr;
    sqlite3_stmt* delete_    = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

// Opens the store file, creating its folder. A damaged file (not a database, corrupt, tables not
// ours) is moved aside next to it (with its journal files) and a fresh store is started at the
// same path. One that merely cannot be opened now (locked, no permission, a folder in its place
// or where its journal goes) is left as it is. Null, with a logged error, when no file store
// could be opened.
std::unique_ptr<PrefsDatabase> OpenPrefsFile(const std::filesystem::path& file,
                                             std::vector<PrefRow>&        rows);

}  // namespace engine::detail
