#pragma once
// The older template menu's Play and Settings buttons (told apart by their object's name,
// "PlayBtn" or "Settings"): they switch between the campaign view and the settings panel and
// publish which is active in `texturestate`, read by the older main menu and the Play button's
// picture.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TextureController : public Behaviour {
    COMPONENT(TextureController, Behaviour)
  public:
    static inline std::int32_t texturestate = 1;  // 1 campaign view, 2 settings panel

    std::string     normalTex, hoverTex;  // textures
    Ref<GameObject> Settingobject;        // carries the settings panel's animator
    Ref<GameObject> compaign1Levels, compaign2Levels, compaign3Levels;  // the campaign panels
    std::string     btnClick;                                           // click clip

    void PlayButton();   // the click's steps, for a bound control
    void StopSetting();  // the settings panel slides out

    void OnPointerClick(const PointerEventData&) override { PlayButton(); }
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;

  protected:
    void Start() override;

  private:
    void SlideSettings(bool in);

    bool warnedImage_ = false, warnedAudio_ = false;
};
