// The immediate-mode GUI: each frame's calls recorded, and a press reported once, to the first
// button that holds it, through the GUI matrix.

#include "UIFixture.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/GUI.h"

namespace {

// An older HUD drawn each GUI pass on a 1024 x 728 virtual canvas scaled to the screen.
class PausePanel : public Behaviour {
    COMPONENT(PausePanel, Behaviour)
  public:
    bool scaled  = false;
    int  pressed = 0, pressedBelow = 0;

  protected:
    void OnGUI() override {
        const Matrix4x4 saved = GUI::matrix;
        if (scaled)
            GUI::matrix = glm::scale(Matrix4x4(1.0f), Vector3(1280 / 1024.0f, 720 / 728.0f, 1));
        GUI::Label(Rect(90, 99, 300, 100), "Game Paused");
        if (GUI::Button(Rect(80, 254, 274, 80), "")) ++pressed;
        if (GUI::Button(Rect(80, 254, 274, 80), "under")) ++pressedBelow;  // the same place
        GUI::DrawTexture(Rect(0, 0, 1024, 728), "BG");
        GUI::matrix = saved;
    }
};
REGISTER_COMPONENT(PausePanel) {}

// A panel whose button look is scene data.
class StyledPanel : public Behaviour {
    COMPONENT(StyledPanel, Behaviour)
  public:
    GUIStyle buttonStyle{"button"};

  protected:
    void OnGUI() override { GUI::Button(Rect(10, 10, 100, 40), "", buttonStyle); }
};
REGISTER_COMPONENT(StyledPanel) {
    type.Field("buttonStyle", &StyledPanel::buttonStyle);
}

using GUITest = UITest;

TEST_F(GUITest, EachPassIsRecordedInCallOrder) {
    GameObject::Create("HUD")->AddComponent<PausePanel>();
    Engine::Step();
    Engine::Step();  // a second pass replaces the first
    const std::vector<GUIRecord>& r = GUI::Records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].kind, GUIRecord::Kind::Label);
    EXPECT_EQ(r[0].text, "Game Paused");
    EXPECT_EQ(r[3].kind, GUIRecord::Kind::DrawTexture);
    EXPECT_EQ(r[3].texture, "BG");
}

TEST_F(GUITest, APressIsReportedOnceToTheFirstButtonThatHoldsIt) {
    struct Case {
        const char* name;
        bool        scaled;
        Vector2     press;  // GUI pixels, origin top-left
        int         pressed;
    };
    const Case cases[] = {
        {"inside", false, {100, 260}, 1},
        {"outside", false, {100, 200}, 0},
        {"inside after the matrix", true, {100 * 1.25f, 300 * 720 / 728.0f}, 1},
        {"outside after the matrix", true, {100, 250}, 0},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Ref<PausePanel> hud = GameObject::Create("HUD")->AddComponent<PausePanel>();
        hud->scaled         = c.scaled;
        Engine::Step();
        GUI::InjectClick(c.press);
        Engine::Step();
        Engine::Step();  // the press is not offered again
        EXPECT_EQ(hud->pressed, c.pressed) << c.name;
        EXPECT_EQ(hud->pressedBelow, 0) << c.name;
    }
}

TEST_F(GUITest, AMouseReleaseOverAButtonPressesItAndARecordCanBeTapped) {
    Ref<PausePanel> hud = GameObject::Create("HUD")->AddComponent<PausePanel>();
    InputInjector::SetMousePosition({100, 720 - 260});  // screen pixels, origin bottom-left
    InputInjector::MouseButton(0, true);
    Engine::Step();
    EXPECT_EQ(hud->pressed, 0);  // a press, not yet a release
    InputInjector::MouseButton(0, false);
    Engine::Step();
    EXPECT_EQ(hud->pressed, 1);
    GUI::InjectClick(GUI::Records()[1]);
    Engine::Step();
    EXPECT_EQ(hud->pressed, 2);
    EXPECT_TRUE(GUI::Records()[1].pressed);
}

TEST_F(GUITest, AStyleIsSceneDataAndItsNameAndBackgroundAreRecorded) {
    TempResources files;
    files.Write("Scenes/Styled", R"({"objects": [{"name": "HUD", "components": [
      {"type": "StyledPanel", "fields": {"buttonStyle": {"name": "resume", "fontSize": 24,
        "background": "GUI/Resume", "textColor": [1, 0, 0, 1]}}}]}]})");
    ASSERT_TRUE(Engine::Boot("Styled"));
    Ref<StyledPanel> panel = GameObject::Find("HUD")->GetComponent<StyledPanel>();
    EXPECT_EQ(panel->buttonStyle.fontSize, 24);
    EXPECT_EQ(panel->buttonStyle.textColor, Color(1, 0, 0, 1));
    EXPECT_FALSE(panel->buttonStyle.wordWrap) << "unset members keep their defaults";
    Engine::Step();
    ASSERT_EQ(GUI::Records().size(), 1u);
    EXPECT_EQ(GUI::Records()[0].style, "resume");
    EXPECT_EQ(GUI::Records()[0].texture, "GUI/Resume");
}

}  // namespace
