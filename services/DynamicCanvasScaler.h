#pragma once
// Fits a rate popup's panel to the screen: the panel keeps its proportions and is scaled so that
// it fits within the screen less a margin on each side. Applied at creation, when enabled and
// every frame.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class DynamicCanvasScaler : public Behaviour {
    COMPONENT(DynamicCanvasScaler, Behaviour)
  public:
    float horizontalMargin = 50;  // screen pixels on the left and on the right
    float verticalMargin   = 50;  // screen pixels at the top and at the bottom

    void Apply();

  protected:
    void Awake() override;
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

  private:
    Vector2 panelSize_{0, 0};  // the panel's rectangle, captured at creation
    Vector3 panelScale_{1, 1, 1};
    bool    warned_ = false;
};
