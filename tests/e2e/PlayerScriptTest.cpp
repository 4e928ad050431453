// A mission scene with the player rig, played through the game program's console: walking,
// looking, jumping and firing as a player would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/e2e/GameRun.h"

namespace {

// The shipped resources with a Scenes folder of the test's own.
class SceneResources {
  public:
    SceneResources() : root_(E2EDir() / "player-resources") {
        namespace fs = std::filesystem;
        fs::create_directories(root_ / "Scenes");
        for (const auto& entry : fs::directory_iterator(GAME_RESOURCES_DIR))
            if (entry.path().filename() != "Scenes")
                fs::create_symlink(entry.path(), root_ / entry.path().filename());
    }
    ~SceneResources() { std::filesystem::remove_all(E2EDir()); }
    void Scene(const std::string& name, const std::string& json) const {
        std::ofstream(root_ / "Scenes" / (name + ".json")) << json;
    }
    std::string Args(const std::string& scene) const {
        return "--resources " + root_.string() + " --scene " + scene;
    }

  private:
    std::filesystem::path root_;
};

const char* kRange = R"({"objects": [
  {"name": "Managers", "components": [{"type": "GameStatisticsManager"}]},
  {"name": "GameController", "components": [{"type": "GameController", "enabled": false,
                                             "fields": {"missionBegun": true}}]},
  {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
  {"prefab": "Prefabs/InMissionCanvas"},
  {"prefab": "Prefabs/PlayerRig"}
]})";

// The value of `field = value` in the lines after `from`.
std::string FieldAfter(const std::string& out, size_t from, const std::string& field) {
    const size_t at = out.find("    " + field + " = ", from);
    if (at == std::string::npos) return "";
    const size_t start = at + field.size() + 7;
    return out.substr(start, out.find('\n', start) - start);
}

double PositionZ(const std::string& out, size_t from) {
    std::smatch m;
    std::string rest = out.substr(from);
    if (!std::regex_search(
            rest, m,
            std::regex(
                R"(Player tag=Player .* position=\(([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\))")))
        return -999;
    return std::stod(m[3]);
}

TEST(PlayerScript, ThePlayerWalksLooksJumpsAndFires) {
    SceneResources res;
    res.Scene("Range", kRange);
    const std::string script =
        "wait 2\n"
        "inspect Player FPSController\n"  // [1] at rest
        "move 0 0.6\n"
        "wait 1\n"
        "move 0 0\n"
        "inspect Player FPSController\n"  // [2] walked forward
        "look 90 0\n"
        "inspect Player FPSController\n"  // [3] turned
        "press space\n"
        "inspect Player FPSRigidBodyWalker\n"  // [4] in the air
        "hold return\n"
        "inspect Player InputControl\n"  // [5] the trigger is down
        "release return\n"
        "fire 0.5\n"
        "inspect Player InputControl\n"  // [6] and up again
        "quit\n";
    GameRun r = RunGame(res.Args("Range"), script);
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<size_t> marks;
    for (size_t at = r.output.find("Player tag=Player"); at != std::string::npos;
         at        = r.output.find("Player tag=Player", at + 1))
        marks.push_back(at);
    ASSERT_EQ(marks.size(), 6u) << r.output;

    EXPECT_NEAR(PositionZ(r.output, marks[1]) - PositionZ(r.output, marks[0]), 3.6, 0.6)
        << "a second at 0.6 of the 6 m/s walk";
    EXPECT_EQ(FieldAfter(r.output, marks[1], "rotationX"), "0");
    EXPECT_NE(FieldAfter(r.output, marks[2], "rotationX"), "0") << r.output.substr(marks[1]);
    EXPECT_NE(r.output.find("look area dragged by 90, 0"), std::string::npos);
    EXPECT_EQ(FieldAfter(r.output, marks[3], "jumping"), "true") << r.output.substr(marks[3]);
    EXPECT_EQ(FieldAfter(r.output, marks[4], "fireHold"), "true");
    EXPECT_NE(r.output.find("fired (frame"), std::string::npos);
    EXPECT_EQ(FieldAfter(r.output, marks[5], "fireHold"), "false");
}

}  // namespace
