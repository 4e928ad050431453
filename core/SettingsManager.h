#pragma once
// The menu's settings panel: sound effects, music, graphics quality and auto-fire toggles and the
// language list. The preferences hold the settings; the panel mirrors them on its indicators.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class SettingsManager : public Behaviour {
    COMPONENT(SettingsManager, Behaviour)
  public:
    static inline Ref<SettingsManager> instance;  // the last woken panel
    static Ref<SettingsManager>        Instance() { return instance; }

    // --- Panels
    Ref<GameObject> settingspanel;
    Ref<GameObject> languagespanel;
    Ref<GameObject> selectlanguageButton;  // not used by the behaviour
    std::string     btnClick;              // click clip name
    Ref<GameObject> bgmusic;               // the menu's music; may be absent

    // --- On/off indicators
    Ref<GameObject> soundOnTexture, soundOffTexture;
    Ref<GameObject> musicOnTexture, musicOffTexture;
    Ref<GameObject> autoFireOnTexture, autoFireOffTexture;
    Ref<GameObject> graphicsLowTexture, graphicsHighTexture;
    Ref<GameObject> miniMapOnTexture, miniMapOffTexture;  // not used by the behaviour

    // --- Button handlers
    void SoundOnOff();
    void MusicOnOff();
    void AutoFireOnOff();
    void GraphicsHighLow();
    void LanguagesButtonTap();
    void selectLanguage(const Ref<Text>& language);
    void MiniMapOnOff() {}

  protected:
    void Awake() override;
    void Start() override;

  private:
    void ClickSound();  // only while "soundfx" is 1 and the panel has an audio source
    void ShowPair(const Ref<GameObject>& shown, const Ref<GameObject>& hidden);
};
