#pragma once
// The main-menu screen manager of the menu scene.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"

class GUIManager : public Behaviour {
    COMPONENT(GUIManager, Behaviour)
  public:
    static inline Ref<GUIManager> instance;  // none outside the menu scene

    bool            debugMode = false;  // developer panel on
    Ref<InputField> additionalStars;    // developer panel: stars added to the total

    std::string     btnClick;                  // click clip name, taken by the settings panel
    Ref<GameObject> languageSelectionParent;   // first-run language chooser
    Ref<GameObject> languageSelectionBlocker;  // the screen behind it

  protected:
    void Awake() override { instance = this; }
};
