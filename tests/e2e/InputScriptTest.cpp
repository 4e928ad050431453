// The console's input and screen commands, run through the game program.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/GameRun.h"

namespace {

// Runs the lines as one script; each line's output must hold its expected fragment.
void ExpectScript(const std::string&                                      args,
                  const std::vector<std::pair<std::string, std::string>>& lines) {
    // All commands go into one program run, so each acts on the state the earlier ones left.
    std::string script;
    for (const auto& [command, expected] : lines) script += command + "\n";
    GameRun r = RunGame(args, script + "quit\n");
    EXPECT_EQ(r.status, 0) << r.output;
    // Where the search for the next fragment starts. It moves past each match, so the fragments
    // must appear in the order of the commands, and a repeated command such as "input" cannot be
    // satisfied by its earlier output.
    size_t from = 0;
    for (const auto& [command, expected] : lines) {
        const size_t at = r.output.find(expected, from);
        EXPECT_NE(at, std::string::npos)
            << "after '" << command << "' expected '" << expected << "' in:\n"
            << r.output.substr(from);
        // A fragment that is not found leaves the position where it was, so the later lines are
        // still checked and one failure does not hide the rest.
        if (at != std::string::npos) from = at + expected.size();
    }
}

// A resources folder of its own, so game data does not change what the script sees.
class TempResources {
  public:
    TempResources() : root_(E2EDir() / "resources") {
        // Creates the root as well. Scenes stays empty unless a test adds a scene.
        std::filesystem::create_directories(root_ / "Scenes");
    }
    // Takes the player data of the runs with it, because that lies in the same folder.
    ~TempResources() { std::filesystem::remove_all(E2EDir()); }
    // The file name without its ending is the name to pass to Args. A scene must be written before
    // the run that loads it.
    void Scene(const std::string& name, const std::string& json) {
        std::ofstream(root_ / "Scenes" / (name + ".json")) << json;
    }
    // With no name the option is left out altogether, so the program starts without being told
    // which scene to load.
    std::string Args(const std::string& scene = "") const {
        return "--resources " + root_.string() + (scene.empty() ? "" : " --scene " + scene);
    }

  private:
    std::filesystem::path root_;
};

TEST(InputScript, KeysTouchesAxesAndTheMouseReachTheGame) {
    TempResources res;
    // The frame numbers add up through the list, so a new row that takes frames shifts all those
    // after it. "input" and a refused command take none: the hold ends at frame 3 and the release
    // at 4, with an "input" between them. The drag from 100, 100 to 150, 80 is spread over 5
    // frames, which gives the delta of 10, -4 in each and moves the count from 5 to 10. Looking by
    // 10, -5 pixels reads as 1, -0.5 on the mouse axes, a tenth of the distance.
    ExpectScript(res.Args(), {
                                 {"press space", "pressed Space (frame 2)"},
                                 {"hold left shift", "holding LeftShift (frame 3)"},
                                 {"input", "keys held: LeftShift\n"},
                                 {"release LeftShift", "released LeftShift (frame 4)"},
                                 {"input", "keys held: none\n"},
                                 {"touch 0 100 100", "finger 0 down at 100, 100 (frame 5)"},
                                 {"input", "touch 0 Began at 100, 100 delta 0, 0 taps 1"},
                                 {"drag 0 150 80 5", "finger 0 dragged to 150, 80 (frame 10)"},
                                 {"input", "touch 0 Moved at 150, 80 delta 10, -4 taps 1"},
                                 {"untouch 0", "finger 0 up (frame 11)"},
                                 {"drag 0 1 1", "error: finger 0 is not down; touch it first"},
                                 {"move 0.5 -1", "movement axes at 0.5, -1 (frame 12)"},
                                 {"input",
                                  "axis Horizontal 0.5\naxis Vertical -1\naxis Right 0.5\n"
                                  "axis Forward -1\n"},
                                 {"move 0 0", "movement released (frame 13)"},
                                 {"look 10 -5", "Mouse X 1, Mouse Y -0.5 (frame 14)"},
                                 {"fire", "fired (frame 16)"},
                                 {"press warp drive", "error: press takes a key name"},
                                 {"help", "tap <button name or path>"},
                             });
}

// A canvas with a field, a button whose scene-bound call writes the field, and a locked button.
const char* kTapScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}, {"type": "StandaloneInputModule"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"id": 1, "name": "NameField", "components": [
       {"type": "RectTransform", "fields": {"anchoredPosition": [0, 200], "sizeDelta": [300, 40]}},
       {"type": "Image"}, {"type": "InputField", "fields": {"textComponent": {"ref": 2}}}],
     "children": [{"name": "Label", "components": [
       {"type": "RectTransform"}, {"type": "Text", "id": 2}]}]},
    {"name": "Greet", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [200, 60]}}, {"type": "Image"},
       {"type": "Button", "fields": {"onClick.targets": [{"ref": 1}],
        "onClick.methods": ["InputField.SetText"], "onClick.arguments": ["Hello there"]}}],
     "children": [{"name": "Text", "components": [
       {"type": "RectTransform"}, {"type": "Text", "fields": {"text": "Greet"}}]}]},
    {"name": "Locked", "components": [
       {"type": "RectTransform", "fields": {"anchoredPosition": [0, -150], "sizeDelta": [200, 60]}},
       {"type": "Image"},
       {"type": "Button", "fields": {"interactable": false, "onClick.targets": [{"ref": 1}],
        "onClick.methods": ["InputField.SetText"], "onClick.arguments": ["Locked out"]}}]}]}]})";

// Greet is bound in the scene to write "Hello there" into NameField, so the field shows whether a
// click ran its call. Locked is bound to write another text, which must not appear.
TEST(InputScript, TappingAButtonRunsItsCallAndTheScreenShowsIt) {
    TempResources res;
    res.Scene("Taps", kTapScene);
    // Locked is tapped first, while the field is still empty, so the second "screen" shows that
    // its call did not run. Greet sits at the canvas centre, 640, 360. Locked is 150 lower, which
    // puts it at 640, 210, and the tap by coordinates finds it there. Its label is empty because
    // it has no Text child.
    ExpectScript(res.Args("Taps"),
                 {
                     {"screen",
                      "canvas Canvas (sorting 0)\n"
                      "  field Canvas/NameField \"\"\n"
                      "  button Canvas/Greet \"Greet\"\n"
                      "  button Canvas/Locked \"\" (not interactable)\n"},
                     {"tap Locked", "did not click Canvas/Locked (hit Canvas/Locked)"},
                     {"screen", "field Canvas/NameField \"\"\n"},
                     {"tap Greet", "tapped Canvas/Greet at 640, 360 (frame 4)"},
                     {"screen", "field Canvas/NameField \"Hello there\"\n"},
                     {"tap 640 210", "tapped 640, 210 on Canvas/Locked"},
                     {"tap Canvas/Nowhere", "error: no button 'Canvas/Nowhere' on the screen"},
                 });
}

}  // namespace
