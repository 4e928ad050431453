// The older immediate-mode HUD through the game program: `screen` lists its GUI and `tap` presses
// its caption-less buttons by style, in a mission scene of the test's own: pause, resume, the
// success screen, retry and home.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/GameRun.h"

namespace {

const char* kScene = R"({"objects": [
  {"id": 1, "name": "Joystick"},
  {"name": "HUD", "components": [{"type": "GUI_Controller", "fields": {
     "joystick": {"ref": 1}, "BG": "GUI/PauseBG", "counterbg": "GUI/Counter"}}]}
]})";

// The shipped game data beside a scene folder of the test's own, with an empty menu to go home to.
std::string Resources() {
    const auto dir = ShippedBesideOwnScenes("resources");
    std::ofstream(dir / "Scenes" / "OlderHud.json") << kScene;
    std::ofstream(dir / "Scenes" / "Menu 1.json") << R"({"objects": []})";
    return dir.string();
}

// The output from a marker on, up to the next marker.
std::string After(const std::string& output, const std::string& marker) {
    const size_t at = output.find(marker);
    if (at == std::string::npos) return "";
    const size_t end = output.find("tapped", at + marker.size());
    return output.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(OlderHudScript, PauseResumeSuccessRetryAndHomeThroughScreenAndTap) {
    const std::string res = Resources();
    const std::string script =
        "step\nscreen\n"
        "tap pausebtnstyle\nstep\nscreen\n"
        "tap resumestyle\nrun 1.2\nscreen\n"
        "tap retrystyle\nstep\nscreen\n"
        "tap pausebtnstyle\ntap homestyle\nstep\nscreen\nquit\n";
    GameRun r = RunGame("--resources " + res + " --scene OlderHud", script);
    std::filesystem::remove_all(E2EDir());
    ASSERT_EQ(r.status, 0) << r.output;

    // Play: the HUD's kill counter and the pause button, known by its style.
    const size_t first = r.output.find("scene: OlderHud");
    ASSERT_NE(first, std::string::npos) << r.output;
    const std::string play = r.output.substr(first, r.output.find("tapped") - first);
    EXPECT_NE(play.find("gui texture \"GUI/Counter\""), std::string::npos) << play;
    EXPECT_NE(play.find("style pausebtnstyle"), std::string::npos) << play;

    const std::string paused = After(r.output, "tapped gui button \"pausebtnstyle\"");
    EXPECT_NE(paused.find("gui label \"Game Paused\""), std::string::npos) << r.output;
    EXPECT_NE(paused.find("style resumestyle"), std::string::npos) << paused;
    EXPECT_EQ(paused.find("style pausebtnstyle"), std::string::npos) << paused;

    const std::string won = After(r.output, "tapped gui button \"resumestyle\"");
    EXPECT_NE(won.find("gui label \"Mission Success\""), std::string::npos) << won;
    EXPECT_NE(won.find("style nextstyle"), std::string::npos) << won;

    const std::string again = After(r.output, "tapped gui button \"retrystyle\"");
    EXPECT_NE(again.find("scene: OlderHud"), std::string::npos) << again;
    EXPECT_NE(again.find("style pausebtnstyle"), std::string::npos) << "play again: " << again;

    const std::string home = After(r.output, "tapped gui button \"homestyle\"");
    EXPECT_NE(home.find("scene: Menu 1"), std::string::npos) << home;
}

}  // namespace
