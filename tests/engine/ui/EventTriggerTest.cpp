// Hold buttons: the calls bound to a press and a release of the pointer.

#include "UIFixture.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/EventTrigger.h"

namespace {

// Counts the held state it is told.
class Holder : public Behaviour {
    COMPONENT(Holder, Behaviour)
  public:
    // One text per call in the order of arrival, so the tests can check sequence and argument
    // together.
    std::vector<std::string> calls;
    void                     Hold(std::string what) { calls.push_back("hold " + what); }
    void                     Release() { calls.push_back("release"); }
};

}  // namespace

// Makes the two methods known by name. The scene data below binds them as text, once as "Hold" and
// once with the type in front as "Holder.Release".
REGISTER_COMPONENT(Holder) {
    type.Method("Hold", &Holder::Hold).Method("Release", &Holder::Release);
}

namespace {

class EventTriggerTest : public UITest {
  protected:
    TempResources files_;
};

TEST_F(EventTriggerTest, APressAndItsReleaseCallTheBoundMethodsAlsoOffTheObject) {
    // Anchors and pivot are at the bottom left, so the arrow spans 100 to 180 both ways: (140,
    // 140) is its middle and (600, 500) is well outside. The bound target is the separate object
    // Model, not the arrow itself.
    files_.Write("Scenes/Hold", R"({"objects": [
        {"id": 1, "name": "Model", "components": [{"type": "Holder", "id": 2}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"id": 3, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [{"id": 4, "name": "Arrow", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
             "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [80, 80]}},
            {"type": "Image"},
            {"type": "EventTrigger", "fields": {
                "onPointerDown.targets": [{"ref": 1}], "onPointerDown.methods": ["Hold"],
                "onPointerDown.arguments": ["right"],
                "onPointerUp.targets": [{"ref": 1}], "onPointerUp.methods": ["Holder.Release"],
                "onPointerUp.arguments": [""]}}]}]}]})");
    ASSERT_TRUE(Engine::Boot("Hold"));
    Engine::Step();
    Ref<Holder>       holder   = GameObject::Find("Model")->GetComponent<Holder>();
    Ref<EventTrigger> trigger  = GameObject::Find("Arrow")->GetComponent<EventTrigger>();
    int               listened = 0;
    // A listener added in code runs beside the call bound in the scene. It is counted over both
    // cases, hence the 2 at the end.
    trigger->onPointerUp.AddListener([&] { ++listened; });

    // Both cases expect the same calls: the release goes to the object that was pressed, wherever
    // the pointer is by then.
    struct Case {
        const char*              name;
        Vector2                  releasedAt;
        std::vector<std::string> calls;
    } cases[] = {{"released on it", {140, 140}, {"hold right", "release"}},
                 {"released elsewhere", {600, 500}, {"hold right", "release"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same holder serves all cases, so calls of the one before must be dropped.
        holder->calls.clear();
        // Injected touches are handled in the next step, so press, move and release each get a
        // frame of their own.
        InputInjector::TouchBegin(0, Vector2(140, 140));
        Engine::Step();
        EXPECT_EQ(holder->calls, std::vector<std::string>{"hold right"});
        InputInjector::TouchMove(0, c.releasedAt);
        Engine::Step();
        InputInjector::TouchEnd(0);
        Engine::Step();
        EXPECT_EQ(holder->calls, c.calls);
    }
    EXPECT_EQ(listened, 2);

    holder->calls.clear();
    InputInjector::TouchBegin(0, Vector2(600, 500));  // off the arrow
    Engine::Step();
    InputInjector::TouchEnd(0);
    Engine::Step();
    // A touch that began off the arrow brings neither the press nor the release call.
    EXPECT_TRUE(holder->calls.empty());
}

}  // namespace
