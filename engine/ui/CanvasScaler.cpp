/*
 * Works out how many screen pixels one canvas unit covers and writes it to the canvas on the same
 * object. ScaleFor only computes, from the size passed in or, for physical size, from Screen::dpi;
 * Handle applies the result and leaves world-space canvases alone.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIService.h"

REGISTER_COMPONENT(CanvasScaler) {
    type.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
        .Field("physicalUnitDpi", &CanvasScaler::physicalUnitDpi);
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor > 0 ? scaleFactor : 1;
        case ScaleMode::ConstantPhysicalSize:
            return physicalUnitDpi > 0 ? Screen::dpi() / physicalUnitDpi : 1;
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    const Vector2 ref = referenceResolution;
    // The division and logarithms below need positive sizes; anything else falls back to 1.
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float wide = screen.x / ref.x, high = screen.y / ref.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // For 1280 x 720 against 800 x 600 the ratios are 1.6 and 1.2. The smaller keeps the
            // canvas at least as large as the reference: about 1067 x 600 units.
            return std::min(wide, high);
        case ScreenMatchMode::Shrink:
            // The larger ratio keeps it within the reference: 800 x 450 units.
            return std::max(wide, high);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Matched in log space, so a weight of 0.5 is the geometric middle of the two ratios.
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 1.6 and 1.2 at weight 0.5 give about 1.39.
    return std::pow(2.0f, std::log2(wide) * (1 - t) + std::log2(high) * t);
}

void CanvasScaler::Handle() {
    Ref<Canvas> canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isScreenSpace()) return;
    canvas->scaleFactor = ScaleFor(engine::ui::ScreenSize());
}

void CanvasScaler::OnEnable() {
    Handle();
}
