#pragma once
// The menu's rate panel, on the menu object "RateScript". Only the panel's answer that the menu's
// back key gives is declared.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class RateScript : public Behaviour {
    COMPONENT(RateScript, Behaviour)
  public:
    Ref<GameObject> ratePopUp;  // the panel

    // Hides the panel and ends the menu prompt for good ("rateComplete").
    void Later();
};
