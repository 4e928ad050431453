/*
 * Keeps the settings panel, the stored preferences and the running game in step. Start reads the
 * preferences and sets the indicators, the music object and the quality level from them; after
 * that each toggle reads its key, writes the opposite state and swaps its indicator pair.
 * "soundfx" and "music" hold 1 for on and 2 for off, while "autofire" uses 0 for off. Sound and
 * music changes are also passed to the LevelSoundManager when one exists.
 */
#include "core/SettingsManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/localization/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSettings.h"
#include "menus/GUIManager.h"
#include "mission/LevelSoundManager.h"

REGISTER_COMPONENT(SettingsManager) {
    type.Field("settingspanel", &SettingsManager::settingspanel)
        .Field("languagespanel", &SettingsManager::languagespanel)
        .Field("selectlanguageButton", &SettingsManager::selectlanguageButton)
        .Field("btnClick", &SettingsManager::btnClick)
        .Field("bgmusic", &SettingsManager::bgmusic)
        .Field("soundOnTexture", &SettingsManager::soundOnTexture)
        .Field("soundOffTexture", &SettingsManager::soundOffTexture)
        .Field("musicOnTexture", &SettingsManager::musicOnTexture)
        .Field("musicOffTexture", &SettingsManager::musicOffTexture)
        .Field("autoFireOnTexture", &SettingsManager::autoFireOnTexture)
        .Field("autoFireOffTexture", &SettingsManager::autoFireOffTexture)
        .Field("graphicsLowTexture", &SettingsManager::graphicsLowTexture)
        .Field("graphicsHighTexture", &SettingsManager::graphicsHighTexture)
        .Field("miniMapOnTexture", &SettingsManager::miniMapOnTexture)
        .Field("miniMapOffTexture", &SettingsManager::miniMapOffTexture)
        .Method("SoundOnOff", &SettingsManager::SoundOnOff)
        .Method("MusicOnOff", &SettingsManager::MusicOnOff)
        .Method("AutoFireOnOff", &SettingsManager::AutoFireOnOff)
        .Method("GraphicsHighLow", &SettingsManager::GraphicsHighLow)
        .Method("LanguagesButtonTap", &SettingsManager::LanguagesButtonTap)
        .Method("selectLanguage", &SettingsManager::selectLanguage)
        .Method("MiniMapOnOff", &SettingsManager::MiniMapOnOff);
}

namespace {

// Accepts an empty reference, so a panel or indicator left unassigned is skipped.
void SetActive(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

void SettingsManager::Awake() {
    instance = this;
}

void SettingsManager::Start() {
    // The menu's click clip replaces the panel's own setting; without a GUIManager the panel's
    // value stays.
    if (GUIManager::instance) btnClick = GUIManager::instance->btnClick;
    // Written at each start, so an earlier value of this key does not survive.
    PlayerPrefs::SetInt("minimap", 1);

    // 0 means the key was never set and turns into on. That is why off has to be stored as 2: a
    // stored 0 would be switched back on here at the next start.
    if (PlayerPrefs::GetInt("soundfx", 0) == 0) PlayerPrefs::SetInt("soundfx", 1);
    if (PlayerPrefs::GetInt("soundfx", 0) == 1)
        ShowPair(soundOnTexture, soundOffTexture);
    else
        ShowPair(soundOffTexture, soundOnTexture);

    if (PlayerPrefs::GetInt("music", 0) == 0) PlayerPrefs::SetInt("music", 1);
    const bool music = PlayerPrefs::GetInt("music", 0) == 1;
    if (music)
        ShowPair(musicOnTexture, musicOffTexture);
    else
        ShowPair(musicOffTexture, musicOnTexture);
    // Unlike the sound effects, the menu music is an object that is switched on or off, so it has
    // to follow the preference here as well as in MusicOnOff.
    SetActive(bgmusic, music);

    // 1 is low; any other value (2 from the older settings button included) is high.
    if (PlayerPrefs::GetInt("Quality", 0) == 1) {
        ShowPair(graphicsLowTexture, graphicsHighTexture);
        QualitySettings::SetQualityLevel(0);
    } else {
        ShowPair(graphicsHighTexture, graphicsLowTexture);
        QualitySettings::SetQualityLevel(1);
    }

    // No seeding is needed here, since an unset key reads as 0 and 0 is off.
    if (PlayerPrefs::GetInt("autofire", 0) != 0)
        ShowPair(autoFireOnTexture, autoFireOffTexture);
    else
        ShowPair(autoFireOffTexture, autoFireOnTexture);
}

void SettingsManager::SoundOnOff() {
    // May be empty; then only the preference and the indicators change.
    Ref<LevelSoundManager> level = LevelSoundManager::instance;
    if (PlayerPrefs::GetInt("soundfx", 0) == 1) {
        PlayerPrefs::SetInt("soundfx", 2);
        ShowPair(soundOffTexture, soundOnTexture);
        if (level) level->SoundFxOff();
    } else {
        PlayerPrefs::SetInt("soundfx", 1);
        ShowPair(soundOnTexture, soundOffTexture);
        if (level) level->SoundFxOn();
    }
    // Played after the preference is written, because ClickSound reads it: switching on is heard,
    // switching off is silent.
    ClickSound();
}

// Flips "music" between 1 and 2 and applies the result both to the menu's music object and to the
// level's sound manager. The click depends on "soundfx" alone, so its place before the change
// makes no difference to it.
void SettingsManager::MusicOnOff() {
    ClickSound();
    Ref<LevelSoundManager> level = LevelSoundManager::instance;
    if (PlayerPrefs::GetInt("music", 0) == 1) {
        PlayerPrefs::SetInt("music", 2);
        ShowPair(musicOffTexture, musicOnTexture);
        SetActive(bgmusic, false);
        if (level) level->MusicOff();
    } else {
        PlayerPrefs::SetInt("music", 1);
        ShowPair(musicOnTexture, musicOffTexture);
        SetActive(bgmusic, true);
        if (level) level->MusicOn();
    }
    PlayerPrefs::Save();
}

void SettingsManager::AutoFireOnOff() {
    ClickSound();
    if (PlayerPrefs::GetInt("autofire", 0) != 0) {
        PlayerPrefs::SetInt("autofire", 0);
        ShowPair(autoFireOffTexture, autoFireOnTexture);
    } else {
        PlayerPrefs::SetInt("autofire", 1);
        ShowPair(autoFireOnTexture, autoFireOffTexture);
    }
}

// The stored value and the engine level run in opposite directions: "Quality" 1 goes with level 0
// (low), "Quality" 0 with level 1 (high). Keep both in step with the mapping in Start, or the next
// start shows a different state.
void SettingsManager::GraphicsHighLow() {
    ClickSound();
    if (PlayerPrefs::GetInt("Quality", 0) != 0) {
        PlayerPrefs::SetInt("Quality", 0);
        ShowPair(graphicsHighTexture, graphicsLowTexture);
        QualitySettings::SetQualityLevel(1);
    } else {
        PlayerPrefs::SetInt("Quality", 1);
        ShowPair(graphicsLowTexture, graphicsHighTexture);
        QualitySettings::SetQualityLevel(0);
    }
}

void SettingsManager::LanguagesButtonTap() {
    SetActive(settingspanel, false);
    SetActive(languagespanel, true);
}

// Takes the language from the text of the given label, so what the label displays is also the
// value handed to Localization; changing the label's wording changes the language asked for.
void SettingsManager::selectLanguage(const Ref<Text>& language) {
    if (!language) {
        Log::Warning("SettingsManager: selectLanguage without a language text");
        return;
    }
    Localization::SetCurrentLanguage(language->text);
    Ref<GUIManager> menu = GUIManager::instance;
    // The flag is tested before it is set below, so the menu's first-time language selection is
    // hidden on the first choice and left alone on later ones.
    if (PlayerPrefs::GetInt("firstTimeLanguage", 0) == 0 && menu) {
        SetActive(menu->languageSelectionParent, false);
        SetActive(menu->languageSelectionBlocker, false);
    }
    PlayerPrefs::SetInt("firstTimeLanguage", 1);
}

void SettingsManager::ClickSound() {
    // Only 1 passes, so both off (2) and a key not yet seeded (0) stay silent.
    if (PlayerPrefs::GetInt("soundfx", 0) != 1) return;
    Ref<AudioSource> source = GetComponent<AudioSource>();
    if (source && !btnClick.empty()) source->PlayOneShot(AudioClip::Load(btnClick));
}

// The first argument is the indicator for the state now in force; swapping the two shows the
// opposite state.
void SettingsManager::ShowPair(const Ref<GameObject>& shown, const Ref<GameObject>& hidden) {
    SetActive(shown, true);
    SetActive(hidden, false);
}
