#pragma once
// Moves a UI element under the game's canvas when it is created: the object tagged, else named,
// "CanvasGame" (the crosshair variant: "CrossHairCanvas"), else the canvas "CanvasExtra", which
// the first element that finds none creates (with an event system when the scene has none).
// Then it straightens the element: no turn about the vertical axis, scale 1, no pointer hits.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

enum class UIAttachMode { RawImageAndTextOnly = 0, AllUIElements = 1 };

class AutoAttachToCanvas : public Behaviour {
    COMPONENT(AutoAttachToCanvas, Behaviour)
  public:
    static constexpr std::string_view PrimaryTag   = "CanvasGame";
    static constexpr std::string_view PrimaryName  = "CanvasGame";
    static constexpr std::string_view FallbackName = "CanvasExtra";
    static constexpr std::string_view FallbackTag  = "CanvasExtra";

    UIAttachMode attachMode           = UIAttachMode::RawImageAndTextOnly;
    bool         disableRaycastTarget = true;   // the element ignores pointer hits
    bool         resetRotationYToZero = true;   // no turn about the vertical axis
    bool         resetScaleToOne      = true;   // local scale (1, 1, 1)
    bool         worldPositionStays   = false;  // keep the world position when re-parented

  protected:
    void Awake() override;
};

// The same for the crosshair, under "CrossHairCanvas".
class AutoAttachToCanvas_Crosshair : public Behaviour {
    COMPONENT(AutoAttachToCanvas_Crosshair, Behaviour)
  public:
    static constexpr std::string_view PrimaryTag   = "CrossHairCanvas";
    static constexpr std::string_view PrimaryName  = "CrossHairCanvas";
    static constexpr std::string_view FallbackName = "CanvasExtra";
    static constexpr std::string_view FallbackTag  = "CanvasExtra";

    UIAttachMode attachMode           = UIAttachMode::RawImageAndTextOnly;
    bool         disableRaycastTarget = true;
    bool         resetRotationYToZero = true;
    bool         resetScaleToOne      = true;
    bool         worldPositionStays   = false;

  protected:
    void Awake() override;
};
