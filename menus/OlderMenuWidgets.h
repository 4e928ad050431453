#pragma once
// Small pieces of the older template menu: the Settings button's look, hover-texture buttons, the
// message that closes the settings panel, and the graphics-quality toggle.

#include <string>

#include "engine/core/Component.h"

// Shows `activetexture` while the settings panel is open, else `normaltexture`.
class settingactive : public Behaviour {
    COMPONENT(settingactive, Behaviour)
  public:
    std::string activetexture, normaltexture;

  protected:
    void Update() override;

  private:
    bool warnedImage_ = false;
};

// A button with a hover look and no action.
class TextureController2 : public Behaviour {
    COMPONENT(TextureController2, Behaviour)
  public:
    std::string normalTex, hoverTex;

    void OnPointerClick(const PointerEventData&) override {}
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;

  private:
    bool warnedImage_ = false;
};

// Shows `hover` once the mouse pointer moves onto the object's rectangle; nothing puts the old
// picture back. Pointer events do nothing.
class textur : public Behaviour {
    COMPONENT(textur, Behaviour)
  public:
    std::string hover;

    void OnPointerClick(const PointerEventData&) override {}
    void OnPointerEnter(const PointerEventData&) override {}
    void OnPointerExit(const PointerEventData&) override {}

  protected:
    void Update() override;

  private:
    bool over_ = false, warnedImage_ = false;
};

// Sends "StopSetting" to the object named "PlayBtn", when there is one.
class RemoveSetting : public Behaviour {
    COMPONENT(RemoveSetting, Behaviour)
  public:
    void RemoveSettingg();
};

// The older quality switch on "Quality": 1 low, any other value high; a first run stores 2.
class graphicsController : public Behaviour {
    COMPONENT(graphicsController, Behaviour)
  public:
    void OnPointerClick(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override {}
    void OnPointerExit(const PointerEventData&) override {}

  protected:
    void Start() override;
};
