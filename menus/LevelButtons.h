#pragma once
// The older menu's level buttons: the button's object name is its level number; a click stores it
// as "currentLevel" and loads the campaign's mission scene. LevelLoader gives the button's
// background (its parent's image) the hover look.

#include <string>

#include "engine/core/Component.h"

class RawImage;

class LevelButtonClicker : public Behaviour {
    COMPONENT(LevelButtonClicker, Behaviour)
  public:
    int         loadcampaign = 1;  // the mission scene, 1 to 8
    std::string levelname;         // "GamePlay<loadcampaign>"
    int         loadlevel = 0;     // the object's name read as a decimal integer
    std::string bgnormalTex, bghoverTex;
    std::string btnClick;

    void OnPointerClick(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    void ReadLevel();  // levelname and loadlevel from the fields and the name

    bool validCampaign_ = false, validLevel_ = false;
    bool warnedCampaign_ = false, warnedLevel_ = false;
    bool warnedImage_ = false, warnedAudio_ = false;
};

class LevelLoader : public Behaviour {
    COMPONENT(LevelLoader, Behaviour)
  public:
    Ref<RawImage> bg;  // the parent's image
    std::string   bgnormalTex, bghoverTex;

    void OnPointerClick(const PointerEventData&) override {}
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;

  protected:
    void Start() override;

  private:
    bool warnedImage_ = false;
};
