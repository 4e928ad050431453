// The developer kill key through the game program: a mission scene with the in-mission canvas and
// three soldiers, one of them under "DeadBodies"; the kill counter shows who died.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/GameRun.h"

namespace {

const char* kScene = R"({"objects": [
  {"prefab": "Prefabs/InMissionCanvas"},
  {"name": "GameController", "components": [{"type": "GameController"}]},
  {"name": "Soldier1", "tag": "EnemySoldier", "components": [{"type": "CharacterDamage"}]},
  {"name": "Soldier2", "components": [{"type": "CharacterDamage"}],
   "children": [{"name": "Body", "tag": "EnemySoldier"}]},
  {"name": "DeadBodies", "children": [
    {"name": "Corpse", "tag": "EnemySoldier", "components": [{"type": "CharacterDamage"}]}]}
]})";

// The shipped game data beside a scene folder of the test's own.
std::string Resources() {
    const auto dir = ShippedBesideOwnScenes("resources");
    std::ofstream(dir / "Scenes" / "DevKey.json") << kScene;
    return dir.string();
}

std::string KillCounter(const std::string& output, size_t from) {
    const std::string key = "KillCounter \"";
    const size_t      at  = output.find(key, from);
    if (at == std::string::npos) return "";
    return output.substr(at + key.size(), output.find('"', at + key.size()) - at - key.size());
}

TEST(DeveloperKeyScript, LeftShiftWithKKillsTheLivingSoldiers) {
    const std::string res = Resources();
    GameRun           r   = RunGame("--resources " + res + " --scene DevKey",
                                    "run 2\npress k\nstep\nscreen\nhold left shift\npress k\nstep\nscreen\n"
                                                "quit\n");
    std::filesystem::remove_all(E2EDir());
    ASSERT_EQ(r.status, 0) << r.output;
    const size_t first = r.output.find("pressed K");
    ASSERT_NE(first, std::string::npos) << r.output;
    EXPECT_EQ(KillCounter(r.output, first).substr(0, 4), "0 / ") << "K alone kills nobody";
    const size_t held = r.output.find("holding LeftShift");
    ASSERT_NE(held, std::string::npos) << r.output;
    EXPECT_EQ(KillCounter(r.output, held).substr(0, 4), "2 / ") << r.output.substr(held);
}

}  // namespace
