// Settings: the panel's start-up and toggles persisting across a restart, the sensitivity slider,
// the language choice and list marks, and the older sound toggle and preferences component.

#include <functional>

#include "ProgressionTestSupport.h"
#include "core/ChangeLanguage.h"
#include "core/DefaultLanguageSelector.h"
#include "core/Preferences.h"
#include "core/Setlanguangetext.h"
#include "core/SettingsManager.h"
#include "core/soundfxController.h"
#include "engine/audio/AudioHistory.h"
#include "engine/localization/Localization.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "hud/SensitivityManager.h"
#include "menus/GUIManager.h"
#include "mission/LevelSoundManager.h"

namespace {

// Each test writes PlayerPrefs keys, builds a settings component, starts it with Engine::Step,
// works it as a player would, then reads the outcome from active objects, stored keys and the
// audio history. Engine::Reset stands for a restart: the tests that build a second component after
// it expect the stored keys to have survived. PlayerPrefs::UseMemory gives the table-driven tests
// a new store for each row. Fields and child objects must be in place before the Step that starts
// a component.
class SettingsTest : public ProgressionTest {
  protected:
    // A settings panel with every indicator, an audio source and a click clip; started.
    Ref<SettingsManager> MakePanel() {
        // The indicator fields are filled before Engine::Step, because the panel sets their active
        // state as it starts. A caller must therefore store its preferences before calling this
        // method.
        Ref<GameObject>      go                      = GameObject::Create("Settings");
        Ref<SettingsManager> panel                   = go->AddComponent<SettingsManager>();
        // With playOnAwake off the source makes no sound of its own, so a count of "Click" in the
        // audio history reflects button presses.
        go->AddComponent<AudioSource>()->playOnAwake = false;
        panel->btnClick                              = "Click";
        // Looping over the addresses of the Ref fields lets one body assign a new object to each
        // of the eleven. The objects share the name "Indicator", so a test can tell them apart by
        // field but not by name.
        for (Ref<GameObject>* indicator :
             {&panel->soundOnTexture, &panel->soundOffTexture, &panel->musicOnTexture,
              &panel->musicOffTexture, &panel->autoFireOnTexture, &panel->autoFireOffTexture,
              &panel->graphicsLowTexture, &panel->graphicsHighTexture, &panel->bgmusic,
              &panel->settingspanel, &panel->languagespanel})
            *indicator = GameObject::Create("Indicator");
        Engine::Step();
        return panel;
    }
    static bool On(const Ref<GameObject>& o) { return o->activeSelf(); }
};

// Each row stores a set of values, starts a panel and compares pictures, keys and quality level.
// In the "all off and low" row, soundfx 2 and music 2 must show the off pictures, Quality 1 the
// low one and autofire 0 the off one.
TEST_F(SettingsTest, StartUpMirrorsTheStoredSettings) {
    // Valid stored values are zero or more, which leaves -1 free to mean that the key is left out
    // of the store.
    const struct {
        const char* name;
        int         soundfx, music, quality, autofire;  // stored; -1 never set
        bool        soundOn, musicOn, low, autoFireOn;
    } cases[] = {{"first run", -1, -1, -1, -1, true, true, false, false},
                 {"after first-run seeding", -1, -1, -1, 1, true, true, false, true},
                 {"all off and low", 2, 2, 1, 0, false, false, true, false},
                 {"older button's 2 is high", 1, 1, 2, 1, true, true, false, true}};
    for (const auto& c : cases) {
        // A new store comes first in each row. A key left from the row before would turn a -1
        // entry into a stored value and hide what start-up does when the key is missing.
        PlayerPrefs::UseMemory();
        Engine::Reset();
        const std::pair<const char*, int> stored[] = {{"soundfx", c.soundfx},
                                                      {"music", c.music},
                                                      {"Quality", c.quality},
                                                      {"autofire", c.autofire}};
        for (const auto& [key, value] : stored)
            if (value >= 0) PlayerPrefs::SetInt(key, value);
        Ref<SettingsManager> p = MakePanel();
        // No row stores minimap, so a value of 1 shows that start-up writes this key itself.
        EXPECT_EQ(PlayerPrefs::GetInt("minimap"), 1) << c.name;
        // A missing key is seeded with 1, while a stored 2 must come through start-up unchanged.
        // Music follows the same rule.
        EXPECT_EQ(PlayerPrefs::GetInt("soundfx"), c.soundfx < 0 ? 1 : c.soundfx) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("music"), c.music < 0 ? 1 : c.music) << c.name;
        EXPECT_EQ(On(p->soundOnTexture), c.soundOn) << c.name;
        EXPECT_EQ(On(p->soundOffTexture), !c.soundOn) << c.name;
        EXPECT_EQ(On(p->musicOnTexture), c.musicOn) << c.name;
        // The bgmusic object follows the music setting, so it is active exactly when the music-on
        // picture is.
        EXPECT_EQ(On(p->bgmusic), c.musicOn) << c.name;
        EXPECT_EQ(On(p->graphicsLowTexture), c.low) << c.name;
        EXPECT_EQ(On(p->graphicsHighTexture), !c.low) << c.name;
        // The stored number and the engine level run in opposite directions: Quality 1 means low
        // and sets level 0, while a missing key or the older 2 means high and sets level 1.
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.low ? 0 : 1) << c.name;
        // A missing autofire key shows the off picture, unlike sound and music, which show on when
        // their keys are missing.
        EXPECT_EQ(On(p->autoFireOnTexture), c.autoFireOn) << c.name;
        EXPECT_EQ(On(p->autoFireOffTexture), !c.autoFireOn) << c.name;
    }
}

// Pointers to members let one loop call a different toggle and inspect a different pair of
// pictures in each row. A new toggle needs a row here rather than a test of its own.
TEST_F(SettingsTest, EachTogglePersistsAcrossARestart) {
    using Toggle = void (SettingsManager::*)();
    using Shown  = Ref<GameObject> SettingsManager::*;
    // The click obeys the sound setting as it stands after the tap. Switching sound off therefore
    // expects 0 clicks and switching it on expects 1, and the other toggles expect 1 because sound
    // effects are on while they run.
    const struct {
        const char* name;
        Toggle      toggle;
        const char* key;
        int         before, after;
        Shown       shown, hidden;
        int         clicks;
    } cases[] = {
        {"sound off", &SettingsManager::SoundOnOff, "soundfx", 1, 2,
         &SettingsManager::soundOffTexture, &SettingsManager::soundOnTexture, 0},
        {"sound on", &SettingsManager::SoundOnOff, "soundfx", 2, 1,
         &SettingsManager::soundOnTexture, &SettingsManager::soundOffTexture, 1},
        {"music off", &SettingsManager::MusicOnOff, "music", 1, 2,
         &SettingsManager::musicOffTexture, &SettingsManager::musicOnTexture, 1},
        {"music on", &SettingsManager::MusicOnOff, "music", 2, 1, &SettingsManager::musicOnTexture,
         &SettingsManager::musicOffTexture, 1},
        {"auto-fire off", &SettingsManager::AutoFireOnOff, "autofire", 1, 0,
         &SettingsManager::autoFireOffTexture, &SettingsManager::autoFireOnTexture, 1},
        {"auto-fire on", &SettingsManager::AutoFireOnOff, "autofire", 0, 1,
         &SettingsManager::autoFireOnTexture, &SettingsManager::autoFireOffTexture, 1},
        {"graphics low", &SettingsManager::GraphicsHighLow, "Quality", 0, 1,
         &SettingsManager::graphicsLowTexture, &SettingsManager::graphicsHighTexture, 1},
        {"graphics high", &SettingsManager::GraphicsHighLow, "Quality", 1, 0,
         &SettingsManager::graphicsHighTexture, &SettingsManager::graphicsLowTexture, 1},
        {"older 2 to high", &SettingsManager::GraphicsHighLow, "Quality", 2, 0,
         &SettingsManager::graphicsHighTexture, &SettingsManager::graphicsLowTexture, 1},
    };
    for (const auto& c : cases) {
        PlayerPrefs::UseMemory();
        Engine::Reset();
        // Sound is switched on first so that rows about other keys can hear their click. The row's
        // own key is written second, so a soundfx row starting from 2 replaces this 1.
        PlayerPrefs::SetInt("soundfx", 1);
        PlayerPrefs::SetInt(c.key, c.before);
        Ref<SettingsManager> p = MakePanel();
        // Clearing after the panel has started keeps any start-up sound out of the count.
        AudioHistory::Clear();
        ((*p).*c.toggle)();
        // In the "older 2 to high" row the tap turns 2 into 0. Both values mean high, so that tap
        // keeps the high picture and moves the key to the current numbering.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.after) << c.name;
        EXPECT_TRUE(On((*p).*c.shown)) << c.name;
        EXPECT_FALSE(On((*p).*c.hidden)) << c.name;
        EXPECT_EQ(AudioHistory::Count("Click"), c.clicks) << c.name;

        Engine::Reset();  // the program starts again; a new panel shows the stored choice
        Ref<SettingsManager> again = MakePanel();
        // The key is read again because start-up also writes preferences, and seeding must not
        // replace a stored choice.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.after) << c.name << " after a restart";
        EXPECT_TRUE(On((*again).*c.shown)) << c.name << " after a restart";
        EXPECT_FALSE(On((*again).*c.hidden)) << c.name << " after a restart";
    }
}

// No Engine::Step runs between a toggle and its check, so the mute flag has to change inside the
// call itself. A version that waited for the next frame would fail here.
TEST_F(SettingsTest, SwitchesReachTheLevelAudioAtOnce) {
    PlayerPrefs::SetInt("soundfx", 1);
    PlayerPrefs::SetInt("music", 1);
    Ref<GameObject>        level = GameObject::Create("LevelAudio");
    Ref<LevelSoundManager> audio = level->AddComponent<LevelSoundManager>();
    // The two sources sit on different objects and are assigned before the panel starts, so the
    // music and effects mute flags can be checked separately.
    audio->backGroundSource      = level->AddComponent<AudioSource>();
    audio->soundEffectSource     = GameObject::Create("Effects")->AddComponent<AudioSource>();
    Ref<SettingsManager> p       = MakePanel();
    p->MusicOnOff();
    EXPECT_TRUE(audio->backGroundSource->mute);
    EXPECT_FALSE(On(p->bgmusic));
    // This check stands before SoundOnOff so that it speaks for the music write alone.
    EXPECT_FALSE(PlayerPrefs::IsDirty()) << "music is saved at once";
    p->SoundOnOff();
    EXPECT_TRUE(audio->soundEffectSource->mute);
    // The second pair of taps takes both settings from 2 back to 1, proving that the sources are
    // unmuted again as well as muted.
    p->SoundOnOff();
    p->MusicOnOff();
    EXPECT_FALSE(audio->soundEffectSource->mute);
    EXPECT_FALSE(audio->backGroundSource->mute);
}

TEST_F(SettingsTest, SensitivitySliderPersists) {
    // Both halves of the test build the manager through this function, so the second run differs
    // from the first in the stored value alone.
    auto make = [] {
        Ref<GameObject>         go = GameObject::Create("Sensitivity");
        Ref<SensitivityManager> s  = go->AddComponent<SensitivityManager>();
        Ref<GameObject>         ui = GameObject::Create("Slider");
        ui->AddComponent<Canvas>();
        s->senSlider = ui->AddComponent<Slider>();
        // The range is widened before the Step that starts the manager, so that 3.21 and later 6.5
        // fit within the slider when the starting value is applied.
        s->senSlider->SetMaxValue(10);
        Engine::Step();
        return s;
    };
    Ref<SensitivityManager> first = make();
    // Nothing has been stored yet, so the manager must fall back to 3.21 and place the slider
    // there too.
    EXPECT_FLOAT_EQ(first->sensitivity, 3.21f);
    EXPECT_FLOAT_EQ(first->senSlider->value(), 3.21f);
    // The test moves the slider and leaves the sensitivity field alone, so the saved 6.5 has to
    // originate from the slider.
    first->senSlider->SetValue(6.5f);
    first->saveSensitivity();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 6.5f);
    EXPECT_FALSE(PlayerPrefs::IsDirty());

    Engine::Reset();
    Ref<SensitivityManager> again = make();
    EXPECT_FLOAT_EQ(again->sensitivity, 6.5f);
    EXPECT_FLOAT_EQ(again->senSlider->value(), 6.5f);
    // The static instance must refer to the manager built after the reset and not to the one from
    // the first run.
    EXPECT_EQ(SensitivityManager::instance, again);
}

// No Step follows AddComponent, so the selector must choose the language as it is added. Chinese
// maps to Chinese while ChineseSimplified falls back to English, as do Italian and Persian.
TEST_F(SettingsTest, DeviceLanguageReplacesAnyEarlierChoice) {
    const struct {
        SystemLanguage device;
        const char*    language;
    } cases[] = {{SystemLanguage::Italian, "English"},
                 {SystemLanguage::Russian, "Russian"},
                 {SystemLanguage::Arabic, "Arabic"},
                 {SystemLanguage::English, "English"},
                 {SystemLanguage::ChineseSimplified, "English"},
                 {SystemLanguage::Chinese, "Chinese"},
                 {SystemLanguage::Turkish, "Turkish"},
                 {SystemLanguage::Persian, "English"}};
    for (const auto& c : cases) {
        // Spanish is set again for each row and is not an expected result in the table, so a
        // selector that did nothing would fail on each row.
        Localization::SetCurrentLanguage("Spanish");  // chosen in an earlier run
        Application::SetSystemLanguage(c.device);
        GameObject::Create("Language")->AddComponent<DefaultLanguageSelector>();
        EXPECT_EQ(Localization::CurrentLanguage(), c.language) << SystemLanguageName(c.device);
    }
}

// The first choice is recognised by the firstTimeLanguage key, which selectLanguage leaves at 1.
// The second call finds it set and must leave the chooser as it is.
TEST_F(SettingsTest, FirstLanguageChoiceHidesTheChooserLaterOnesLeaveIt) {
    Ref<GUIManager> menu           = GameObject::Create("Menu")->AddComponent<GUIManager>();
    menu->languageSelectionParent  = GameObject::Create("Chooser");
    menu->languageSelectionBlocker = GameObject::Create("Blocker");
    Ref<SettingsManager> p         = MakePanel();
    Ref<Text>            arabic    = GameObject::Create("Arabic")->AddComponent<Text>();
    arabic->text                   = "Arabic";
    // The language is taken from the text of the component passed in, which is why the test can
    // reuse one Text and just change its wording.
    p->selectLanguage(arabic);
    EXPECT_EQ(Localization::CurrentLanguage(), "Arabic");
    EXPECT_FALSE(On(menu->languageSelectionParent));
    EXPECT_FALSE(On(menu->languageSelectionBlocker));
    EXPECT_EQ(PlayerPrefs::GetInt("firstTimeLanguage"), 1);

    // The chooser is shown again by hand. If the second choice still hid it, the EXPECT_TRUE below
    // would fail.
    menu->languageSelectionParent->SetActive(true);
    arabic->text = "Turkish";
    p->selectLanguage(arabic);
    EXPECT_EQ(Localization::CurrentLanguage(), "Turkish");
    EXPECT_TRUE(On(menu->languageSelectionParent));
    p->LanguagesButtonTap();
    EXPECT_FALSE(On(p->settingspanel));
    EXPECT_TRUE(On(p->languagespanel));
}

// Builds a list of three languages with two pictures each, then changes the language twice and
// checks the marks on each item and the separate label.
TEST_F(SettingsTest, LanguageListMarksAndTheLanguageNameText) {
    Ref<GameObject>            list   = GameObject::Create("Languages");
    Ref<ChangeLanguage>        change = list->AddComponent<ChangeLanguage>();
    std::vector<Ref<Language>> items;
    for (const char* name : {"English", "Arabic", "Turkish"}) {
        Ref<GameObject> item = GameObject::Create(name);
        // The test hands the list component no reference to its items. Parenting them under its
        // transform before the Step is the one link it provides.
        item->transform()->SetParent(list->transform());
        Ref<Language> language = item->AddComponent<Language>();
        for (Ref<Image>* image : {&language->unselectedImage, &language->selectedImage}) {
            Ref<GameObject> o = GameObject::Create("Image");
            o->transform()->SetParent(item->transform());
            *image = o->AddComponent<Image>();
        }
        language->LanguageName       = GameObject::Create("Name")->AddComponent<Text>();
        language->LanguageName->text = name;
        items.push_back(language);
    }
    Ref<Setlanguangetext> label = GameObject::Create("Current")->AddComponent<Setlanguangetext>();
    // The label writes to the Text on its own object, so this component has to be there before the
    // Step starts it.
    label->gameObject()->AddComponent<Text>();
    Engine::Step();
    for (const char* current : {"English", "Turkish"}) {
        Localization::SetCurrentLanguage(current);
        change->UpdateLanguage();
        for (const auto& item : items) {
            // The picture held in unselectedImage marks the language in use, and selectedImage is
            // shown on the others. With Turkish current, Turkish has unselectedImage active, while
            // English and Arabic have selectedImage active.
            const bool isCurrent = item->LanguageName->text == current;
            EXPECT_EQ(item->unselectedImage->gameObject()->activeSelf(), isCurrent)
                << current << " / " << item->LanguageName->text;
            EXPECT_EQ(item->selectedImage->gameObject()->activeSelf(), !isCurrent)
                << current << " / " << item->LanguageName->text;
        }
        // The label stays empty for English and shows the language name otherwise. The comparison
        // goes through std::string because two char pointers would be compared by address.
        EXPECT_EQ(label->GetComponent<Text>()->text,
                  current == std::string("English") ? "" : current);
    }
}

// Starts with no soundfx key, which must be seeded with 1 and show the on picture. The first tap
// then gives 2 with no click, and the second gives 1 with one click.
TEST_F(SettingsTest, OlderSoundToggleFlipsItsPictureAndClicksWhenOn) {
    Ref<GameObject> go = GameObject::Create("SoundToggle");
    go->AddComponent<Canvas>();
    Ref<RawImage>          image                 = go->AddComponent<RawImage>();
    Ref<soundfxController> toggle                = go->AddComponent<soundfxController>();
    go->AddComponent<AudioSource>()->playOnAwake = false;
    toggle->OnTexture                            = "UI/SoundOn";
    toggle->OffTexture                           = "UI/SoundOff";
    toggle->btnClick                             = "Click";
    Engine::Step();
    EXPECT_EQ(PlayerPrefs::GetInt("soundfx"), 1);
    EXPECT_EQ(image->texture, "UI/SoundOn");
    const struct {
        int         soundfx;
        const char* texture;
        int         clicks;
    } taps[] = {{2, "UI/SoundOff", 0}, {1, "UI/SoundOn", 1}};
    for (const auto& t : taps) {
        AudioHistory::Clear();
        toggle->OnPointerClick(PointerEventData{});
        // The picture is read after a Step, which leaves the toggle a frame in which to refresh
        // it.
        Engine::Step();
        EXPECT_EQ(PlayerPrefs::GetInt("soundfx"), t.soundfx);
        EXPECT_EQ(image->texture, t.texture);
        EXPECT_EQ(AudioHistory::Count("Click"), t.clicks) << t.texture;
    }
}

TEST_F(SettingsTest, OlderPreferencesUnlockTheGunsAndClearTheSplashKeyAtQuit) {
    // A stored 0 shows that start-up overwrites an existing lock and does not merely fill in
    // missing keys.
    PlayerPrefs::SetInt("gun4Unlock", 0);
    PlayerPrefs::SetString("splash", "seen");
    GameObject::Create("Preferences")->AddComponent<Preferences>();
    Engine::Step();
    for (int i = 1; i <= 19; ++i)
        EXPECT_EQ(PlayerPrefs::GetInt("gun" + std::to_string(i) + "Unlock"), 1) << i;
    EXPECT_TRUE(Preferences::instance);
    Engine::Quit();
    // HasKey is used because the key itself must be gone; a key left holding blank text would not
    // pass.
    EXPECT_FALSE(PlayerPrefs::HasKey("splash"));
}

}  // namespace
