/*
 * Keeps the whole preference store in one in-memory map and tracks which keys differ from the
 * file, so reads touch no disk and writes are batched. Setters and deletions change the map and
 * mark the key dirty; Commit turns the dirty set into a list of changes for PrefsDatabase and
 * clears it once the transaction has succeeded. A failed commit leaves the dirty state in place
 * for a later attempt. Close must run before the program exits, since destroying the store closes
 * the database without committing.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <fmt/format.h>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/base/Log.h"
#include "engine/prefs/PrefsDatabase.h"

namespace {

using engine::detail::PrefChange;
using engine::detail::PrefRow;
using engine::detail::PrefsDatabase;
using engine::detail::PrefValue;
using Clock = std::chrono::steady_clock;

// Longest key or string value in bytes, far below what the file accepts, so that no value can
// make every later commit fail.
constexpr size_t kMaxBytes = 16u << 20;

// After a failed commit, the per-frame commit waits this long before trying again.
constexpr auto kRetryDelay = std::chrono::seconds(1);

// Being transparent, together with std::equal_to<>, lets the containers look up a string_view
// without building a std::string. A string and a view of the same characters are guaranteed to
// hash alike.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

// Every key's current value, and what the next commit has to write.
struct Store {
    std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>> values;
    std::unordered_set<std::string, KeyHash, std::equal_to<>>            dirty;  // set or deleted
    bool              deleteAll = false;  // every row goes before the dirty keys are written
    int               commits   = 0;
    int               failures  = 0;  // commits failed in a row
    Clock::time_point retryAt;
    std::unique_ptr<PrefsDatabase> db;  // null for the in-memory store
    std::filesystem::path          file;
};

Store& S() {
    static Store store;
    return store;
}

void MarkDirty(std::string_view key) {
    Store& s = S();
    if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
}

// Floats compare by bits, so 0 and -0 differ.
bool SameValue(const PrefValue& stored, const PrefValue& value) {
    // The type is part of the value: int 1 and float 1.0f differ, so setting one over the other
    // replaces it and marks the key dirty.
    if (stored.index() != value.index()) return false;
    if (const float* a = std::get_if<float>(&stored)) {
        const float b = std::get<float>(value);
        return std::memcmp(a, &b, sizeof b) == 0;
    }
    return stored == value;
}

// Stores the value and marks the key dirty, unless the same value is there already. Setting 5 over
// a stored 5 returns early, so repeating it each frame causes no commit.
template <class T>
void Set(std::string_view key, T&& value) {
    if (key.size() > kMaxBytes) {
        Log::Warning("prefs: a key of {} bytes refused; keys hold at most {} bytes", key.size(),
                     kMaxBytes);
        return;
    }
    Store& s  = S();
    auto   it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), PrefValue(std::forward<T>(value)));
    } else {
        PrefValue v(std::forward<T>(value));
        if (SameValue(it->second, v)) return;
        it->second = std::move(v);
    }
    MarkDirty(key);
}

// Null both when the key is absent and when it holds another type, so GetInt on a key set by
// SetFloat gives the default. The pointer leads into the map and is good only until that entry
// changes; the getters copy from it at once.
template <class T>
const T* Find(std::string_view key) {
    Store& s  = S();
    auto   it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

bool Commit() {
    Store& s = S();
    if (!s.deleteAll && s.dirty.empty()) return false;
    if (s.db) {
        // The changes point into the dirty set and the value map instead of copying, so neither
        // may be altered until the database call returns.
        std::vector<PrefChange> changes;
        changes.reserve(s.dirty.size());
        for (const std::string& key : s.dirty) {
            // A dirty key with no entry in the map was deleted; the null pointer tells the
            // database to remove its row.
            auto it = s.values.find(key);
            changes.push_back({key, it == s.values.end() ? nullptr : &it->second});
        }
        std::string error;
        if (!s.db->Commit(s.deleteAll, changes, error)) {
            // Logged once per run of failures: a broken disk must not flood the log every frame.
            if (s.failures++ == 0) {
                Log::Error(
                    "prefs: commit of {} changed keys to '{}' failed: {}; keeping them to "
                    "retry",
                    changes.size(), s.file.string(), error);
            }
            // CommitIfDirty waits for this time; Save and Close try again at once.
            s.retryAt = Clock::now() + kRetryDelay;
            return false;
        }
        if (s.failures > 0) {
            Log::Info("prefs: commit to '{}' succeeded after {} failed attempts", s.file.string(),
                      s.failures);
        }
    }
    s.failures  = 0;
    s.deleteAll = false;
    s.dirty.clear();
    ++s.commits;
    return true;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // SQLite stores a bound NaN as NULL, which ReadValue would reject as not a float, so the key
    // would be missing after the next load.
    if (std::isnan(value)) {
        Log::Warning("prefs: SetFloat('{}') with NaN refused; the key keeps its value",
                     key.substr(0, 64));
        return;
    }
    Set(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (value.size() > kMaxBytes) {
        Log::Warning("prefs: SetString('{}') of {} bytes refused; strings hold at most {} bytes",
                     key.substr(0, 64), value.size(), kMaxBytes);
        return;
    }
    Set(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& s = S();
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s  = S();
    auto   it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    // The key has left the map but must still become dirty, or its row would stay in the file and
    // return on the next load.
    MarkDirty(key);
}

// Earlier pending changes are dropped because the wipe covers them; keys set afterwards become
// dirty again and are written after it. Set a, DeleteAll, Set b ends as one transaction that
// clears the table and inserts b.
void PlayerPrefs::DeleteAll() {
    Store& s = S();
    s.values.clear();
    s.dirty.clear();
    s.deleteAll = true;
}

void PlayerPrefs::Save() {
    Commit();
}

bool PlayerPrefs::OpenFile(const std::filesystem::path& file) {
    // The old store's changes must reach its file before the reset below discards them.
    Close();
    Store& s = S();
    s        = Store{};
    std::vector<PrefRow> rows;
    s.db = engine::detail::OpenPrefsFile(file, rows);
    if (!s.db) return false;
    s.file = file;
    s.values.reserve(rows.size());
    // Loaded values go straight into the map, not through Set, so opening a file leaves nothing
    // dirty.
    for (PrefRow& row : rows) s.values.emplace(std::move(row.key), std::move(row.value));
    return true;
}

void PlayerPrefs::UseMemory() {
    Close();
    S() = Store{};
}

bool PlayerPrefs::CommitIfDirty() {
    Store& s = S();
    if (s.failures > 0 && Clock::now() < s.retryAt) return false;
    return Commit();
}

void PlayerPrefs::Close() {
    Store& s = S();
    if (!s.db) return;
    Commit();
    // Still dirty after the commit means that it failed. The pending state is cleared below, so
    // this is the last point at which the loss can be reported.
    if (IsDirty()) {
        Log::Error("prefs: closed '{}' with unsaved changes ({} keys{})", s.file.string(),
                   s.dirty.size(), s.deleteAll ? ", after deleting all" : "");
    }
    // The values stay readable; with no file behind them there is nothing left to write.
    s.db.reset();
    s.file.clear();
    s.dirty.clear();
    s.deleteAll = false;
    s.failures  = 0;
}

bool PlayerPrefs::IsDirty() {
    const Store& s = S();
    return s.deleteAll || !s.dirty.empty();
}

int PlayerPrefs::CommitCount() {
    return S().commits;
}

std::filesystem::path PlayerPrefs::FilePath() {
    return S().file;
}

std::vector<std::string> PlayerPrefs::Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : S().values) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool PlayerPrefs::Describe(std::string_view key, std::string& type, std::string& text) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return false;
    if (const int* i = std::get_if<int>(&it->second)) {
        type = "int";
        text = std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&it->second)) {
        type = "float";
        // Gives the shortest text that reads back as the same float: 0.1f becomes "0.1", where
        // std::to_string would give "0.100000".
        text = fmt::format("{}", *f);
    } else {
        type = "string";
        text = std::get<std::string>(it->second);
    }
    return true;
}
