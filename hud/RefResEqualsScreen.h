#pragma once
// Fits a canvas to the device: sets its scaler (scale with the screen size, the reference
// resolution to the screen size in pixels, match mode and weight) and pixel-perfect flag, as
// the flags below ask, when created and, with `continuousWatch`, whenever the screen size changes.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

class RefResEqualsScreen : public Behaviour {
    COMPONENT(RefResEqualsScreen, Behaviour)
  public:
    bool  applyOnAwake             = true;
    bool  continuousWatch          = false;
    float checkInterval            = 0.25f;  // s of game time between looks at the screen size
    bool  applyScaleWithScreenSize = true;
    bool  applyReferenceResolution = false;  // reference resolution = the screen in pixels
    bool  applyScreenMatchMode     = false;
    CanvasScaler::ScreenMatchMode screenMatchMode =
        CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    bool  applyMatchWidthOrHeight = false;
    float matchWidthOrHeight      = 0.5f;  // 0 width, 1 height
    bool  applyPixelPerfect       = false;
    bool  pixelPerfect            = false;

    Ref<CanvasScaler> _scaler;
    Ref<Canvas>       _canvas;
    std::int32_t      _lastW = 0, _lastH = 0;  // pixels, the size last applied

    void ForceReapply() { Apply(); }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void    TakeComponents();
    void    Apply();
    void    RecordScreen();
    Routine WatchScreen();

    bool warned_ = false;
};
