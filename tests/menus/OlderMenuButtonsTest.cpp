// The older template menu's buttons: the campaign level panels, the Play and Settings buttons with
// the campaign tabs and the panel animations they start, the level buttons, the hover looks, the
// quality toggle and the click sound.

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioHistory.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "menus/Campaign_Unlock.h"
#include "menus/CompaignAnimations.h"
#include "menus/CompaignTabs.h"
#include "menus/LevelButtons.h"
#include "menus/OlderMenuWidgets.h"
#include "menus/TextureController.h"
#include "tests/hud/WidgetFixture.h"

namespace {

// Builds the older menu's buttons and panels in code, taps or hovers them through the event
// system, and checks the pictures, animation states, stored numbers, sounds and scenes that
// result. Button() and Panel() fill an object while it is inactive and then wake it; MainScreen()
// uses both to wire the tabs, Play and Settings to the panels they slide. The selected tab and the
// current view are static values of the button classes, so the tests read them from the class and
// not from an object. Table tests that rebuild the menu call Fresh() first, because the canvas and
// the placing counter belong to one engine run.
class OlderButtonsTest : public WidgetTest {
  protected:
    // A button under the menu canvas with its image and audio source, placed apart from the
    // others; `setUp` sets its fields before it wakes.
    template <class T>
    Ref<T> Button(const std::string& name, const std::function<void(T&)>& setUp = {},
                  const Ref<GameObject>& parent = {}) {
        // The canvas is made on first use and kept for later buttons. After an engine reset it
        // must be null again, or new buttons would be put under an object of the old scene.
        if (!canvas) canvas = Canvas("Menu");
        Ref<GameObject> go = Element(name, parent ? parent : canvas, false);
        // Buttons stand in a row 110 units apart: the first at x = -600, the seventh at -600 + 110
        // * 6 = 60. The counter goes up with each button, so a tap at one of them doesn't land on
        // a neighbour.
        go->GetComponent<RectTransform>()->anchoredPosition =
            Vector2(-600 + 110 * static_cast<float>(placed++), 0);
        go->AddComponent<RawImage>();
        // Without this, waking the button could add an entry to the audio history that the click
        // counts would include.
        go->AddComponent<AudioSource>()->playOnAwake = false;
        Ref<T> button                                = go->AddComponent<T>();
        if (setUp) setUp(*button);
        go->SetActive(true);
        return button;
    }

    // A campaign or settings panel with its animator.
    template <class A>
    Ref<A> Panel(const std::string& name, const char* controller) {
        Ref<GameObject> go = Inactive(name);
        // A null controller means a panel without an animator. The animator is added before the
        // panel component and before waking, so the panel can find it when it starts.
        if (controller) go->AddComponent<Animator>()->runtimeAnimatorController = controller;
        Ref<A> panel = go->AddComponent<A>();
        go->SetActive(true);
        return panel;
    }

    // The older menu's main screen: the two tabs, Play and Settings, the settings look and the
    // panels they drive.
    void MainScreen() {
        first     = Panel<compaign1Animation>("Campaign1", nullptr);
        second    = Panel<compaign2Animation>("Campaign2", "Compaign2Panel");
        third     = Panel<compaign3Animation>("Campaign3", nullptr);
        settings  = Panel<SettingAnimationLoader>("SettingsPanel", "SettingPanel");
        // The fields that tabs, Play and Settings have in common. The normal picture follows from
        // the object's name, as in "UI/Tab1Normal"; the hover or locked picture is set apart,
        // because tabs 1 and 2 take a hoverTex here and tabs 3 and 4 a LockedTex.
        auto wire = [&](auto& b) {
            b.compaign1Levels = first->gameObject();
            b.compaign2Levels = second->gameObject();
            b.compaign3Levels = third->gameObject();
            b.normalTex       = "UI/" + b.name() + "Normal";
            b.btnClick        = "Sounds/Click";
        };
        tab1 = Button<Compaign1Controller>("Tab1", [&](auto& b) {
            wire(b);
            b.hoverTex = "UI/Tab1Hover";
        });
        tab2 = Button<Compaign2Controller>("Tab2", [&](auto& b) {
            wire(b);
            b.hoverTex = "UI/Tab2Hover";
        });
        tab3 = Button<Compaign3Controller>("Tab3", [&](auto& b) {
            wire(b);
            b.LockedTex = "UI/Locked";
        });
        tab4 = Button<Compaign4Controller>("Tab4", [&](auto& b) {
            wire(b);
            b.LockedTex = "UI/Locked";
        });
        // Play and Settings share one class and one set-up and differ in their names and the
        // pictures derived from them. The names matter elsewhere too: they are looked up just
        // below, and RemoveSetting depends on an object called "PlayBtn".
        for (const char* name : {"PlayBtn", "Settings"})
            Button<TextureController>(name, [&](auto& b) {
                wire(b);
                b.hoverTex      = "UI/" + b.name() + "Hover";
                b.Settingobject = settings->gameObject();
            });
        play        = GameObject::Find("PlayBtn");
        settingsBtn = GameObject::Find("Settings");
        look        = Button<settingactive>("SettingsLook", [](auto& b) {
            b.activetexture = "UI/SettingsActive";
            b.normaltexture = "UI/SettingsNormal";
        });
        // Runs the first frame, so callers find the buttons started and the selected tab already
        // showing its look.
        Engine::Step();
    }

    // A clean engine between the cases of a table.
    void Fresh() {
        // The reset comes first; the preferences are then switched to memory, so that what a case
        // stores doesn't touch saved settings. The panel and tab references are left alone, since
        // MainScreen assigns them again.
        Engine::Reset();
        PlayerPrefs::UseMemory();
        canvas = nullptr;
        placed = 0;
    }

    static std::string Picture(const Ref<Component>& c) {
        return c->GetComponent<RawImage>()->texture;
    }
    template <class A>
    static bool Plays(const Ref<A>& panel, const char* state) {
        return panel->anim->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    // ASSERT_TRUE leaves this helper and not the calling test: a tap that hits nothing is recorded
    // as a failure, but the test goes on.
    static void Tap(const Ref<GameObject>& go) { ASSERT_TRUE(EventSystem::Tap(go)); }
    // Takes a component and taps its object. For a Ref<GameObject> the plain overload above is the
    // better match, so the call inside ends there.
    template <class T>
    static void Tap(const Ref<T>& c) {
        Tap(c->gameObject());
    }

    Ref<GameObject>             canvas, play, settingsBtn;
    int                         placed = 0;
    Ref<compaign1Animation>     first;
    Ref<compaign2Animation>     second;
    Ref<compaign3Animation>     third;
    Ref<SettingAnimationLoader> settings;
    Ref<Compaign1Controller>    tab1;
    Ref<Compaign2Controller>    tab2;
    Ref<Compaign3Controller>    tab3;
    Ref<Compaign4Controller>    tab4;
    Ref<settingactive>          look;
};

// The count is raised to at least 1 but not capped at the sixteen buttons: an absent or zero key
// becomes 1, and 40 stays 40 with all sixteen open. With 5 stored, buttons 1 to 5 show their open
// look and 6 to 16 their locked one.
TEST_F(OlderButtonsTest, ACampaignPanelOpensAsManyLevelButtonsAsItsCount) {
    struct Case {
        const char* name;
        int         campaign;
        int         stored;  // -1: absent
        int         count;   // stored and shown open
    } cases[] = {
        {"absent", 1, -1, 1},
        {"zero", 8, 0, 1},
        {"five", 4, 5, 5},
        {"sixteen", 2, 16, 16},
        {"more than sixteen", 6, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const std::string key = "campaign" + std::to_string(c.campaign) + "Completed";
        if (c.stored >= 0) PlayerPrefs::SetInt(key, c.stored);
        Ref<GameObject>              go = Inactive("Levels");
        // Each level has two objects, one per look, at the same index in both lists; exactly one
        // of the pair should end up active.
        std::vector<Ref<GameObject>> open, shut;
        for (int k = 0; k < 16; ++k) {
            open.push_back(GameObject::Create("Open" + std::to_string(k)));
            shut.push_back(GameObject::Create("Shut" + std::to_string(k)));
        }
        // Each campaign has its own panel class, and AddComponent needs the type at compile time,
        // so the table turns a campaign number into a call. Campaign 1 is at index 0, hence the "-
        // 1" below.
        static const std::function<Ref<CampaignUnlockPanel>(GameObject&)> add[] = {
            [](GameObject& g) {
                return Ref<CampaignUnlockPanel>(g.AddComponent<Campaign1_Unlock>());
            },
            [](GameObject& g) {
                return Ref<CampaignUnlockPanel>(g.AddComponent<Campaign2_Unlock>());
            },
            [](GameObject& g) {
                return Ref<CampaignUnlockPanel>(g.AddComponent<Campaign3_Unlock>());
            },
            [](GameObject& g) {
                return Ref<CampaignUnlockPanel>(g.AddComponent<Campaign4_Unlock>());
            },
            [](GameObject& g) {
                return Ref<CampaignUnlockPanel>(g.AddComponent<Campaign5_Unlock>());
            },
            [](GameObject& g) {
                return Ref<CampaignUnlockPanel>(g.AddComponent<Campaign6_Unlock>());
            },
            [](GameObject& g) {
                return Ref<CampaignUnlockPanel>(g.AddComponent<Campaign7_Unlock>());
            },
            [](GameObject& g) {
                return Ref<CampaignUnlockPanel>(g.AddComponent<Campaign8_Unlock>());
            },
        };
        Ref<CampaignUnlockPanel> panel = add[c.campaign - 1](*go);
        panel->unlocked                = open;
        panel->locked                  = shut;
        go->SetActive(true);
        // Checked before any frame runs: the corrected count is already stored when the panel
        // wakes, while the looks are checked after the first step.
        EXPECT_EQ(PlayerPrefs::GetInt(key), c.count) << "stored when created";
        EXPECT_EQ(panel->unlockedCount, c.count);
        Engine::Step();
        for (int k = 0; k < 16; ++k) {
            const bool isOpen = k < c.count;
            EXPECT_EQ(open[static_cast<size_t>(k)]->activeSelf(), isOpen) << "button " << k + 1;
            EXPECT_EQ(shut[static_cast<size_t>(k)]->activeSelf(), !isOpen) << "button " << k + 1;
        }
    }
}

TEST_F(OlderButtonsTest, ACampaignPanelWithShortListsSetsWhatItHas) {
    // Four levels open, with six open looks and no locked ones in the lists.
    PlayerPrefs::SetInt("campaign3Completed", 4);
    LogCapture                   log;
    Ref<GameObject>              go    = Inactive("Levels");
    Ref<Campaign3_Unlock>        panel = go->AddComponent<Campaign3_Unlock>();
    std::vector<Ref<GameObject>> open;
    for (int k = 0; k < 6; ++k) open.push_back(GameObject::Create("Open"));
    panel->unlocked = open;
    go->SetActive(true);
    Engine::Step();
    // A second frame, to show that the note about the list lengths is logged once and not per
    // frame.
    Engine::Step();
    EXPECT_EQ(log.Count("6 unlocked and 0 locked looks"), 1);
    // Index 3 is the fourth level and the last one open, index 4 the first one shut; the missing
    // locked looks don't keep the open ones from being set.
    EXPECT_TRUE(open[3]->activeSelf());
    EXPECT_FALSE(open[4]->activeSelf());
}

// Follows one path through the menu: tab 2, Settings, Play, and Play again. View 1 is the campaign
// view and view 2 the settings view. Each step is followed by a frame before the animation states
// and pictures are read.
TEST_F(OlderButtonsTest, SettingsThenPlayWithTab2SelectedSlideThePanelsAndPublishTheView) {
    PlayerPrefs::SetInt("soundfx", 1);
    MainScreen();
    EXPECT_EQ(TextureController::texturestate, 1);
    EXPECT_EQ(Compaign1Controller::compaingSelected, 1);
    EXPECT_EQ(Picture(tab1), "UI/Tab1Hover") << "the selected tab";
    EXPECT_EQ(Picture(tab2), "UI/Tab2Normal");

    Tap(tab2);  // from tab 1: the second campaign slides in
    Engine::Step();
    EXPECT_EQ(Compaign1Controller::compaingSelected, 2);
    EXPECT_TRUE(Plays(second, "Compaign2incoming"));
    EXPECT_EQ(Picture(tab2), "UI/Tab2Hover");
    EXPECT_EQ(Picture(tab1), "UI/Tab1Normal");

    // Drops the click of tab 2, so that the three taps from here on, Settings and Play twice, make
    // the count of 3 below.
    AudioHistory::Clear();
    Tap(settingsBtn);
    Engine::Step();
    EXPECT_EQ(TextureController::texturestate, 2);
    EXPECT_TRUE(Plays(settings, "SettingIncomeAnimation"));
    EXPECT_TRUE(Plays(second, "Compaign2outgoing"));
    EXPECT_EQ(Picture(look), "UI/SettingsActive");

    Tap(play);
    Engine::Step();
    EXPECT_EQ(TextureController::texturestate, 1);
    // Play goes back to the first campaign, although tab 2 was selected when the settings opened.
    EXPECT_EQ(Compaign1Controller::compaingSelected, 1);
    EXPECT_TRUE(Plays(settings, "SettingOutGoingnimation"));
    EXPECT_EQ(Picture(look), "UI/SettingsNormal");

    // Play again in the campaign view: only the click.
    settings->anim->Play("Idle");
    Engine::Step();
    Tap(play);
    Engine::Step();
    EXPECT_TRUE(Plays(settings, "Idle"));
    ASSERT_EQ(AudioHistory::Count("Sounds/Click"), 3);
    // These buttons click at volume 0.3; the level button in a later test plays the same sound at
    // full volume.
    for (const AudioPlayRecord& r : AudioHistory::Entries()) EXPECT_FLOAT_EQ(r.volume, 0.3f);
}

// Campaign 2's stored count decides the look of tab 3: 20 is the last value that shows it locked
// and 21 the first that doesn't. The lock is a matter of looks, since the taps select campaign 3
// in every row.
TEST_F(OlderButtonsTest, TabsThreeAndFourBothSelectThreeAndLookLockedUpTo20) {
    struct Case {
        const char* name;
        int         campaign2;  // "campaign2Completed"
        const char* look;
    } cases[] = {{"16", 16, "UI/Locked"}, {"20", 20, "UI/Locked"}, {"21", 21, "UI/Tab3Normal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        PlayerPrefs::SetInt("campaign2Completed", c.campaign2);
        MainScreen();
        EXPECT_EQ(Picture(tab3), c.look);
        Tap(tab2);
        Tap(tab4);  // from tab 2 the second campaign slides out, locked look or not
        Engine::Step();
        EXPECT_EQ(Compaign1Controller::compaingSelected, 3);
        EXPECT_TRUE(Plays(second, "Compaign2outgoing"));
        // Moves the selection away from 3, so that the last check proves the tap on tab 3 and not
        // the earlier one on tab 4.
        Tap(tab1);
        Tap(tab3);
        EXPECT_EQ(Compaign1Controller::compaingSelected, 3);
    }
}

// The level number comes from the button's object name and the scene from loadcampaign: "12" with
// campaign 3 stores 12 and loads "GamePlay3". A name that is no number, or a campaign outside 1 to
// 8, stores and loads nothing and logs one line.
TEST_F(OlderButtonsTest, ALevelButtonStoresItsNumberAndLoadsItsCampaignScene) {
    struct Case {
        const char* name;  // of the button's object
        int         campaign;
        const char* scene;  // loaded; empty: none
        const char* logged;
    } cases[] = {
        {"12", 3, "GamePlay3", nullptr},
        {"1", 8, "GamePlay8", nullptr},
        {"Level12", 3, "", "the name is no level number"},
        {"5", 9, "", "loadcampaign 9 is outside 1 to 8"},
        {"5", 0, "", "loadcampaign 0 is outside 1 to 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of campaign " + std::to_string(c.campaign));
        Fresh();
        PlayerPrefs::SetInt("soundfx", 1);
        // A value no button in the table has, so an unwanted write would show.
        PlayerPrefs::SetInt("currentLevel", 30);
        files_.Write("Scenes/Menu", R"({"objects": []})");
        // All eight scenes exist, so a load that doesn't happen can't be put down to a missing
        // file.
        for (int n = 1; n <= 8; ++n)
            files_.Write("Scenes/GamePlay" + std::to_string(n), R"({"objects": []})");
        ASSERT_TRUE(Engine::Boot("Menu"));
        LogCapture log;
        // Made after the boot, so that the button belongs to the running Menu scene.
        auto       button = Button<LevelButtonClicker>(c.name, [&](LevelButtonClicker& b) {
            b.loadcampaign = c.campaign;
            b.btnClick     = "Sounds/Click";
        });
        Engine::Step();
        Engine::Step();
        AudioHistory::Clear();
        Tap(button);
        Engine::Step();
        // The click is heard even where the load is refused.
        EXPECT_EQ(AudioHistory::Count("Sounds/Click"), 1);
        if (*c.scene) {
            EXPECT_EQ(SceneManager::GetActiveScene().name(), c.scene);
            // std::stoi throws for a name such as "Level12", so it is used just for the rows that
            // load a scene, whose names are numbers.
            EXPECT_EQ(PlayerPrefs::GetInt("currentLevel"), std::stoi(c.name));
            EXPECT_FLOAT_EQ(AudioHistory::Entries().back().volume, 1);
        } else {
            EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
            EXPECT_EQ(PlayerPrefs::GetInt("currentLevel"), 30);
            EXPECT_EQ(log.Count(c.logged), 1);
        }
    }
}

// The first frame turns a stored 0 into 2 and keeps other values. A tap turns 1 into 2 and the
// other values tested into 1, so 5 survives the start and becomes 1 at the first tap.
TEST_F(OlderButtonsTest, TheQualityToggleSwitchesBetweenLowAndHigh) {
    struct Case {
        int stored;  // "Quality" before the first frame
        int started, tapped;
    } cases[] = {{0, 2, 1}, {1, 1, 2}, {2, 2, 1}, {5, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Fresh();
        PlayerPrefs::SetInt("Quality", c.stored);
        auto toggle = Button<graphicsController>("Quality");
        Engine::Step();
        EXPECT_EQ(PlayerPrefs::GetInt("Quality"), c.started);
        Tap(toggle);
        EXPECT_EQ(PlayerPrefs::GetInt("Quality"), c.tapped);
    }
}

// The setting must be exactly 1 for sounds: 2 is as silent as 0. With 1, the seven taps (four
// tabs, Settings, Play and one level button) give seven clicks.
TEST_F(OlderButtonsTest, NoButtonSoundsUnlessSoundEffectsAreOn) {
    for (int soundfx : {0, 1, 2}) {
        SCOPED_TRACE(soundfx);
        Fresh();
        PlayerPrefs::SetInt("soundfx", soundfx);
        MainScreen();
        auto level = Button<LevelButtonClicker>("3", [](LevelButtonClicker& b) {
            b.loadcampaign = 0;  // loads nothing
            b.btnClick     = "Sounds/Click";
        });
        Engine::Step();
        AudioHistory::Clear();
        for (const Ref<GameObject>& b :
             {tab1->gameObject(), tab2->gameObject(), tab3->gameObject(), tab4->gameObject(),
              settingsBtn, play, level->gameObject()})
            Tap(b);
        EXPECT_EQ(AudioHistory::Count("Sounds/Click"), soundfx == 1 ? 7 : 0);
    }
}

TEST_F(OlderButtonsTest, HoverButtonsShowTheirLookOnTheRightImage) {
    Ref<GameObject> row                          = Canvas("Rows");
    auto            bg                           = Element("LevelBg", row);
    bg->GetComponent<RectTransform>()->sizeDelta = Vector2(400, 200);
    // Differs from both the normal and the hover picture, so each one seen later must have been
    // set by the pointer's coming or going.
    bg->AddComponent<RawImage>()->texture        = "UI/BgStart";
    // The cell is a child of the background and changes its parent's image, not its own; that is
    // why the table names the target and the image separately.
    auto loader                                  = Button<LevelLoader>(
        "Cell",
        [](LevelLoader& l) {
            l.bgnormalTex = "UI/BgNormal";
            l.bghoverTex  = "UI/BgHover";
        },
        bg);
    auto plain = Button<TextureController2>("Plain", [](TextureController2& t) {
        t.normalTex = "UI/PlainNormal";
        t.hoverTex  = "UI/PlainHover";
    });
    // Has a hover picture and no way back: the table expects it to keep that picture after the
    // pointer has left.
    auto mouse = Button<textur>("Mouse", [](textur& t) { t.hover = "UI/MouseHover"; });
    Engine::Step();

    struct Case {
        const char*     name;
        Ref<GameObject> target;
        Ref<RawImage>   image;  // where the look shows
        const char*     over;   // while the pointer is on it
        const char*     after;  // once it has left
    } cases[] = {
        {"level background", loader->gameObject(), bg->GetComponent<RawImage>(), "UI/BgHover",
         "UI/BgNormal"},
        {"hover-texture button", plain->gameObject(), plain->GetComponent<RawImage>(),
         "UI/PlainHover", "UI/PlainNormal"},
        {"mouse-over picture", mouse->gameObject(), mouse->GetComponent<RawImage>(),
         "UI/MouseHover", "UI/MouseHover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 centre = c.target->GetComponent<RectTransform>()->WorldRect().center();
        // The event system's pointer and the input's mouse position are moved together, so a
        // button reacts whichever of the two it follows.
        EventSystem::PointerMove(-1, centre);
        InputInjector::SetMousePosition(centre);
        Engine::Step();
        EXPECT_EQ(c.image->texture, c.over);
        // A point away from the three targets, so that they see the pointer leave.
        EventSystem::PointerMove(-1, Vector2(5, 5));
        InputInjector::SetMousePosition(Vector2(5, 5));
        Engine::Step();
        EXPECT_EQ(c.image->texture, c.after);
    }
    EXPECT_TRUE(EventSystem::Tap(plain->gameObject())) << "a click does nothing";
}

TEST_F(OlderButtonsTest, RemoveSettingClosesTheSettingsPanelThroughThePlayButton) {
    MainScreen();
    Ref<RemoveSetting> remover = GameObject::Create("Back")->AddComponent<RemoveSetting>();
    Tap(settingsBtn);
    Engine::Step();
    ASSERT_TRUE(Plays(settings, "SettingIncomeAnimation"));
    // Sent by name, as a control would do it; the further call below is made directly.
    remover->gameObject()->SendMessage("RemoveSettingg");
    Engine::Step();
    EXPECT_TRUE(Plays(settings, "SettingOutGoingnimation"));

    play->SetActive(false);  // no "PlayBtn" to find: nothing happens
    settings->anim->Play("Idle");
    Engine::Step();
    // Starts after the panel is back at idle, so an error counted here can come only from the call
    // without a Play button.
    LogCapture log;
    remover->RemoveSettingg();
    Engine::Step();
    EXPECT_TRUE(Plays(settings, "Idle"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
