// Device and application facts and requests: the install's identifier, URLs, quit, the screen.

#include <regex>

#include "engine/io/Application.h"
#include "engine/render/Screen.h"
#include "engine/render/SystemInfo.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/engine/io/IoTestSupport.h"

namespace {

// Checks the facts the engine reports about the device and the application, and the requests a
// game makes of them. They are global state, so the tests change them, read them back and use
// Engine::Reset to return to the defaults. URL and quit requests are recorded and also handed to a
// callback, and the tests look at both sides. The device identifier lives in the PlayerPrefs
// store, so its test works on a real file in the fixture's folder.
class DeviceFactsTest : public EngineTest {
  protected:
    // The callbacks capture locals of the test body by reference, and those are gone by now, so
    // both are replaced with empty ones before the base class tears down.
    void TearDown() override {
        Application::SetURLOpener({});
        Application::SetQuitHandler({});
        EngineTest::TearDown();
    }
    TempDir dir_;
};

TEST_F(DeviceFactsTest, DeviceIdentifierIsMadeOncePerInstall) {
    const auto store = dir_ / "prefs.sqlite";
    ASSERT_TRUE(PlayerPrefs::OpenFile(store));
    // Capturing starts before the first request for the identifier, since that call makes it and
    // writes the log line.
    LogCapture        log;
    const std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_TRUE(log.Contains("made the install's device identifier"));
    EXPECT_FALSE(log.Contains(id)) << "the identifier reached the log";
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
    Engine::Step();  // the frame's commit
    // Closing after the commit makes the next OpenFile read the identifier back from disk.
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::OpenFile(store));  // the next run of the same install
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);

    // The identifier is deleted along with the other prefs, so the next request makes a different
    // one.
    PlayerPrefs::DeleteAll();  // a new install
    const std::string next = SystemInfo::deviceUniqueIdentifier();
    EXPECT_NE(next, id);
    EXPECT_EQ(next.size(), 32u);
    // Leaves the file before dir_ is destroyed, so the store is not open when its folder is
    // removed.
    PlayerPrefs::UseMemory();
}

TEST_F(DeviceFactsTest, OpenUrlIsRecordedAndHandedToTheOpenerOnly) {
    std::vector<std::string> opened;
    Application::SetURLOpener([&](const std::string& url) { opened.push_back(url); });
    LogCapture        log;
    // The empty URL is neither recorded nor handed on. The last one must arrive unchanged as a
    // single string, spaces and shell characters included.
    const std::string urls[] = {"market://details?id=com.fpsgame.app", "",
                                "https://example.org/a b; rm -rf /"};
    for (const std::string& u : urls) Application::OpenURL(u);
    const std::vector<std::string> expected = {urls[0], urls[2]};
    EXPECT_EQ(Application::openedURLs(), expected);
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);  // the empty one

    // With the two from above this makes 302 requests. The record holds 256 and still ends with
    // the newest, so the limit costs older entries.
    for (int i = 0; i < 300; ++i) Application::OpenURL("u" + std::to_string(i));
    EXPECT_EQ(Application::openedURLs().size(), 256u);
    EXPECT_EQ(Application::openedURLs().back(), "u299");
    Engine::Reset();
    EXPECT_TRUE(Application::openedURLs().empty());
}

TEST_F(DeviceFactsTest, QuitIsRecordedAndReachesTheHandler) {
    // Starts at a value that differs from the exit code, so the handler must have run for the
    // check to pass. Quit returns to its caller, which is why the test can go on.
    int handled = -1;
    Application::SetQuitHandler([&](int code) { handled = code; });
    Application::Quit(3);
    EXPECT_EQ(handled, 3);
    EXPECT_EQ(Application::quitRequests(), 1);
    EXPECT_EQ(Application::lastExitCode(), 3);
}

TEST_F(DeviceFactsTest, FactsAreSettableAndResetToTheDefaults) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    Application::SetSystemLanguage(ParseSystemLanguage("Turkish"));
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    Application::SetTargetFrameRate(60);
    Application::SetVersion("2.1");
    EXPECT_FALSE(Application::isMobilePlatform());
    EXPECT_STREQ(SystemLanguageName(Application::systemLanguage()), "Turkish");
    // A name that is not known gives Unknown instead of an error.
    EXPECT_EQ(ParseSystemLanguage("Klingon"), SystemLanguage::Unknown);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    Engine::Reset();
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    EXPECT_EQ(Application::internetReachability(),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Application::version(), "1.0");
}

TEST_F(DeviceFactsTest, ScreenRefusesImpossibleValues) {
    LogCapture log;
    // Refused as a whole because of the zero width: the earlier width stays and one warning is
    // logged. The negative dpi is treated the same way, which makes two.
    Screen::SetResolution(0, 720);
    Screen::SetDpi(-1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_FLOAT_EQ(Screen::dpi(), 320);
}

}  // namespace
