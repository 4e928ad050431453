#pragma once
// The main-menu screen manager of the menu scene.

#include "engine/core/Component.h"
#include "engine/ui/InputField.h"

class GUIManager : public Behaviour {
    COMPONENT(GUIManager, Behaviour)
  public:
    static inline Ref<GUIManager> instance;  // none outside the menu scene

    bool            debugMode = false;  // developer panel on
    Ref<InputField> additionalStars;    // developer panel: stars added to the total

  protected:
    void Awake() override { instance = this; }
};
