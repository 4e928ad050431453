#pragma once
// The older HUD's text overlays and player-health script. No scene drives them: AmmoText copies
// the ammunition it is given into the older HUD's counters, HelpText shows the controls hint,
// HungerText and ThirstText show the dormant hunger and thirst, and PlayerHealth fails the
// mission once its health (which nothing lowers) reaches 0.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class Text;
class FPSPlayer;
class InputControl;

class AmmoText : public Behaviour {
    COMPONENT(AmmoText, Behaviour)
  public:
    int     ammoGui = 0, ammoGui2 = 0, ammoGui3 = 0;  // magazine, reserve, spare: given
    int     oldAmmo = -512, oldAmmo2 = -512;          // last copied
    Vector2 offset{0, 0}, offset2{0, 0};              // placement on the older HUD
    float   fontScale = 0.032f;

  protected:
    void Update() override;
};

class HelpText : public Behaviour {
    COMPONENT(HelpText, Behaviour)
  public:
    Ref<Text>   helpGui;                         // on this object unless set
    std::string hint = "Press F1 for controls";  // shown at start
    std::string controls =
        "W A S D: move\nMouse: look\nLeft button: fire\nRight button: aim\n"
        "R: reload\nSpace: jump\nQ: switch weapon\nF1: hide this help";
    float fadeDelay = 6;  // s a text stays before it fades
    float fadeSpeed = 1;  // alpha per s

  protected:
    void Start() override;
    void Update() override;

  private:
    Ref<InputControl> input_;
    bool              showingControls_ = false;
    bool              helpWasDown_     = false;
    float             shownAt_         = 0;
};

class HungerText : public Behaviour {
    COMPONENT(HungerText, Behaviour)
  public:
    Ref<Text> hungerGui;  // on this object unless set
    float     oldHunger = -512;

  protected:
    void Start() override;
    void Update() override;

  private:
    Ref<FPSPlayer> player_;
};

class ThirstText : public Behaviour {
    COMPONENT(ThirstText, Behaviour)
  public:
    Ref<Text> thirstGui;  // on this object unless set
    float     oldThirst = -512;

  protected:
    void Start() override;
    void Update() override;

  private:
    Ref<FPSPlayer> player_;
};

class PlayerHealth : public Behaviour {
    COMPONENT(PlayerHealth, Behaviour)
  public:
    static inline float playerhealth   = 100;
    float               healthbarsize  = 0;  // px on the 1024 x 768 reference screen
    float               referenceWidth = 1024, referenceHeight = 768;

  protected:
    void Update() override;

  private:
    bool failed_ = false;
};
