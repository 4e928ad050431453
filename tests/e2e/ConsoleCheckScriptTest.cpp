// The console's checks, by which a script says what it expects (each prints what it found, and a
// failed one makes the program's exit status 1), and aiming at the nearest object with a tag.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/GameRun.h"

namespace {

// The shipped resources with one scene of the test's own.
class CheckScene {
  public:
    CheckScene() : root_(E2EDir() / "check-resources") {
        namespace fs = std::filesystem;
        fs::create_directories(root_ / "Scenes");
        for (const auto& entry : fs::directory_iterator(GAME_RESOURCES_DIR))
            if (entry.path().filename() != "Scenes")
                fs::create_symlink(entry.path(), root_ / entry.path().filename());
        std::ofstream(root_ / "Scenes" / "Yard.json") << R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
          {"name": "FarCrate", "tag": "Wood", "transform": {"position": [0, 0, 30]},
           "components": [{"type": "BoxCollider"}]},
          {"name": "NearCrate", "tag": "Wood", "transform": {"position": [3, 0, 4]},
           "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]},
          {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
           "children": [{"name": "Greeting", "components": [{"type": "RectTransform"},
             {"type": "Text", "fields": {"text": "Hello there"}}]}]}]})";
    }
    ~CheckScene() { std::filesystem::remove_all(E2EDir()); }
    std::string Args() const { return "--resources " + root_.string() + " --scene Yard"; }

  private:
    std::filesystem::path root_;
};

int ExitStatus(const GameRun& r) {
    return WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1;
}

TEST(ConsoleCheckScript, ChecksSayWhatTheyFoundAndAFailureSetsTheExitStatus) {
    CheckScene scene;
    const struct {
        const char*              name;
        std::string              script;
        int                      status;
        std::vector<std::string> lines;
    } cases[] = {
        // A text on the screen is checked without the quotes the screen shows around it.
        {"all hold",
         "prefs set coins int 5\nprefs set rate float 2.5\n"
         "check scene is Yard\ncheck prefs coins >= 5\ncheck prefs rate is 2.50\n"
         "check field NearCrate BoxCollider isTrigger is true\ncheck count Wood is 2\n"
         "check screen lacks Yard-never-shown\n"
         "check screen has text Hud/Greeting \"Hello there\"\n",
         0,
         {"check passed: scene is Yard (found Yard)", "check passed: prefs coins >= 5 (found 5)",
          "check passed: prefs rate is 2.50 (found 2.5)",
          "check passed: NearCrate BoxCollider isTrigger is true (found true)",
          "check passed: count Wood is 2 (found 2)",
          "check passed: screen has \"text Hud/Greeting Hello there\""}},
        {"one fails",
         "check count Wood is 2\ncheck count Wood < 2\ncheck scene not Yard\n",
         1,
         {"check passed: count Wood is 2", "check FAILED: count Wood < 2 (found 2)",
          "check FAILED: scene not Yard (found Yard)"}},
        {"what is missing is found as missing",
         "check prefs never is 1\ncheck field Nothing BoxCollider isTrigger is false\n"
         "check field FarCrate Camera depth is 0\n",
         1,
         {"check FAILED: prefs never is 1 (found (none))", "(found (no object))",
          "(found (no component))"}},
        {"a bad op or a text compared as a number",
         "check count Wood about 2\ncheck scene > 3\n",
         1,
         {"error: the op is one of is, not, >=, <=, >, <; not 'about'",
          "error: > compares numbers; found 'Yard'"}},
    };
    for (const auto& c : cases) {
        GameRun r = RunGame(scene.Args(), c.script + "quit\n");
        EXPECT_EQ(ExitStatus(r), c.status) << c.name << "\n" << r.output;
        for (const std::string& line : c.lines)
            EXPECT_NE(r.output.find(line), std::string::npos) << c.name << ": " << line << "\n"
                                                              << r.output;
    }
}

TEST(ConsoleCheckScript, AimTurnsTowardTheNearestObjectWithTheTag) {
    CheckScene scene;
    GameRun    r = RunGame(scene.Args(), "aim Wood\naim Hostage\nquit\n");
    EXPECT_EQ(ExitStatus(r), 0) << "errors are not checks";
    EXPECT_NE(r.output.find("turned toward NearCrate (5.0 m)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("error: no active object tagged 'Hostage'"), std::string::npos)
        << r.output;
}

}  // namespace
