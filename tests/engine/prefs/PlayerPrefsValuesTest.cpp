// Get/Set/Delete semantics and dirty tracking, run on both the in-memory and the file store.
// Reopen() goes through the file for the file store, so every check also covers persistence.

#include <functional>
#include <limits>

#include "engine/base/Log.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace {

using namespace prefs_test;

enum class Backend { Memory, File };

// Runs every TEST_P below once for each Backend, so both stores are held to the same semantics.
// Tests call Reopen where persistence matters and need not know which store they are on.
class PrefsValues : public PrefsTest, public ::testing::WithParamInterface<Backend> {
  protected:
    void SetUp() override {
        PrefsTest::SetUp();
        // The memory case adds nothing and relies on the base SetUp having left an empty store in
        // memory.
        if (GetParam() == Backend::File) {
            ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
        }
    }
    // Close commits pending changes, and opening the file again reads them back. The memory store
    // has nothing to read back from, so there it only saves; the values stay, and the same checks
    // hold after the call.
    void Reopen() {
        if (GetParam() == Backend::Memory) {
            PlayerPrefs::Save();
            return;
        }
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::OpenFile(StoreFile()));
    }
};

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsValues, ::testing::Values(Backend::Memory, Backend::File),
                         [](const auto& info) {
                             // Gives test names that end in /Memory or /File in place of an index.
                             return info.param == Backend::Memory ? "Memory" : "File";
                         });

TEST_P(PrefsValues, TypedGetsReturnTheValueOnlyForItsOwnType) {
    PlayerPrefs::SetInt("coins", 7);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("name", "Ada");
    PlayerPrefs::SetString("empty", "");

    struct Case {
        const char* key;
        int         i;
        float       f;
        const char* s;
        bool        has;
    };
    // Expected reads with the defaults -1, -1.5 and "none".
    const Case cases[] = {
        {"coins", 7, -1.5f, "none", true},
        {"volume", -1, 0.25f, "none", true},
        {"name", -1, -1.5f, "Ada", true},
        {"empty", -1, -1.5f, "", true},
        {"missing", -1, -1.5f, "none", false},
        {"Coins", -1, -1.5f, "none", false},  // keys are case-sensitive
    };
    // The first pass reads what was just set, the second what came through Reopen. Every getter is
    // tried on every key, so a read of the wrong type is seen to give the default and no
    // conversion: "coins" holds 7, yet GetFloat returns -1.5.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (pass ? " after reopen" : ""));
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.i);
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.5f), c.f);
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "none"), c.s);
            EXPECT_EQ(PlayerPrefs::HasKey(c.key), c.has);
        }
        Reopen();
    }
    // Without a default of the caller's own, a missing key reads as zero or as empty text.
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
}

TEST_P(PrefsValues, SetOfAnotherTypeReplacesValueAndType) {
    PlayerPrefs::SetInt("k", 1);
    // Puts the int into the store first, so that the later change of type has to replace an
    // existing row and not just a pending value.
    Reopen();
    PlayerPrefs::SetString("k", "text");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "text");
    PlayerPrefs::SetFloat("k", 1.0f);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("k"), 1.0f);
}

TEST_P(PrefsValues, DeleteKeyAndDeleteAllReachTheStore) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    // Commits all three keys, so that the deletes below have to remove stored rows.
    Reopen();

    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteKey("never-set");
    // Only the last state of a key may reach the store: if the pending delete of "b" won over the
    // set that follows, "back" would be lost on Reopen.
    PlayerPrefs::DeleteKey("b");
    PlayerPrefs::SetString("b", "back");  // deleted and set again before the commit
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetString("b"), "back");
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);

    PlayerPrefs::SetInt("lost", 4);  // set before DeleteAll, so it goes with everything else
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    PlayerPrefs::SetInt("c", 30);  // set after DeleteAll: written after the rows are gone
    PlayerPrefs::SetInt("d", 5);
    Reopen();
    for (const char* gone : {"a", "b", "lost"}) EXPECT_FALSE(PlayerPrefs::HasKey(gone)) << gone;
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 30);
    EXPECT_EQ(PlayerPrefs::GetInt("d"), 5);
}

TEST_P(PrefsValues, OnlyRealChangesMakeTheStoreDirtyAndCommit) {
    // A store just opened is clean, and the commit count starts at zero for each test.
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_FALSE(PlayerPrefs::CommitIfDirty());
    EXPECT_EQ(PlayerPrefs::CommitCount(), 0);

    struct Step {
        const char*           what;
        std::function<void()> action;
        bool                  dirties;
    };
    // The steps build on each other, so their order counts. "i" is the int 2 when it is set to
    // 2.0f, and the new type alone is a change. 0.0f and -0.0f are equal to ==, yet the sign
    // counts as a change as well. DeleteAll marks the store dirty even when it holds no key.
    const Step steps[] = {
        {"new int", [] { PlayerPrefs::SetInt("i", 1); }, true},
        {"same int", [] { PlayerPrefs::SetInt("i", 1); }, false},
        {"other int", [] { PlayerPrefs::SetInt("i", 2); }, true},
        {"same number as a float", [] { PlayerPrefs::SetFloat("i", 2.0f); }, true},
        {"new float 0", [] { PlayerPrefs::SetFloat("f", 0.0f); }, true},
        {"float -0", [] { PlayerPrefs::SetFloat("f", -0.0f); }, true},
        {"same float -0", [] { PlayerPrefs::SetFloat("f", -0.0f); }, false},
        {"new string", [] { PlayerPrefs::SetString("s", "x"); }, true},
        {"same string", [] { PlayerPrefs::SetString("s", "x"); }, false},
        {"reads", [] { (void)(PlayerPrefs::GetInt("i") + PlayerPrefs::HasKey("s")); }, false},
        {"delete a missing key", [] { PlayerPrefs::DeleteKey("missing"); }, false},
        {"delete a key", [] { PlayerPrefs::DeleteKey("s"); }, true},
        {"delete all", [] { PlayerPrefs::DeleteAll(); }, true},
        {"delete all of an empty store", [] { PlayerPrefs::DeleteAll(); }, true},
    };
    int commits = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.action();
        EXPECT_EQ(PlayerPrefs::IsDirty(), step.dirties);
        // CommitIfDirty tells whether it committed, so its result must match the dirty flag read
        // just before.
        EXPECT_EQ(PlayerPrefs::CommitIfDirty(), step.dirties);
        // The bool adds 0 or 1. Nine of the fourteen steps change something, so the count ends at
        // 9, and the Save below makes it 10.
        commits += step.dirties;
        EXPECT_EQ(PlayerPrefs::CommitCount(), commits);
        EXPECT_FALSE(PlayerPrefs::IsDirty());
        EXPECT_FALSE(PlayerPrefs::CommitIfDirty());
    }

    // Save commits once, and not at all when nothing changed.
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::Save();
    // Finds nothing left to write, so the two saves and the two keys add one commit in all.
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::CommitCount(), commits + 1);
    EXPECT_FALSE(PlayerPrefs::IsDirty());
}

TEST_P(PrefsValues, OutOfRangeValuesAreRefusedAndTheKeyKeepsItsValue) {
    const float       nan = std::numeric_limits<float>::quiet_NaN();
    // 16u << 20 is 16777216, so this text is one byte longer than 16 MiB. It serves as an
    // oversized value and as an oversized key.
    const std::string huge((16u << 20) + 1, 'x');
    PlayerPrefs::SetFloat("speed", 1.5f);
    PlayerPrefs::SetString("name", "Ada");
    // Leaves the store clean, so that in the loop a dirty flag could only come from a value that
    // should have been refused.
    PlayerPrefs::Save();

    struct Case {
        const char*           what;
        std::function<void()> set;
        // Text the warning has to contain: the key where it is short, but just "bytes" for the key
        // that is itself too long.
        const char*           logged;
    };
    const Case cases[] = {
        {"NaN over a float", [&] { PlayerPrefs::SetFloat("speed", nan); }, "speed"},
        {"NaN over a string", [&] { PlayerPrefs::SetFloat("name", -nan); }, "name"},
        {"NaN to a new key", [&] { PlayerPrefs::SetFloat("fresh", nan); }, "fresh"},
        {"oversized string", [&] { PlayerPrefs::SetString("name", huge); }, "name"},
        {"oversized key", [&] { PlayerPrefs::SetInt(huge, 1); }, "bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row, so the count of one warning belongs to that row alone.
        LogCapture log;
        c.set();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(PlayerPrefs::IsDirty());
    }
    // Checks the stored state too: "name" is still a string after both a NaN and an oversized text
    // were tried on it.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada");
    EXPECT_FALSE(PlayerPrefs::HasKey("fresh"));
}

}  // namespace
