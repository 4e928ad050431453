/*
 * Opens an SQLite file as the store, loads its rows into memory and applies batches of changes as
 * single transactions. OpenPrefsFile drives the opening: it rules out unusable paths, calls
 * TryOpen and, when the error marks an existing file as bad, moves that file aside and tries once
 * more. TryOpen depends on its order: it checks the file before writing to it, then prepares the
 * statements, switches the journal mode and loads the rows. The prepared statements live as long
 * as the connection, and Commit reuses them through Run, which resets them after each step.
 */
#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/base/Log.h"

namespace engine::detail {
namespace {

namespace fs = std::filesystem;

// Type codes of the type column.
constexpr int kTypeInt    = 1;
constexpr int kTypeFloat  = 2;
constexpr int kTypeString = 3;

// ms to wait for a lock held by another connection; short, as commits run inside a frame.
constexpr int kBusyTimeoutMs = 50;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value) WITHOUT ROWID";

// Result codes that mean the file itself is damaged or not a store of ours. Locks, missing
// permissions, a journal that cannot be opened (SQLITE_CANTOPEN), a full disk or a read-only
// medium are not the file's fault and never get it moved aside.
bool IsBadFileCode(int code) {
    // The low byte of an extended result code is its primary code. SQLITE_IOERR_SHORT_READ is 522,
    // and 522 & 0xff gives 10, SQLITE_IOERR; the full code is then needed to tell failed reads
    // from other I/O errors.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // SQL against the file failed: its schema is not ours
        case SQLITE_MISMATCH:
            return true;
        case SQLITE_IOERR:
            return code == SQLITE_IOERR_SHORT_READ || code == SQLITE_IOERR_READ;
        default:
            return false;
    }
}

PrefsOpenError Failure(int code, std::string reason) {
    return {std::move(reason), IsBadFileCode(code)};
}

PrefsOpenError DbFailure(sqlite3* db, int code) {
    // SQLite leaves the handle null when it cannot allocate one, and then only the generic text
    // for the code is available. The message is copied into the error, so it outlives the
    // connection.
    return Failure(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

// Runs one statement of fixed text and returns the first column of its first row ("" if none).
bool QueryText(sqlite3* db, const char* sql, std::string& out, PrefsOpenError& error) {
    sqlite3_stmt* stmt = nullptr;
    int           rc   = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            out.assign(text ? reinterpret_cast<const char*>(text) : "");
            // One row is enough, so a row counts as finished and both good outcomes share the test
            // below.
            rc = SQLITE_DONE;
        } else if (rc == SQLITE_DONE) {
            out.clear();
        }
    }
    if (rc != SQLITE_DONE) error = DbFailure(db, rc);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// Checks the file's structure and that it holds our table or no table at all.
bool CheckFile(sqlite3* db, PrefsOpenError& error) {
    std::string check;
    if (!QueryText(db, "PRAGMA quick_check", check, error)) return false;
    // A sound file yields the single row "ok"; otherwise the rows describe problems, and the first
    // one goes into the reason.
    if (check != "ok") {
        error = Failure(SQLITE_CORRUPT, "integrity check failed: " + check);
        return false;
    }
    std::string others;
    if (!QueryText(db,
                   "SELECT group_concat(name, ', ') FROM sqlite_schema "
                   "WHERE type = 'table' AND name <> 'prefs' AND name NOT LIKE 'sqlite_%'",
                   others, error)) {
        return false;
    }
    std::string ours;
    if (!QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                   ours, error)) {
        return false;
    }
    // A new or empty file gives "0" and no other names, so it passes and gets its table later. A
    // file with only a table "scores" gives "0" and "scores" and is refused as foreign; one that
    // has both prefs and other tables passes.
    if (ours == "0" && !others.empty()) {
        error = Failure(SQLITE_ERROR, "it holds other tables (" + others + ") and no prefs table");
        return false;
    }
    return true;
}

// Converts one stored row to a value; false with a reason when the row is unusable.
bool ReadValue(sqlite3_stmt* stmt, PrefValue& value, std::string& reason) {
    const int type    = sqlite3_column_int(stmt, 1);
    // The storage class is read before the value, because the sqlite3_column calls may convert the
    // column, after which its reported type is no longer defined.
    const int storage = sqlite3_column_type(stmt, 2);
    switch (type) {
        case kTypeInt: {
            // Read as 64 bits so that the range check sees the real number: 3000000000 is refused
            // here, where a 32-bit read would have cut it down to some other value.
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (storage != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
                v > std::numeric_limits<int>::max()) {
                reason = "not a 32-bit integer";
                return false;
            }
            value = static_cast<int>(v);
            return true;
        }
        case kTypeFloat: {
            const double v = sqlite3_column_double(stmt, 2);
            // Whole numbers stored as integers are accepted too. A finite 1e39 is refused because
            // it exceeds the float range, while infinity passes, as SetFloat lets it be stored.
            if ((storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) || std::isnan(v) ||
                (std::isfinite(v) && std::abs(v) > std::numeric_limits<float>::max())) {
                reason = "not a float";
                return false;
            }
            value = static_cast<float>(v);
            return true;
        }
        case kTypeString: {
            if (storage != SQLITE_TEXT) {
                reason = "not a string";
                return false;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            // The byte count keeps text with embedded zero bytes whole. The copy is needed because
            // SQLite's buffer lasts only until the next step.
            value = std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
            return true;
        }
        default:
            reason = "unknown type " + std::to_string(type);
            return false;
    }
}

bool LoadRows(sqlite3* db, const fs::path& file, std::vector<PrefRow>& rows,
              PrefsOpenError& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    // The loop body sets rc back to SQLITE_OK to ask for another step. A failed prepare skips the
    // loop, and a failed step ends it, so rc afterwards is SQLITE_DONE only if the whole table was
    // read.
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
            Log::Warning("prefs: skipped a row without a text key in '{}'", file.string());
            rc = SQLITE_OK;
            continue;
        }
        PrefRow     row;
        std::string reason;
        row.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                       static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        if (ReadValue(stmt, row.value, reason)) {
            rows.push_back(std::move(row));
        } else {
            // The key is then absent from the store in memory: DeleteKey on it does nothing, but a
            // later Set overwrites the row and DeleteAll removes it.
            Log::Warning("prefs: skipped key '{}' in '{}': {}; the row is kept in the file",
                         row.key, file.string(), reason);
        }
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) error = DbFailure(db, rc);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// A name next to file, not yet taken by any file of a moved-aside store.
fs::path AsideName(const fs::path& file) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const std::string base = file.string() + ".corrupt-" + std::to_string(seconds);
    std::string       name = base;
    std::error_code   ec;
    // Renaming can replace an existing file, so the name must be free. A second move within the
    // same second gets "-1" after the seconds, a third "-2".
    for (int n = 1; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// Renames the file and its journal files; false with a reason if the file itself stays.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& reason) {
    aside = AsideName(file);
    std::error_code ec;
    // The main file goes first, so a failure here leaves the store and its journals together. The
    // connection must already be closed; TryOpen sees to that by destroying its object when it
    // fails.
    fs::rename(file, aside, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    // SQLite finds journals by the database's name. They take the new name to stay with their
    // data, and must leave the old one so that the fresh store does not meet a foreign journal.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = file.string() + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, aside.string() + suffix, ec);
        if (ec) {
            Log::Error("prefs: could not move '{}' aside: {}", from.string(), ec.message());
        }
    }
    return true;
}

// Binds the type code and the value as parameters 2 and 3.
void BindValue(sqlite3_stmt* stmt, const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(stmt, 2, kTypeInt);
        sqlite3_bind_int(stmt, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(stmt, 2, kTypeFloat);
        sqlite3_bind_double(stmt, 3, static_cast<double>(*f));  // exact: a float fits a double
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(stmt, 2, kTypeString);
        // SQLITE_STATIC makes SQLite use the string in place, so it must live until the statement
        // has run. The cast to int relies on PlayerPrefs refusing strings over 16 MiB.
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
}

}  // namespace

std::unique_ptr<PrefsDatabase> PrefsDatabase::TryOpen(const fs::path&       file,
                                                      std::vector<PrefRow>& rows,
                                                      PrefsOpenError&       error) {
    rows.clear();
    // Owns the connection from the start: each early return below destroys it, which closes the
    // handle, even one that sqlite3_open_v2 left behind on failure.
    std::unique_ptr<PrefsDatabase> self(new PrefsDatabase());
    int                            rc =
        sqlite3_open_v2(file.c_str(), &self->db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = DbFailure(self->db_, rc);
        return nullptr;
    }
    sqlite3* db = self->db_;
    // Without extended codes IsBadFileCode would see a plain SQLITE_IOERR for a short read and not
    // count the file as damaged.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not fold its journal in and delete it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Nothing is written before the file is known to be a store of ours, or empty.
    if (!CheckFile(db, error)) return nullptr;
    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = DbFailure(db, rc);
        return nullptr;
    }
    // Preparing against the table also checks its columns and its key constraint.
    if (!self->Prepare("BEGIN IMMEDIATE", &self->begin_, error) ||
        !self->Prepare("COMMIT", &self->commit_, error) ||
        !self->Prepare("ROLLBACK", &self->rollback_, error) ||
        !self->Prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) "
                       "DO UPDATE SET type = excluded.type, value = excluded.value",
                       &self->upsert_, error) ||
        !self->Prepare("DELETE FROM prefs WHERE key = ?1", &self->delete_, error) ||
        !self->Prepare("DELETE FROM prefs", &self->deleteAll_, error)) {
        // A prefs table with other columns fails here with SQLITE_ERROR, which marks the file as
        // bad and so leads to its being moved aside.
        return nullptr;
    }

    std::string mode;
    if (!QueryText(db, "PRAGMA journal_mode=WAL", mode, error)) return nullptr;
    // SQLite reports the mode now in force and may keep the old one, such as "delete", without
    // returning an error.
    if (mode != "wal") {
        Log::Warning("prefs: '{}' runs in journal mode '{}' instead of WAL", file.string(), mode);
    }
    if (!QueryText(db, "PRAGMA synchronous=NORMAL", mode, error) ||
        !LoadRows(db, file, rows, error)) {
        rows.clear();
        return nullptr;
    }
    // From here on, closing the last connection may fold the journal into the file and delete it
    // again, as SQLite does by default.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) {
        Log::Warning("prefs: '{}' is read-only; changes will not be saved", file.string());
    }
    return self;
}

// Statements must be finalized before sqlite3_close, which otherwise refuses and leaves the
// connection open. Finalizing null does nothing, so this also suits an object that TryOpen gave up
// on halfway.
PrefsDatabase::~PrefsDatabase() {
    for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, delete_, deleteAll_}) {
        sqlite3_finalize(s);
    }
    sqlite3_close(db_);
}

bool PrefsDatabase::Prepare(const char* sql, sqlite3_stmt** stmt, PrefsOpenError& error) {
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) error = DbFailure(db_, rc);
    return rc == SQLITE_OK;
}

bool PrefsDatabase::Run(sqlite3_stmt* stmt, std::string& error) {
    const int  rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    // The message must be taken before the calls below can replace it.
    if (!ok) error = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);  // the bound texts point into the caller's strings
    return ok;
}

bool PrefsDatabase::Commit(bool deleteAll, const std::vector<PrefChange>& changes,
                           std::string& error) {
    error.clear();
    // BEGIN IMMEDIATE asks for the write lock up front, so a lock held elsewhere shows here, after
    // at most the busy timeout, and before any row is touched. With no transaction begun there is
    // nothing to roll back.
    if (!Run(begin_, error)) return false;
    bool ok = !deleteAll || Run(deleteAll_, error);
    for (size_t i = 0; ok && i < changes.size(); ++i) {
        const PrefChange& c    = changes[i];
        sqlite3_stmt*     stmt = c.value ? upsert_ : delete_;
        sqlite3_bind_text(stmt, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
        if (c.value) BindValue(stmt, *c.value);
        ok = Run(stmt, error);
    }
    if (ok && Run(commit_, error)) return true;
    // Some errors, such as a full disk, make SQLite roll back by itself, while a busy COMMIT
    // leaves the transaction open. It must be ended, or the next BEGIN would fail. The rollback's
    // own message is discarded to keep the first cause.
    if (!sqlite3_get_autocommit(db_)) {
        std::string ignored;
        Run(rollback_, ignored);
    }
    return false;
}

std::unique_ptr<PrefsDatabase> OpenPrefsFile(const fs::path& file, std::vector<PrefRow>& rows) {
    if (file.empty()) {
        Log::Error("prefs: no store file given; keeping the store in memory");
        return nullptr;
    }
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::Error("prefs: cannot create the folder of '{}': {}; keeping the store in memory",
                   file.string(), ec.message());
        return nullptr;
    }
    // Taken before TryOpen, which creates a missing file; afterwards the two cases could not be
    // told apart.
    const bool existed = fs::exists(file, ec);
    if (existed && !fs::is_regular_file(file, ec)) {
        Log::Error("prefs: '{}' is not a regular file; keeping the store in memory", file.string());
        return nullptr;
    }

    // An empty file is a store with no keys (its pages may still be in the journal), worth a line.
    const bool     empty = existed && fs::file_size(file, ec) == 0 && !ec;
    PrefsOpenError error;
    if (auto db = PrefsDatabase::TryOpen(file, rows, error)) {
        if (empty && rows.empty())
            Log::Warning("prefs: '{}' was an empty file; it holds a fresh store now",
                         file.string());
        return db;
    }
    // Only a file that was there before and is itself at fault goes on to be moved aside.
    if (!existed || !error.badFile) {
        Log::Error("prefs: cannot open '{}': {}; keeping the store in memory", file.string(),
                   error.reason);
        return nullptr;
    }

    fs::path    aside;
    std::string moveReason;
    if (!MoveAside(file, aside, moveReason)) {
        Log::Error(
            "prefs: '{}' cannot be read ({}) nor moved aside ({}); left it untouched and "
            "keeping the store in memory",
            file.string(), error.reason, moveReason);
        return nullptr;
    }
    Log::Error("prefs: '{}' cannot be read ({}); moved it to '{}' and started a fresh store",
               file.string(), error.reason, aside.string());
    PrefsOpenError freshError;
    // Tried just once more, so a path that keeps failing cannot pile up moved files.
    if (auto db = PrefsDatabase::TryOpen(file, rows, freshError)) return db;
    Log::Error("prefs: cannot start a fresh store at '{}': {}; keeping the store in memory",
               file.string(), freshError.reason);
    return nullptr;
}

}  // namespace engine::detail
