// The program started as a player starts it: through the splash into the main menu, then, with
// the first-run steps done, from Play through a chapter to the start of mission 1.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/GameRun.h"

namespace {

// The shipped resources, with intro scenes of their own where the build has none yet.
class MenuResources {
  public:
    MenuResources() : root_(ShippedBesideOwnScenes("menu-resources")) {
        namespace fs = std::filesystem;
        // Links the scenes one by one into a real directory, so that a stub can stand beside them
        // without being written into the shipped folder.
        for (const auto& entry : fs::directory_iterator(fs::path(GAME_RESOURCES_DIR) / "Scenes"))
            fs::create_symlink(entry.path(), root_ / "Scenes" / entry.path().filename());
        // The existence check follows the links, so a shipped intro is kept; opening it for
        // writing would empty the shipped file through its link.
        for (const char* intro : {"GameIntro", "MissionIntro"})
            if (!fs::exists(root_ / "Scenes" / (std::string(intro) + ".json")))
                std::ofstream(root_ / "Scenes" / (std::string(intro) + ".json"))
                    << R"({"objects": []})";
    }
    // Removing the tree deletes the links themselves, not the scenes they point to.
    ~MenuResources() { std::filesystem::remove_all(E2EDir()); }
    std::string Args() const { return "--resources " + root_.string(); }

  private:
    std::filesystem::path root_;
};

// Each fragment must appear in the output after the one before it.
void ExpectInOrder(const GameRun& r, const std::vector<std::string>& fragments) {
    // A bad exit status is reported without returning, so the order check still runs.
    EXPECT_EQ(r.status, 0) << r.output;
    size_t from = 0;
    for (const std::string& f : fragments) {
        const size_t at = r.output.find(f, from);
        // Returns from this helper only; the calling test goes on.
        ASSERT_NE(at, std::string::npos) << "expected '" << f << "' after:\n"
                                         << r.output.substr(from);
        // Continues after the match, so a fragment listed twice needs two occurrences, as with the
        // two "scene: SplashScene" below.
        from = at + f.size();
    }
}

// The splash still shows at 2.9 s and the menu has taken over by 3.1 s. The newline ending the
// Shop fragment matters: it rules out a "(not interactable)" after the label, which Play and
// Training do carry.
TEST(MenuRun, ANewUserReachesTheMenuThroughTheSplash) {
    MenuResources res;
    GameRun       r = RunGame(res.Args(), "scene\nrun 2.9\nscene\nrun 0.2\nscreen\nquit\n");
    ExpectInOrder(r, {"scene: SplashScene", "scene: SplashScene", "scene: Menu 1",
                      "button MenuCanvas/MainPanel/Play \"Play\" (not interactable)\n",
                      "button MenuCanvas/MainPanel/Shop \"Shop\"\n",
                      "button MenuCanvas/MainPanel/Training \"Training\" (not interactable)\n",
                      "panel MenuCanvas/LanguageChooser\n",
                      "button MenuCanvas/LanguageChooser/FirstEnglish \"English\"\n"});
}

// The preferences are set before the clock runs, so they are in place when the menu appears. Play
// opens on the mission list, so the script taps Back to reach the chapters before it picks one.
TEST(MenuRun, PlayThenAChapterStartsMissionOne) {
    MenuResources     res;
    const std::string script =
        "prefs set firstTimeLanguage int 1\n"
        "prefs set ShopTutorial int 1\n"
        "prefs set TrainingDone int 1\n"
        "prefs set TutorialComplete int 1\n"
        "run 3.1\n"
        "tap Play\n"
        "screen\n"
        "tap MenuCanvas/MissionMap/Back\n"
        "screen\n"
        "tap Chapter1\n"
        "tap k_JungleDay_Easy\n"
        "run 1.1\n"
        "scene\n"
        "prefs get currentLevel\n"
        "quit\n";
    GameRun r = RunGame(res.Args(), script);
    ExpectInOrder(
        r,
        {"tapped MenuCanvas/MainPanel/Play", "text MenuCanvas/MissionMap/Title \"SELECT MISSION\"",
         "tapped MenuCanvas/MissionMap/Back", "text MenuCanvas/MissionMap/Title \"SELECT CHAPTER\"",
         "tapped MenuCanvas/MissionMap/ChaptersCanvas/Chapter1",
         "tapped MenuCanvas/MissionMap/MissionsCanvas/List0/Content0/k_JungleDay_Easy",
         "scene: GameIntro", "currentLevel (int) = 1"});
}

}  // namespace
