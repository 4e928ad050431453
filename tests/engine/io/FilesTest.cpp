/*
 * Checks the file helpers on a real temporary folder: atomic writes, reads, existence checks,
 * removal and folder creation. The helpers report a failure by their return value and by an error
 * in the log, so a LogCapture is started before the calls it judges. Starting files are laid down
 * with WriteFile and the standard library, which keeps them independent of the helpers under test.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "tests/engine/io/IoTestSupport.h"

namespace {

TEST(FilesTest, WriteAtomicReplacesTheWholeFileAndCreatesFolders) {
    TempDir           dir;
    const auto        file = dir / "saves/slot 1/progress.json";
    // The length is given because a plain C string would end at the zero byte and leave just "a".
    const std::string binary("a\0b\xff\n", 5);
    LogCapture        log;

    ASSERT_TRUE(Files::WriteAtomic(file, std::string(10000, 'x')));
    EXPECT_EQ(Files::ReadAll(file), std::string(10000, 'x'));
    // A shorter write leaves no tail of the longer one; bytes pass unchanged.
    ASSERT_TRUE(Files::WriteAtomic(file, binary));
    EXPECT_EQ(Files::ReadAll(file), binary);
    ASSERT_TRUE(Files::WriteAtomic(file, ""));
    // The empty string differs from nullopt, so an empty file does not read as a missing one.
    EXPECT_EQ(Files::ReadAll(file), "");

    // The whole tree is listed, so a temporary file left by one of the three writes would show up.
    EXPECT_EQ(Entries(dir.Path()),
              (std::vector<std::string>{"saves", "saves/slot 1", "saves/slot 1/progress.json"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(FilesTest, WriteAtomicKeepsTheOldFilesPermissions) {
    TempDir    dir;
    const auto file = dir / "config.txt";
    WriteFile(file, "old");
    // Owner-only rights differ from what a new file gets under a usual umask, so a replacement
    // made with default rights would fail the check.
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(Files::WriteAtomic(file, "new"));
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Each failure returns false, logs one error naming the file, and leaves the folder as it was.
TEST(FilesTest, FailedWriteLogsAndLeavesNothingBehind) {
    struct Case {
        const char* target;
        const char* why;
    };
    const Case cases[] = {
        {"blocker/data.json", "a parent folder is a regular file"},
        {"blocker/deeper/data.json", "a grandparent folder is a regular file"},
        {"occupied", "the target is a folder with content"},
        {"occupied/", "the target has no file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh folder for each case keeps the damage of one failure out of the next.
        TempDir dir;
        WriteFile(dir / "blocker", "keep me");
        WriteFile(dir / "occupied/old.txt", "keep me too");
        const auto before = Entries(dir.Path());
        LogCapture log;

        EXPECT_FALSE(Files::WriteAtomic(dir / c.target, "new"));
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains((dir / c.target).string()));
        EXPECT_EQ(Entries(dir.Path()), before);
        EXPECT_EQ(Files::ReadAll(dir / "blocker"), "keep me");
        EXPECT_EQ(Files::ReadAll(dir / "occupied/old.txt"), "keep me too");
    }
}

TEST(FilesTest, ReadAllIsQuietForMissingFilesAndLogsReadErrors) {
    TempDir dir;
    WriteFile(dir / "file", "x");
    LogCapture log;
    EXPECT_EQ(Files::ReadAll(dir / "missing"), std::nullopt);
    // A path running through a regular file counts as missing, not as a read error.
    EXPECT_EQ(Files::ReadAll(dir / "file/below a file"), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());

    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(Files::ReadAll(dir / "folder"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains((dir / "folder").string()));
}

TEST(FilesTest, RemoveAndCreateDirectories) {
    TempDir dir;
    WriteFile(dir / "file", "x");
    WriteFile(dir / "full/inner", "x");
    LogCapture log;

    EXPECT_TRUE(Files::CreateDirectories(dir / "a/b/c"));
    // std::filesystem::create_directories returns false when it makes nothing new, so its result
    // alone cannot be handed on.
    EXPECT_TRUE(Files::CreateDirectories(dir / "a/b/c"));  // already there
    EXPECT_TRUE(Files::Exists(dir / "a/b/c"));
    EXPECT_TRUE(Files::Remove(dir / "file"));
    EXPECT_FALSE(Files::Exists(dir / "file"));
    EXPECT_TRUE(Files::Remove(dir / "file"));  // nothing there is success
    EXPECT_TRUE(log.Lines().empty());

    // The file was removed above and is needed again, now as the obstacle to both folder
    // creations.
    WriteFile(dir / "file", "x");
    EXPECT_FALSE(Files::CreateDirectories(dir / "file/sub"));
    EXPECT_FALSE(Files::CreateDirectories(dir / "file"));
    EXPECT_FALSE(Files::Remove(dir / "full"));  // never removes a folder's content
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(Files::Exists(dir / "full/inner"));
}

}  // namespace
