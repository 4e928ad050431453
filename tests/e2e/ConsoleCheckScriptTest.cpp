// The console's checks, by which a script says what it expects (each prints what it found, and a
// failed one makes the program's exit status 1), and aiming at the nearest object with a tag
// (the fallen aside).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "tests/e2e/GameRun.h"

namespace {

// The shipped resources with one scene of the test's own.
class CheckScene {
  public:
    // The positions are chosen for the aim test. From the origin NearCrate is 5 m away (3, 0, 4),
    // Guard 10 m and FarCrate 30 m. Chest, under DeadBodies, is only about 1.4 m away, so it would
    // be picked before Guard if the fallen were counted.
    CheckScene() : root_(ShippedBesideOwnScenes("check-resources")) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a program reads it.
        std::ofstream(root_ / "Scenes" / "Yard.json") << R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
          {"name": "FarCrate", "tag": "Wood", "transform": {"position": [0, 0, 30]},
           "components": [{"type": "BoxCollider"}]},
          {"name": "NearCrate", "tag": "Wood", "transform": {"position": [3, 0, 4]},
           "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]},
          {"name": "Guard", "tag": "Flesh", "transform": {"position": [0, 0, 10]},
           "components": [{"type": "BoxCollider"}]},
          {"name": "DeadBodies", "tag": "DeadBodies", "children": [{"name": "Fallen",
           "transform": {"position": [1, 0, 1]}, "children": [{"name": "Chest", "tag": "Flesh",
             "components": [{"type": "BoxCollider"}]}]}]},
          {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
           "children": [{"name": "Greeting", "components": [{"type": "RectTransform"},
             {"type": "Text", "fields": {"text": "Hello there"}}]}]}]})";
    }
    // Removes the stored preferences as well as the scene, so values set in one test are gone
    // before the next.
    ~CheckScene() { std::filesystem::remove_all(E2EDir()); }
    // The text becomes part of a shell command without quotes, so the path must contain no spaces.
    std::string Args() const { return "--resources " + root_.string() + " --scene Yard"; }

  private:
    std::filesystem::path root_;
};

// Decodes the wait status from pclose. A program ended by a signal, or one that could not be
// started, gives -1, which equals neither 0 nor 1 and so fails each case.
int ExitStatus(const GameRun& r) {
    return WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1;
}

// A script, the exit status it ends with and lines its output holds.
struct ScriptCase {
    // Used only to label a failure.
    const char*              name;
    std::string              script;
    // The decoded exit status: 1 once a check has failed, otherwise 0.
    int                      status;
    // Each is sought from the start of the output, so their order here is not checked.
    std::vector<std::string> lines;
};

// Runs each case's script, followed by `ending`, in the scene.
void ExpectScripts(const CheckScene& scene, std::span<const ScriptCase> cases,
                   const std::string& ending) {
    // Each case is a new program run, but all of them use one data folder, so a preference set by
    // one case is still there for the next. Cases that expect a missing preference therefore use a
    // name that no earlier case has set.
    for (const ScriptCase& c : cases) {
        GameRun r = RunGame(scene.Args(), c.script + ending);
        EXPECT_EQ(ExitStatus(r), c.status) << c.name << "\n" << r.output;
        for (const std::string& line : c.lines)
            EXPECT_NE(r.output.find(line), std::string::npos) << c.name << ": " << line << "\n"
                                                              << r.output;
    }
}

TEST(ConsoleCheckScript, ChecksSayWhatTheyFoundAndAFailureSetsTheExitStatus) {
    CheckScene       scene;
    // The values show how the checks compare. A stored 2.5 passes "is 2.50", so numbers are
    // compared by value and not by their text. A missing object is found as "(no object)", which
    // does not pass for false. A check with an unknown op prints an error and still makes the exit
    // status 1.
    const ScriptCase cases[] = {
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
    ExpectScripts(scene, cases, "quit\n");
}

// A block runs its lines up to its passes and stops before a pass once its condition holds; blocks
// nest, and a malformed block runs nothing.
TEST(ConsoleCheckScript, RepeatBlocksRunUntilTheirConditionHolds) {
    // In the first case, pass one sets n to 1, runs the inner block and then sets n to 3. The
    // condition is tested before pass two and holds, hence "after 1 passes"; the 1 set midway does
    // not matter. In the third case both bad blocks are skipped up to their own "end", so x stays
    // unset and the extra "end" is reported as having no "repeat".
    CheckScene       scene;
    const ScriptCase cases[] = {
        {"stops once the condition holds",
         "prefs set n int 0\nrepeat 10 until prefs n >= 3\nstep\nprefs set n int 1\n"
         "repeat 2\nstep\nend\nprefs set n int 3\nend\ncheck prefs n is 3\nquit\n",
         0,
         {"repeat: until prefs n >= 3 (found 3) held after 1 passes",
          "check passed: prefs n is 3"}},
        {"runs every pass when the condition never holds",
         "repeat 3 until scene is Elsewhere\nstep 2\nend\ncheck scene is Yard\nquit\n",
         0,
         {"repeat: 3 passes done", "check passed: scene is Yard"}},
        {"a block without a count, or with a bad condition, runs nothing",
         "repeat lots\nprefs set x int 1\nend\nrepeat 2 until count Wood about 2\n"
         "prefs set x int 2\nend\nend\ncheck prefs x is (none)\nquit\n",
         0,
         {"error: repeat takes <passes 1..100000>", "error: the op is one of is",
          "error: end without repeat", "check passed: prefs x is (none)"}},
        {"a block left open runs nothing, quit included",
         "repeat 2\nprefs set y int 1\nquit\n",
         0,
         {"error: repeat without end"}},
    };
    // No common ending here: the last case needs its "quit" inside the open block. That "quit" is
    // skipped with the block, and the program finishes when its input runs out.
    ExpectScripts(scene, cases, "");
}

TEST(ConsoleCheckScript, AimTurnsTowardTheNearestObjectWithTheTag) {
    CheckScene scene;
    // Wood has two candidates and must give the nearer, although NearCrate's collider is a
    // trigger. No object has the tag Hostage, which gives the error.
    GameRun    r = RunGame(scene.Args(), "aim Wood\naim Flesh\naim Hostage\nquit\n");
    // An "aim" without a target prints an error but leaves the status at 0, unlike a malformed
    // check.
    EXPECT_EQ(ExitStatus(r), 0) << "errors are not checks";
    EXPECT_NE(r.output.find("turned toward NearCrate (5.0 m)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("turned toward Guard (10.0 m)"), std::string::npos)
        << "the fallen under DeadBodies are passed over\n"
        << r.output;
    EXPECT_NE(r.output.find("error: no active object tagged 'Hostage'"), std::string::npos)
        << r.output;
}

}  // namespace
