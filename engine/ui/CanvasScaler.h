#pragma once
// CanvasScaler: sets its canvas's scaleFactor from the screen size each UI pass, so a layout made
// for one resolution fits others. Screen-space canvases only.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class CanvasScaler final : public Behaviour {
    COMPONENT(CanvasScaler, Behaviour)
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode       uiScaleMode = ScaleMode::ConstantPixelSize;
    float           scaleFactor = 1;  // ConstantPixelSize: screen pixels per canvas unit
    Vector2         referenceResolution{800, 600};  // ScaleWithScreenSize: the design size, pixels
    ScreenMatchMode screenMatchMode        = ScreenMatchMode::MatchWidthOrHeight;
    float           matchWidthOrHeight     = 0;  // 0 follows the width, 1 the height
    float           referencePixelsPerUnit = 100;
    float           physicalUnitDpi = 96;  // ConstantPhysicalSize: dots per inch designed for

    // The scale factor for a screen of this size in pixels.
    float ScaleFor(Vector2 screenSize) const;
    // Sets the canvas's scale factor now (the UI pass does it every frame).
    void Handle();

  protected:
    void OnEnable() override;
};
