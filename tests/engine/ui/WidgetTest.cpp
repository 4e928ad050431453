// Widget state: slider limits, dropdown choice, toggle groups, input text, and the listeners and
// scene-bound calls of their events.

#include "UIFixture.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

// A game component with named methods, as scene-bound calls reach them.
class MenuActions : public Behaviour {
    COMPONENT(MenuActions, Behaviour)
  public:
    // Each method adds its name and argument as text, so a test can check at once which method
    // ran, with what value and in what order.
    std::vector<std::string> calls;
    void                     Play() { calls.push_back("Play"); }
    void                     Buy(int item) { calls.push_back("Buy " + std::to_string(item)); }
    void                     Rename(std::string n) { calls.push_back("Rename " + n); }
    void                     Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
    // It takes the widget and not the event's int, so the value it notes tells which dropdown was
    // handed over.
    void OnCitySelect(Ref<Dropdown> d) { calls.push_back("City " + std::to_string(d->value())); }
};
REGISTER_COMPONENT(MenuActions) {
    // Scene-bound calls are looked up by these strings, so a method that is not listed here cannot
    // be reached by one.
    type.Method("Play", &MenuActions::Play)
        .Method("Buy", &MenuActions::Buy)
        .Method("Rename", &MenuActions::Rename)
        .Method("Volume", &MenuActions::Volume)
        .Method("OnCitySelect", &MenuActions::OnCitySelect);
}

using WidgetTest = UITest;

TEST_F(WidgetTest, ASliderClampsRoundsAndReportsOnlyChanges) {
    struct Case {
        const char* name;
        float       min, max;
        bool        whole;
        float       set;
        float       value;  // after the set, from a start at 0.25 of the range
        int         events;
    };
    // An event is expected when the stored value changes, not whenever a value is set. With whole
    // numbers on, 2.5 is stored as 2, so setting 2.4 rounds to the same 2 and reports nothing.
    // Not-a-number becomes the minimum, which differs from the start at 0.25 and so counts as a
    // change.
    const Case cases[] = {
        {"inside the range", 0, 1, false, 0.6f, 0.6f, 1},
        {"above the maximum", 0, 1, false, 3, 1, 1},
        {"below the minimum", -2, 2, false, -9, -2, 1},
        {"whole numbers round", 0, 10, true, 3.6f, 4, 1},
        {"whole numbers, same after rounding", 0, 10, true, 2.4f, 2, 0},  // start 2.5 -> 2
        {"the value it holds", 0, 1, false, 0.25f, 0.25f, 0},
        {"not a number", 0, 1, false, std::nanf(""), 0, 1},
    };
    for (const Case& c : cases) {
        Ref<Slider> s = GameObject::Create("Slider")->AddComponent<Slider>();
        s->SetMinValue(c.min);
        s->SetMaxValue(c.max);
        s->SetWholeNumbers(c.whole);
        // The limits and rounding are in place first, because they shape what is stored. For the
        // range -2 to 2 the start is -2 + 4 * 0.25 = -1.
        s->SetValueWithoutNotify(c.min + (c.max - c.min) * 0.25f);
        int   events = 0;
        // Outside every range in the table, so it cannot be mistaken for a reported value.
        float seen   = -99;
        s->onValueChanged.AddListener([&](float v) {
            ++events;
            seen = v;
        });
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.value) << c.name;
        EXPECT_EQ(events, c.events) << c.name;
        if (c.events) {
            EXPECT_FLOAT_EQ(seen, c.value) << c.name;
        }
    }
}

TEST_F(WidgetTest, ASliderFollowsThePointerAlongItsArea) {
    Ref<Canvas> canvas = MakeCanvas("Canvas");
    Ref<Slider> s      = Make<Slider>(canvas->gameObject(), "Zoom", Rect(100, 100, 400, 40));
    // The child is an Image, which a raycast can hit; the press on it is passed up to the slider.
    Make(s->gameObject(), "Background", Rect(0, 0, 400, 40));
    s->SetMinValue(2);
    s->SetMaxValue(45);
    EventSystem::PointerDown(0, {200, 120});  // a quarter of the way
    // The slider spans x from 100 to 500, so the press at 200 is (200 - 100) / 400 = 0.25 of the
    // way.
    EXPECT_NEAR(s->normalizedValue(), 0.25f, 1e-5);
    // This point is outside the slider's rectangle. The slider keeps following because it took the
    // press, and the value stops at the maximum.
    EventSystem::PointerMove(0, {600, 120});  // dragged past the end
    EventSystem::PointerUp(0);
    EXPECT_FLOAT_EQ(s->value(), 45);
}

TEST_F(WidgetTest, ADropdownKeepsItsValueAmongItsOptionsAndShowsTheChosenOne) {
    Ref<GameObject> go = GameObject::Create("City");
    Ref<Dropdown>   d  = go->AddComponent<Dropdown>();
    // The caption is wired before the options arrive, so adding them can already show the first
    // one.
    d->captionText     = Make<Text>(go, "Label", Rect(0, 0, 100, 20));
    std::vector<int> events;
    d->onValueChanged.AddListener([&](int v) { events.push_back(v); });
    d->AddOptions(std::vector<std::string>{"None", "Lahore", "Karachi"});
    EXPECT_EQ(d->captionText->text, "None");
    d->SetValue(2);
    d->SetValue(2);  // no change, no event
    d->SetValue(7);  // clamped to the last option, which it already is
    d->SetValue(-1);
    // Of the four calls, two change the value: 0 to 2, and 2 to 0 when -1 is clamped. The repeated
    // 2 and the 7, clamped to index 2, are silent.
    EXPECT_EQ(events, (std::vector<int>{2, 0}));
    EXPECT_EQ(d->captionText->text, "None");
    // Without notifying, the caption is still refreshed; just the event is left out.
    d->SetValueWithoutNotify(1);
    EXPECT_EQ(d->captionText->text, "Lahore");
    d->ClearOptions();
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(d->captionText->text, "");
    // Clearing took the value from 1 back to 0, yet no event was sent for it.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(WidgetTest, ButtonListenersAreAddedRemovedAndReplaced) {
    Ref<Button>      b = GameObject::Create("Buy")->AddComponent<Button>();
    std::vector<int> heard;
    // AddListener() returns a number that identifies the listener; it is needed to remove this one
    // later.
    const int        first = b->onClick.AddListener([&] { heard.push_back(1); });
    b->onClick.AddListener([&] { heard.push_back(2); });
    b->onClick.AddListener([&] { throw std::runtime_error("broken listener"); });
    b->onClick.AddListener([&] { heard.push_back(4); });
    {
        LogCapture log;
        EXPECT_TRUE(b->Press());
        EXPECT_TRUE(log.Contains("broken listener"));  // logged; the next listener still runs
    }
    // The listeners run in the order they were added, and the one that throws costs neither the
    // later listener nor the success of the press.
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 4}));
    heard.clear();
    b->onClick.RemoveListener(first);
    b->onClick.RemoveListener(first);  // already gone: nothing happens
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([&] { heard.push_back(5); });  // the replacement
    b->Press();
    EXPECT_EQ(heard, (std::vector<int>{5}));
    EXPECT_EQ(b->onClick.ListenerCount(), 1);
    b->interactable = false;
    // Press() refuses while the button is not interactable, and the listener is not called.
    EXPECT_FALSE(b->Press());
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(WidgetTest, SceneBoundCallsReachNamedMethodsWithTheirArguments) {
    Ref<GameObject>  menu    = GameObject::Create("Menu");
    Ref<MenuActions> actions = menu->AddComponent<MenuActions>();
    struct Case {
        const char* method;
        const char* argument;
        const char* heard;  // empty: nothing called, a warning logged
    };
    // A method can be given alone or as "Type.Method". The last three rows fail for different
    // reasons: text that is no number for an int, a name that is not registered, and a type that
    // lacks the method although another component on the object has it.
    const Case cases[] = {
        {"Play", "", "Play"},
        {"MenuActions.Buy", "3", "Buy 3"},
        {"Rename", "Ace", "Rename Ace"},
        {"Rename", "12", "Rename 12"},  // a number given to a method that takes text
        {"Buy", "lots", ""},
        {"Missing", "", ""},
        {"Transform.Play", "", ""},  // the type named does not have it
    };
    for (const Case& c : cases) {
        actions->calls.clear();
        // A new button for each row, so its event holds exactly one bound call and the counts
        // below belong to that row.
        Ref<Button> b = GameObject::Create("B")->AddComponent<Button>();
        b->onClick.AddPersistentCall({menu, c.method, c.argument});
        LogCapture log;
        b->Press();
        // Looks at the first character, so an empty string marks a row in which nothing may be
        // called.
        if (*c.heard) {
            EXPECT_EQ(actions->calls, (std::vector<std::string>{c.heard})) << c.method;
            EXPECT_EQ(log.Count(LogLevel::Warning), 0) << c.method;
        } else {
            // A call that cannot be made leaves no trace but one warning; the press does not
            // throw.
            EXPECT_TRUE(actions->calls.empty()) << c.method;
            EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.method;
        }
    }
}

TEST_F(WidgetTest, SceneBoundCallsTakeTheEventValueOrTheWidgetAndSurviveACopy) {
    Ref<GameObject>  menu    = GameObject::Create("Menu");
    Ref<MenuActions> actions = menu->AddComponent<MenuActions>();
    Ref<Slider>      s       = GameObject::Create("Volume")->AddComponent<Slider>();
    // With an empty argument, the float that the event carries is passed on to the method.
    s->onValueChanged.AddPersistentCall({menu, "Volume", ""});
    s->SetValue(0.5f);
    Ref<Dropdown> d = GameObject::Create("Cities")->AddComponent<Dropdown>();
    d->AddOptions(std::vector<std::string>{"None", "A", "B"});
    d->onValueChanged.AddPersistentCall({menu, "OnCitySelect", ""});
    d->onValueChanged.AddListener([&](int) { actions->calls.push_back("listener"); });
    // The copy takes over the scene-bound call but not the listener added by code, so "listener"
    // never shows up in the calls.
    Ref<Dropdown> copy = Instantiate(d);
    copy->SetValue(2);
    // "City 2" shows that the copy hands over itself. The original dropdown is still at 0 and
    // would have given "City 0".
    EXPECT_EQ(actions->calls,
              (std::vector<std::string>{"Volume " + std::to_string(0.5f), "City 2"}));
}

TEST_F(WidgetTest, TogglesInAGroupKeepOneOn) {
    Ref<ToggleGroup>         group = GameObject::Create("Modes")->AddComponent<ToggleGroup>();
    std::vector<Ref<Toggle>> t;
    std::vector<std::string> events;
    for (const char* n : {"Heroic", "Legendary"}) {
        Ref<GameObject> go = GameObject::Create(n);
        go->SetActive(false);  // wired before it wakes, as scene data is
        Ref<Toggle> toggle = go->AddComponent<Toggle>();
        toggle->group      = group;
        // The list is empty for the first toggle alone, so Heroic starts on and Legendary off,
        // with no event for either.
        toggle->SetIsOnWithoutNotify(t.empty());
        toggle->onValueChanged.AddListener(
            [&events, n](bool on) { events.push_back(std::string(n) + (on ? " on" : " off")); });
        // Group and state are both set by now, so waking joins a group that already has exactly
        // one member on.
        go->SetActive(true);
        t.push_back(toggle);
    }
    t[1]->SetIsOn(true);
    t[1]->SetIsOn(false);  // the group keeps its one member on
    // The member being replaced reports first, then the new one. The refused switch-off adds no
    // event.
    EXPECT_EQ(events, (std::vector<std::string>{"Heroic off", "Legendary on"}));
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[1]->isOn());
}

TEST_F(WidgetTest, AnInputFieldFiltersTypedTextAndCutsItAtTheLimit) {
    struct Case {
        InputField::ContentType type;
        int                     limit;
        const char*             typed;
        const char*             text;
    };
    using C            = InputField::ContentType;
    // A limit of 0 means no limit. Filtering drops single characters and keeps the rest: the
    // letter in "-12a3", the second point in "1.5.2", the space in the address.
    const Case cases[] = {
        {C::Standard, 0, "Ace 7", "Ace 7"},        {C::IntegerNumber, 0, "-12a3", "-123"},
        {C::DecimalNumber, 0, "1.5.2", "1.52"},    {C::Standard, 4, "abcdef", "abcd"},
        {C::EmailAddress, 0, "a b@c.d", "ab@c.d"},
    };
    for (const Case& c : cases) {
        Ref<InputField> f = GameObject::Create("Field")->AddComponent<InputField>();
        // Type and limit are set before typing, because they act on the characters as they come
        // in.
        f->contentType    = c.type;
        f->characterLimit = c.limit;
        std::string ended;
        f->onEndEdit.AddListener([&](std::string s) { ended = s; });
        f->TypeText(c.typed);
        f->EndEdit();
        EXPECT_EQ(f->text(), c.text) << c.typed;
        // The string starts out empty and no row expects an empty text, so a match also proves
        // that ending the edit sent the event, with the filtered text and not the typed one.
        EXPECT_EQ(ended, c.text) << c.typed;
    }
}

}  // namespace
