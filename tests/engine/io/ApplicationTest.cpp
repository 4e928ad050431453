/*
 * Checks how the folder for saved data and the folder for streaming assets are picked among an
 * explicit path, environment variables and a default. The fixture starts each test with the
 * overrides unset and HOME inside a temporary folder, so the default for saved data lands there
 * too. Both paths are static state of Application, so a test that changes a variable calls
 * ResetPaths before it asks again. Saved data has its folder created, which is why the disk is
 * looked at after the path was asked for.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/io/Application.h"
#include "engine/io/Resources.h"
#include "tests/engine/io/IoTestSupport.h"

namespace {

namespace fs = std::filesystem;

class ApplicationTest : public ::testing::Test {
  protected:
    ApplicationTest() {
        // Nothing of the real environment may leak in, nor any folder be created outside dir_.
        env_.Set("GAME_DATA_DIR", std::nullopt);
        env_.Set("GAME_STREAMING_DIR", std::nullopt);
        env_.Set("XDG_DATA_HOME", std::nullopt);
        env_.Set("HOME", (dir_ / "home").string());
        Application::ResetPaths();
    }
    // This body runs while the members still exist. After it env_ puts the variables back, and
    // then dir_ deletes the folder, as members go in reverse order of declaration.
    ~ApplicationTest() override {
        Application::ResetPaths();
        Resources::SetRoot({});
    }

    TempDir   dir_;
    ScopedEnv env_;
};

TEST_F(ApplicationTest, PersistentFolderRuleAndCreation) {
    // Each step adds a stronger source; after ResetPaths the folder follows the strongest one.
    LogCapture log;
    const auto expect = [&](const fs::path& below) {
        EXPECT_EQ(Application::persistentDataPath(), dir_ / below);
        EXPECT_TRUE(fs::is_directory(dir_ / below));
    };
    expect("home/.local/share/fpsgame");
    env_.Set("XDG_DATA_HOME", (dir_ / "xdg").string());
    Application::ResetPaths();
    expect("xdg/fpsgame");
    // GAME_DATA_DIR names the folder itself, so no fpsgame is added as it is below XDG_DATA_HOME.
    env_.Set("GAME_DATA_DIR", (dir_ / "env data").string());
    Application::ResetPaths();
    expect("env data");
    Application::SetPersistentDataPath(dir_ / "explicit/data");
    expect("explicit/data");
    EXPECT_TRUE(log.Lines().empty());

    // An empty explicit path goes back to the environment, as does ResetPaths.
    Application::SetPersistentDataPath({});
    expect("env data");
    Application::SetPersistentDataPath(dir_ / "explicit/data");
    Application::ResetPaths();
    expect("env data");
}

TEST_F(ApplicationTest, PersistentFolderFallsBackToTheCurrentFolderWithoutHome) {
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process, so it is put back before the checks. The
    // directory check therefore passes only if the returned path is absolute.
    fs::current_path(dir_.Path());
    env_.Set("HOME", std::nullopt);
    Application::ResetPaths();
    const fs::path path = Application::persistentDataPath();
    fs::current_path(previous);

    EXPECT_EQ(path, dir_ / "fpsgame-data");
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(ApplicationTest, RelativeXdgDataHomeIsIgnored) {
    // With the relative value passed over, the choice falls to HOME.
    env_.Set("XDG_DATA_HOME", "relative/xdg");
    Application::ResetPaths();
    EXPECT_EQ(Application::persistentDataPath(), dir_ / "home/.local/share/fpsgame");
}

TEST_F(ApplicationTest, UncreatableFolderIsLoggedAndStillReturned) {
    // A regular file in the place of a parent makes the creation fail whatever rights the user
    // has.
    WriteFile(dir_ / "file", "x");
    Application::SetPersistentDataPath(dir_ / "file/data");
    LogCapture log;
    EXPECT_EQ(Application::persistentDataPath(), dir_ / "file/data");
    EXPECT_EQ(Application::persistentDataPath(), dir_ / "file/data");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);  // once, not on every ask
    EXPECT_TRUE(log.Contains((dir_ / "file/data").string()));
}

TEST_F(ApplicationTest, StreamingFolderRule) {
    Resources::SetRoot(dir_ / "res");
    EXPECT_EQ(Application::streamingAssetsPath(), dir_ / "res/StreamingAssets");
    Resources::SetRoot(dir_ / "other res");  // the default follows the root
    EXPECT_EQ(Application::streamingAssetsPath(), dir_ / "other res/StreamingAssets");

    // The root stays set, so this also shows the variable outranking the default.
    env_.Set("GAME_STREAMING_DIR", (dir_ / "env streaming").string());
    Application::ResetPaths();
    EXPECT_EQ(Application::streamingAssetsPath(), dir_ / "env streaming");

    Application::SetStreamingAssetsPath(dir_ / "explicit");
    EXPECT_EQ(Application::streamingAssetsPath(), dir_ / "explicit");
    EXPECT_FALSE(fs::exists(dir_ / "explicit"));  // read-only data: never created

    Application::ResetPaths();
    EXPECT_EQ(Application::streamingAssetsPath(), dir_ / "env streaming");

    // An address is no folder: it stays as given, not made absolute.
    Application::SetStreamingAssetsPath("http://127.0.0.1:8080/streaming");
    EXPECT_EQ(Application::streamingAssetsPath().string(), "http://127.0.0.1:8080/streaming");
}

}  // namespace
