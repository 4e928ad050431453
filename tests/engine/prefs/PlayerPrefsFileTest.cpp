// The file store: exact round trips, folder creation, failed opens, recovery of unreadable files,
// rows that hold no usable value, and commits that fail.

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <variant>

#include "engine/base/Log.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace {

using namespace prefs_test;

// Compares the bytes, because == calls -0.0f and 0.0f equal and would hide a lost sign.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(PrefsTest, ValuesSurviveCloseAndReopenExactly) {
    using Value                                   = std::variant<int, float, std::string>;
    using Lim                                     = std::numeric_limits<float>;
    // The values sit where a detour through text or a wider type tends to lose something: the ends
    // of the int range, subnormals, infinities, and the float next to 1, which needs about nine
    // decimal digits to come back. The quotes, "?1" and ":name" would go wrong if keys or values
    // were pasted into the SQL text.
    const std::pair<std::string, Value> entries[] = {
        {"int.min", std::numeric_limits<int>::min()},
        {"int.max", std::numeric_limits<int>::max()},
        {"int.minus-one", -1},
        {"float.minus-zero", -0.0f},
        {"float.denorm-min", Lim::denorm_min()},
        {"float.minus-denorm", -Lim::denorm_min()},
        {"float.min-normal", Lim::min()},
        {"float.max", Lim::max()},
        {"float.lowest", Lim::lowest()},
        {"float.tenth", 0.1f},
        {"float.third", -1.0f / 3.0f},
        {"float.after-one", std::nextafter(1.0f, 2.0f)},
        {"float.inf", Lim::infinity()},
        {"float.minus-inf", -Lim::infinity()},
        {"string.quotes", std::string("it's \"quoted\" ''; --")},
        {"string.unicode", std::string("Grüße, 日本語, 🎮")},
        {"string.controls", std::string("line\nbreak\ttab\r\x01\x7f")},
        {"string.escapes", std::string("%s {} \\ ?1 :name @x $y")},
        {"string.empty", std::string()},
        {"a'; DROP TABLE prefs; --", 1},
        {"?1", 2},
        {"", 3},
        {"ключ 鍵", 4},
        {"string.long", std::string(100000, 'x')},
    };
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    for (const auto& [key, value] : entries) {
        // A variant holds one alternative at a time, so exactly one of these three calls runs for
        // each entry.
        if (auto* i = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *i);
        if (auto* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
        if (auto* s = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *s);
    }
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::FilePath().empty());
    EXPECT_EQ(PlayerPrefs::GetInt("?1"), 2) << "values stay readable after Close";

    // Drops the values that Close left in memory, so that the reads below can only be answered
    // from the file.
    PlayerPrefs::UseMemory();
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    EXPECT_EQ(log.Lines().size(), 0u);
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        if (auto* i = std::get_if<int>(&value)) {
            // The fallback 42 is not among the entries, so a lost key cannot pass for a stored
            // one.
            EXPECT_EQ(PlayerPrefs::GetInt(key, 42), *i);
        }
        if (auto* f = std::get_if<float>(&value)) {
            const float read = PlayerPrefs::GetFloat(key, 42.0f);
            EXPECT_TRUE(SameBits(read, *f)) << read << " != " << *f;
        }
        if (auto* s = std::get_if<std::string>(&value)) {
            EXPECT_EQ(PlayerPrefs::GetString(key, "default"), *s);
        }
    }
    PlayerPrefs::Close();
    RawDb raw(StoreFile());
    // One row for each entry: no two odd keys were merged and nothing extra was written.
    EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs"), std::to_string(std::size(entries)));
}

TEST_F(PrefsTest, OpenCreatesMissingFoldersAndUsesWal) {
    const fs::path file = dir_.Path() / "a" / "b" / "c" / "prefs.db";
    ASSERT_TRUE(PlayerPrefs::OpenFile(file));
    EXPECT_EQ(PlayerPrefs::FilePath(), file);
    PlayerPrefs::SetInt("x", 1);
    EXPECT_TRUE(PlayerPrefs::CommitIfDirty());
    // A second connection, opened while the store still holds the file, so it sees only what was
    // committed. The WAL mode is recorded in the database file itself, which is why this
    // connection can report it.
    RawDb raw(file);
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Query("SELECT value FROM prefs WHERE key = 'x'"), "1");
}

TEST_F(PrefsTest, SwitchingStoresCommitsTheOpenFile) {
    const fs::path other = dir_.Path() / "other.db";
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    PlayerPrefs::SetInt("first", 1);
    // There is no Save before the switch: opening another file has to commit "first" to the old
    // one and then drop it from memory. UseMemory below must do the same for "second".
    ASSERT_TRUE(PlayerPrefs::OpenFile(other));
    EXPECT_FALSE(PlayerPrefs::HasKey("first"));
    PlayerPrefs::SetInt("second", 2);
    PlayerPrefs::UseMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey("second"));

    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    EXPECT_EQ(PlayerPrefs::GetInt("first"), 1);
    ASSERT_TRUE(PlayerPrefs::OpenFile(other));
    EXPECT_EQ(PlayerPrefs::GetInt("second"), 2);
}

TEST_F(PrefsTest, AFileThatCannotBeOpenedLeavesAWorkingMemoryStore) {
    const fs::path blocker = dir_.Path() / "blocker";
    WriteBytes(blocker, "user data");
    fs::create_directories(dir_.Path() / "folder" / "inside");
    const fs::path paths[] = {
        blocker / "prefs.db",    // a parent that is a file
        dir_.Path() / "folder",  // the path itself is a folder
        fs::path(),              // no path at all
    };
    for (const fs::path& path : paths) {
        SCOPED_TRACE(path.string());
        // On the first pass this goes into the store left by SetUp, later into the memory store of
        // the failed open before. Either way a failed open must not carry the key over.
        PlayerPrefs::SetInt("before", 1);
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::OpenFile(path));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(path.empty() ? "no store file" : path.string()));
        EXPECT_TRUE(PlayerPrefs::FilePath().empty());
        EXPECT_FALSE(PlayerPrefs::HasKey("before"));
        PlayerPrefs::SetInt("k", 5);
        // A commit counts as done in memory too, so callers need no special case for a session
        // without a file.
        EXPECT_TRUE(PlayerPrefs::CommitIfDirty());
        EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
    }
    // Neither the file nor the folder in the way was changed, emptied or renamed; a folder moved
    // aside would show up as a second name or a missing one.
    EXPECT_EQ(ReadBytes(blocker), "user data");
    EXPECT_TRUE(fs::is_directory(dir_.Path() / "folder" / "inside"));
    EXPECT_EQ(FilesStartingWith(dir_.Path(), "folder").size(), 1u);
}

// Conditions under which a sound store cannot be opened for now; each makes it, and its undo
// runs once the open has been tried.
struct Obstacle {
    const char*                                           what;
    bool                                                  rootProof;  // root ignores file modes
    // Takes the path of a closed store, sets up the obstacle and returns its undo. The undo owns
    // whatever it needs, since the locals of make are gone by the time it runs.
    std::function<std::function<void()>(const fs::path&)> make;
};

TEST_F(PrefsTest, AStoreThatCannotBeOpenedNowIsLeftAsItIsAndTheSessionRunsInMemory) {
    const Obstacle obstacles[] = {
        {"a lock held by another connection", true,
         [](const fs::path& file) -> std::function<void()> {
             // A std::function must be copyable, so the connection sits in a shared_ptr. The copy
             // in the undo keeps it open, and with it the lock, after this lambda has returned.
             auto raw = std::make_shared<RawDb>(file);
             // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read. The exclusive
             // locking mode is what shuts them out, so it has to be set first.
             raw->Exec("PRAGMA locking_mode=EXCLUSIVE");
             raw->Exec("BEGIN EXCLUSIVE");
             return [raw]() mutable { raw.reset(); };  // closing lets go of the lock
         }},
        {"a folder where its journal goes", true,
         [](const fs::path& file) -> std::function<void()> {
             // SQLite keeps its write-ahead log in the file named after the database plus "-wal",
             // and a folder of that name cannot be opened as one.
             const fs::path wal = file.string() + "-wal";
             fs::remove(wal);
             fs::create_directory(wal);
             return [wal] { fs::remove(wal); };
         }},
        {"no permission to read it", false,
         [](const fs::path& file) -> std::function<void()> {
             fs::permissions(file, fs::perms::none);
             return
                 [file] { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); };
         }},
        {"no permission to write in its folder", false,
         [](const fs::path& file) -> std::function<void()> {
             const fs::path dir = file.parent_path();
             // The store file stays readable, but without write permission on the folder no
             // journal can be created beside it.
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
             return [dir] { fs::permissions(dir, fs::perms::owner_all); };
         }},
    };
    for (const Obstacle& o : obstacles) {
        SCOPED_TRACE(o.what);
        if (!o.rootProof && ::geteuid() == 0) {
            std::cout << "skipped as root (file modes do not hold): " << o.what << "\n";
            // Leaves out this row only; GTEST_SKIP would return from the test and take the
            // remaining rows along.
            continue;
        }
        TempDir        dir;
        const fs::path file = dir.Path() / "prefs.db";
        ASSERT_TRUE(PlayerPrefs::OpenFile(file));
        PlayerPrefs::SetInt("coins", 7);
        // SQLite folds the WAL back into the database when its last connection closes, so the
        // bytes taken below are those of a complete store.
        PlayerPrefs::Close();
        PlayerPrefs::UseMemory();
        const std::string original = ReadBytes(file);

        auto       undo = o.make(file);
        LogCapture log;
        // While the obstacle stands the checks are EXPECTs, which do not return on failure, so the
        // undo is reached.
        EXPECT_FALSE(PlayerPrefs::OpenFile(file));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("cannot open '" + file.string() + "'"));
        EXPECT_TRUE(log.Contains("keeping the store in memory"));
        EXPECT_TRUE(PlayerPrefs::FilePath().empty());
        PlayerPrefs::SetInt("session", 1);  // the session goes on in memory
        EXPECT_TRUE(PlayerPrefs::CommitIfDirty());
        EXPECT_EQ(PlayerPrefs::GetInt("session"), 1);
        // Must run before the file is read below, which the row without read permission would
        // prevent.
        undo();

        EXPECT_TRUE(MovedAside(dir.Path()).empty());
        EXPECT_TRUE(ReadBytes(file) == original) << "the store file changed";
        ASSERT_TRUE(PlayerPrefs::OpenFile(file));  // once the obstacle has gone
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 7);
        // What was set during the memory session stays there and is not merged into the file once
        // that opens again.
        EXPECT_FALSE(PlayerPrefs::HasKey("session"));
        PlayerPrefs::UseMemory();
    }
}

// Fixtures of files that are not a store of ours.
void Garbage(const fs::path& file) {
    std::string bytes(4096, '\0');
    // A fixed formula, so every run gets the same bytes: 13, then (7919 + 13) % 251 = 151, then
    // 38. That is not the header of an SQLite file, so it is refused as "not a database".
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
    WriteBytes(file, bytes);
}

// Builds a sound store and cuts it in half. The header at the front survives, so SQLite takes the
// file for a database and finds the damage only when it needs a page that is gone, hence
// "malformed".
void TruncatedStore(const fs::path& file) {
    {
        RawDb raw(file);
        // The page size has to be chosen before the first table is created. With 2000 values of
        // 100 characters the table takes some 200 pages of 1024 bytes or more, so the cut is sure
        // to remove pages in use.
        raw.Exec("PRAGMA page_size=1024");
        raw.Exec(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
            "WITHOUT ROWID");
        raw.Exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO prefs SELECT 'key' || i, 3, printf('%.100c', 'v') FROM n");
    }
    // Done after the block has closed the connection, so the file is complete when it is measured.
    fs::resize_file(file, fs::file_size(file) / 2);
}

TEST_F(PrefsTest, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char*                          what;
        std::function<void(const fs::path&)> make;
        const char*                          reason;  // a fragment of the logged reason
        bool                                 withWal;
    };
    const Case cases[] = {
        {"garbage bytes", Garbage, "not a database", false},
        {"garbage bytes with a journal file", Garbage, "not a database", true},
        {"a text file", [](const fs::path& f) { WriteBytes(f, "volume=0.5\nname=Ada\n"); },
         "not a database", false},
        {"a truncated store", TruncatedStore, "malformed", false},
        {"a database of other tables",
         [](const fs::path& f) {
             RawDb(f).Exec("CREATE TABLE scores(name, points); INSERT INTO scores VALUES('a', 1)");
         },
         "other tables (scores) and no prefs table", false},
        {"a prefs table of other columns",
         [](const fs::path& f) { RawDb(f).Exec("CREATE TABLE prefs(name TEXT, data BLOB)"); },
         "no column named key", false},
        {"a prefs table without a unique key",
         [](const fs::path& f) {
             // The columns are the right ones, but SQLite refuses an ON CONFLICT clause on a
             // column that has no unique constraint.
             RawDb(f).Exec("CREATE TABLE prefs(key TEXT, type INTEGER, value)");
         },
         "ON CONFLICT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir        dir;
        const fs::path file = dir.Path() / "prefs.db";
        c.make(file);
        // Written after the file was made, so that no connection of the fixture gets to read or
        // delete it.
        if (c.withWal) WriteBytes(file.string() + "-wal", "stale journal");
        const std::string original = ReadBytes(file);

        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::OpenFile(file));
        EXPECT_EQ(PlayerPrefs::FilePath(), file);
        // TruncatedStore wrote a key1. Rows are not salvaged from a broken file, so the new store
        // must not know it.
        EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(file.string())) << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains(c.reason)) << log.Lines()[0].text;

        const auto aside = MovedAside(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE, which keeps kilobytes of binary data out of a failure
        // message.
        EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the moved file differs";
        if (c.withWal) {  // the journal goes along untouched, not replayed into the fresh store
            EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), "stale journal");
        }

        PlayerPrefs::SetInt("fresh", 1);
        PlayerPrefs::Close();
        // The error of the first open is dropped, so that the check below shows the fresh store
        // opening in silence.
        log.Clear();
        ASSERT_TRUE(PlayerPrefs::OpenFile(file));
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        EXPECT_EQ(log.Lines().size(), 0u);
        PlayerPrefs::UseMemory();
    }
}

TEST_F(PrefsTest, AnEmptyFileIsAnEmptyStoreNotACorruptOne) {
    // SQLite itself takes a file of no bytes for an empty database, so there is nothing to move
    // aside; a warning and no error is expected.
    WriteBytes(StoreFile(), "");
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains("'" + StoreFile().string() + "' was an empty file"))
        << log.Lines()[0].text;
    EXPECT_TRUE(MovedAside(dir_.Path()).empty());
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::Close();

    log.Clear();  // once it holds keys it opens without a word
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(PrefsTest, RepeatedCorruptionNeverOverwritesAMovedAsideFile) {
    for (const char* bytes : {"first broken file", "second broken file", "third broken file"}) {
        // Lets go of the file opened in the round before, since its bytes are about to be
        // replaced.
        PlayerPrefs::UseMemory();
        WriteBytes(StoreFile(), bytes);
        ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    }
    const auto aside = MovedAside(dir_.Path());
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& f : aside) contents.push_back(ReadBytes(f));
    // The names of the moved files promise no order, so the contents are sorted; the expected list
    // is already alphabetical.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file",
                                                  "third broken file"}));
}

TEST_F(PrefsTest, RowsWithoutAUsableValueAreSkippedAndKeptInTheFile) {
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    PlayerPrefs::SetInt("good", 1);
    PlayerPrefs::Close();
    // Each row breaks one rule for the tags 1 (int), 2 (float) and 3 (string): 5000000000 is above
    // the int limit of 2147483647, 1e300 is above the float limit of about 3.4e38, and 9 is no
    // known tag. The last row is sound except that its key is the blob for "key".
    const char* badRows[] = {
        "('too-big', 1, 5000000000)", "('int-as-text', 1, '12')",     "('int-as-real', 1, 1.5)",
        "('null-int', 1, NULL)",      "('float-as-text', 2, 'x')",    "('float-too-big', 2, 1e300)",
        "('string-as-int', 3, 5)",    "('string-as-blob', 3, X'41')", "('unknown-type', 9, 1)",
        "(X'6b6579', 1, 1)",  // a blob key
    };
    {
        RawDb raw(StoreFile());
        for (const char* row : badRows) raw.Exec(std::string("INSERT INTO prefs VALUES ") + row);
    }

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    // One warning for each of the ten bad rows; the file as a whole still counts as good, so there
    // is no error.
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(std::size(badRows)));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
    for (const char* key : {"too-big", "int-as-text", "float-too-big", "string-as-int", "key"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    }
    PlayerPrefs::SetInt("good", 2);
    PlayerPrefs::Close();

    RawDb raw(StoreFile());
    // Ten bad rows and "good" make eleven: the commit of the changed key left the unusable rows
    // where they were.
    EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs"), std::to_string(std::size(badRows) + 1));
    EXPECT_TRUE(MovedAside(dir_.Path()).empty());
}

TEST_F(PrefsTest, AFailedCommitKeepsTheKeysDirtyForALaterRetry) {
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::Save();
    const int commits = PlayerPrefs::CommitCount();

    RawDb other(StoreFile());
    other.Exec("BEGIN IMMEDIATE");  // holds the write lock
    // One update, one insert and one delete, so the retry has to bring back each kind of change.
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::DeleteKey("gone");
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::CommitIfDirty());
    EXPECT_FALSE(PlayerPrefs::CommitIfDirty());  // too soon to retry: no second error
    PlayerPrefs::Save();                         // retries at once, fails again, quietly
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(StoreFile().string()));
    EXPECT_TRUE(PlayerPrefs::IsDirty());
    // Only commits that went through are counted, while reads already give the new value from
    // memory.
    EXPECT_EQ(PlayerPrefs::CommitCount(), commits);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);

    other.Exec("ROLLBACK");
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    // The three waiting changes go in as a single commit.
    EXPECT_EQ(PlayerPrefs::CommitCount(), commits + 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // Forgets the values in memory, so the last checks read what the retry wrote.
    PlayerPrefs::UseMemory();
    ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("b"), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
}

}  // namespace
