#pragma once
// The player's health readout on the instantiated health object (and one child of it). It never
// writes its text: it hands the value to the HUD health bar and the older HUD's mirror whenever
// it changes, and the player's vitals colour it.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class HealthText : public Behaviour {
    COMPONENT(HealthText, Behaviour)
  public:
    float healthGui        = 0;     // the value to show
    float oldHealthGui     = -512;  // the value last handed on
    Color textColor        = Color(1, 1, 1, 1);
    float horizontalOffset = 0, verticalOffset = 0;
    float fontScale      = 0.032f;  // font size per pixel of screen height
    bool  showNegativeHP = true;

  protected:
    void Awake() override;
    void Update() override;
};
