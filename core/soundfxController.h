#pragma once
// An older sound-effects toggle: a raw image that shows the on or off texture by the preference
// "soundfx" and flips it when clicked.

#include <string>

#include "engine/core/Component.h"

class soundfxController : public Behaviour {
    COMPONENT(soundfxController, Behaviour)
  public:
    std::string OnTexture;  // texture resource paths
    std::string OffTexture;
    std::string btnClick;  // click clip name

    void OnPointerEnter(const PointerEventData&) override {}
    void OnPointerExit(const PointerEventData&) override {}
    void OnPointerClick(const PointerEventData&) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    void Show(bool on);
};
