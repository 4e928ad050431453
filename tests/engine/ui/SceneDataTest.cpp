// UI built from a scene document: fields, sprites by name, and scene-bound calls of a button.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UIFixture.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

class LevelMenu : public Behaviour {
    COMPONENT(LevelMenu, Behaviour)
  public:
    // Kept per component, so a test with several copies can tell which one was called.
    std::vector<int> played;
    void             PlayLevel(int mission) { played.push_back(mission); }
};
REGISTER_COMPONENT(LevelMenu) {
    // Scene data names the method by this string. The argument arrives there as text, such as "3",
    // and is converted to the int that the method takes.
    type.Method("PlayLevel", &LevelMenu::PlayLevel);
}

class LanguageMenu : public Behaviour {
    COMPONENT(LanguageMenu, Behaviour)
  public:
    std::vector<std::string> chosen;  // the texts handed over; "(none)" for an empty handle
    // An empty handle is noted rather than dereferenced, so a call made without a label would show
    // up as a wrong entry instead of a crash.
    void Choose(const Ref<Text>& label) { chosen.push_back(label ? label->text : "(none)"); }
};
REGISTER_COMPONENT(LanguageMenu) {
    type.Method("Choose", &LanguageMenu::Choose);
}

// The three onClick lists belong together by index: target, method and argument. Each "ref" names
// the "id" of an object in the same document. The dropdown's value 4 and the slider's 99 are out
// of range on purpose, to show that loading clamps them.
constexpr const char* kMenu = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}, {"type": "StandaloneInputModule"}]},
  {"name": "LevelManager", "id": 1, "components": [{"type": "LevelMenu"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
      {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [640, 360]}},
      {"type": "GraphicRaycaster"}],
   "children": [
     {"name": "Mission3", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                             "pivot": [0, 0], "anchoredPosition": [20, 20],
                                             "sizeDelta": [100, 50]}},
        {"type": "Image", "fields": {"sprite": "Menu/Mission", "color": "#FF8000"}},
        {"type": "Button", "fields": {"onClick.targets": [{"ref": 1}],
                                      "onClick.methods": ["LevelMenu.PlayLevel"],
                                      "onClick.arguments": ["3"]}}],
      "children": [{"name": "Title", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                             "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"text": "<b>Mission 3</b>", "fontSize": 24}}]}]},
     {"name": "City", "components": [{"type": "RectTransform"},
        {"type": "Dropdown", "fields": {"options": ["None", "Lahore"], "value": 4}}]},
     {"name": "Zoom", "components": [{"type": "RectTransform"},
        {"type": "Slider", "fields": {"minValue": 2, "maxValue": 45, "value": 99,
                                      "wholeNumbers": true}}]}]}]})";

class SceneDataTest : public UITest {
  public:
    void SetUp() override {
        UITest::SetUp();
        // The process id keeps test processes running at the same time from writing into, or
        // deleting, each other's directory.
        root_ = std::filesystem::temp_directory_path() / ("ui-scene-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "Scenes");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any test boots the scene.
        std::ofstream(root_ / "Scenes" / "Menu.json") << kMenu;
        Resources::SetRoot(root_);
    }
    void TearDown() override {
        // The engine goes down first, while its resource root still exists; then the root is
        // unset, and the directory is deleted last.
        UITest::TearDown();
        Resources::SetRoot({});
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path root_;
};

TEST_F(SceneDataTest, AButtonFromSceneDataCallsItsBoundMethodWhenTapped) {
    ASSERT_TRUE(Engine::Boot("Menu"));
    Engine::Step();
    Ref<Image> image = GameObject::Find("Mission3")->GetComponent<Image>();
    EXPECT_EQ(image->sprite.name, "Menu/Mission");
    // The hex channel 80 is 128, hence 128 / 255 and not exactly one half.
    EXPECT_EQ(image->color, Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(GameObject::Find("Title")->GetComponent<Text>()->plainText(), "Mission 3");
    // The canvas is 640 x 360 units on a 1280 x 720 screen: the button covers (40, 40)-(240, 140).
    InputInjector::TouchBegin(0, {230, 130});
    // One frame per touch phase, so the press and the release are each seen. The point (230, 130)
    // is on the button only if the canvas scale is applied: unscaled, the button would end at
    // (120, 70).
    Engine::Step();
    InputInjector::TouchEnd(0);
    Engine::Step();
    EXPECT_EQ(FindObjectOfType<LevelMenu>()->played, (std::vector<int>{3}));
    // Two options leave 1 as the highest index, so the 4 in the document becomes 1. In the same
    // way the slider's 99 becomes its maximum, 45.
    EXPECT_EQ(GameObject::Find("City")->GetComponent<Dropdown>()->value(), 1);
    EXPECT_EQ(GameObject::Find("Zoom")->GetComponent<Slider>()->value(), 45);
}

// A bound method that takes a component gets the one of that type on the button or below it
// (its label); a button without one calls nothing rather than handing over an empty handle.
TEST_F(SceneDataTest, ABoundCallTakingATextGetsTheButtonsLabel) {
    Ref<Canvas>       canvas = MakeCanvas("Canvas");
    Ref<LanguageMenu> menu   = GameObject::Create("Settings")->AddComponent<LanguageMenu>();
    struct Case {
        const char*              name;
        const char*              label;  // nullptr: no label below the button
        std::vector<std::string> chosen;
    };
    const Case cases[] = {{"labelled", "Spanish", {"Spanish"}}, {"bare", nullptr, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rows share one menu and one canvas with no engine reset between them, so the
        // earlier row's text has to be cleared.
        menu->chosen.clear();
        Ref<Button> button = Make<Button>(canvas->gameObject(), c.name, Rect(0, 0, 100, 40));
        if (c.label) Make<Text>(button->gameObject(), "Label", Rect(0, 0, 100, 40))->text = c.label;
        // The argument is left empty, so the value handed over is found from the method's
        // parameter type, a Ref<Text>.
        button->onClick.AddPersistentCall({menu->gameObject(), "Choose", ""});
        LogCapture log;
        // The press itself succeeds in both rows. Without a label it is the bound call that is
        // skipped, with a "does not fit" message in the log.
        EXPECT_TRUE(button->Press());
        EXPECT_EQ(menu->chosen, c.chosen);
        EXPECT_EQ(log.Contains("does not fit"), c.label == nullptr);
    }
}

// Cell templates as a scrolling list keeps them: under an inactive holder, never woken. Each copy
// of a cell calls its own component, and a cell whose lists do not pair up is named in the log.
TEST_F(SceneDataTest, CopiedButtonsCallTheirOwnCopiesAndAMismatchNamesTheButton) {
    // Every "ref" points back at the object that holds the button, so the copies below show
    // whether such a self-reference is redirected to the copy. The second cell lists two targets
    // for one method.
    std::ofstream(root_ / "Scenes" / "Cells.json") << R"({"objects": [
      {"name": "List", "components": [{"type": "RectTransform"}]},
      {"name": "Templates", "active": false, "children": [
        {"name": "Cell", "id": 1, "components": [{"type": "RectTransform"},
           {"type": "LevelMenu"},
           {"type": "Button", "fields": {"onClick.targets": [{"ref": 1}],
                                         "onClick.methods": ["LevelMenu.PlayLevel"],
                                         "onClick.arguments": ["4"]}}]},
        {"name": "Broken", "id": 2, "components": [{"type": "RectTransform"},
           {"type": "LevelMenu"},
           {"type": "Button", "fields": {"onClick.targets": [{"ref": 2}, {"ref": 2}],
                                         "onClick.methods": ["LevelMenu.PlayLevel"],
                                         "onClick.arguments": ["5"]}}]}]}]})";
    ASSERT_TRUE(Engine::Boot("Cells"));
    Engine::Step();
    Ref<Transform>                    list      = GameObject::Find("List")->transform();
    // Passing true includes components on inactive objects, without which the templates would not
    // be found. The code below relies on Cell coming first and Broken second.
    const std::vector<Ref<LevelMenu>> templates = FindObjectsOfType<LevelMenu>(true);
    ASSERT_EQ(templates.size(), 2u);
    Ref<GameObject> cell   = templates[0]->gameObject();
    // The list is active while the template's holder is not, so the copy wakes here even though
    // the original never has.
    Ref<GameObject> first  = Instantiate(cell, list);
    Ref<GameObject> second = Instantiate(cell, list);
    EXPECT_TRUE(second->GetComponent<Button>()->Press());
    EXPECT_TRUE(first->GetComponent<LevelMenu>()->played.empty());
    // The copy's button must call the copy's LevelMenu. A target still pointing at the template
    // would put the 4 into the cell's list, checked next, and leave this one empty.
    EXPECT_EQ(second->GetComponent<LevelMenu>()->played, (std::vector<int>{4}));
    EXPECT_TRUE(cell->GetComponent<LevelMenu>()->played.empty());

    // The capture has to start before the copy is made, because the mismatch is reported while
    // copying and not at the press.
    LogCapture      log;
    Ref<GameObject> broken = Instantiate(templates[1]->gameObject(), list);
    EXPECT_TRUE(log.Contains(
        "Button on 'Broken(Clone)': 2 scene-bound targets for 1 methods; the extra entries are "
        "skipped"));
    EXPECT_TRUE(broken->GetComponent<Button>()->Press());
    // The first target, the method and the argument still form a complete entry, so it runs once
    // with 5; the second target has no method and is dropped.
    EXPECT_EQ(broken->GetComponent<LevelMenu>()->played, (std::vector<int>{5})) << "the pair";
}

}  // namespace
