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
    SceneResources() : root_(ShippedBesideOwnScenes("player-resources")) {}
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
  {"name": "Crate", "transform": {"position": [30, 8, -30]}},
  {"prefab": "Prefabs/InMissionCanvas"},
  {"prefab": "Prefabs/PlayerRig"}
]})";

// The same range without the on-screen controls.
const char* kBareRange = R"({"objects": [
  {"name": "Managers", "components": [{"type": "GameStatisticsManager"}]},
  {"name": "GameController", "components": [{"type": "GameController", "enabled": false,
                                             "fields": {"missionBegun": true}}]},
  {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
  {"name": "Crate", "transform": {"position": [-20, 1.6, 5]}},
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

// Turning toward an object, reloading and throwing as the touch controls do, and with keys where
// a scene has no controls (the rig looks by touch only, so there the view stays); a turn right
// after a long burst, while the recoil still moves the view, ends on the object too.
TEST(PlayerScript, ThePlayerTurnsTowardAnObjectReloadsAndThrows) {
    SceneResources res;
    res.Scene("Range", kRange);
    res.Scene("BareRange", kBareRange);
    const struct {
        const char* scene;
        bool        turns;
        const char* reload;
        const char* grenade;
        const char* before;  // what the player does before the turn
    } cases[] = {{"Range", true, "held the reload button", "pressed the grenade button", ""},
                 {"Range", true, "held the reload button", "pressed the grenade button",
                  "look 0 -300\nfire 1.5\n"},
                 {"BareRange", false, "held r", "pressed g", ""}};
    for (const auto& c : cases) {
        GameRun r = RunGame(res.Args(c.scene), std::string("wait 2\n") + c.before +
                                                   "turn Crate\nreload 0.5\ngrenade\nturn "
                                                   "Nothing\nquit\n");
        ASSERT_EQ(r.status, 0) << c.scene << r.output;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(
            r.output, m,
            std::regex(
                R"(turned toward Crate, ([-0-9.]+) degrees of yaw and ([-0-9.]+) of pitch)")))
            << c.scene << r.output;
        if (c.turns) {
            EXPECT_LT(std::abs(std::stod(m[1])), 0.5) << r.output;
            EXPECT_LT(std::abs(std::stod(m[2])), 0.5) << r.output;
        }
        EXPECT_NE(r.output.find(c.reload), std::string::npos) << c.scene << r.output;
        EXPECT_NE(r.output.find(c.grenade), std::string::npos) << c.scene << r.output;
        EXPECT_NE(r.output.find("error: no active object 'Nothing'"), std::string::npos) << c.scene;
    }
}

}  // namespace
