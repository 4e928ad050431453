/*
 * Scales a panel to the screen from the size and scale that Awake captures once. Apply multiplies
 * that captured scale, never the current one, so repeated calls do not compound.
 */
#include "services/DynamicCanvasScaler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

REGISTER_COMPONENT(DynamicCanvasScaler) {
    type.Field("horizontalMargin", &DynamicCanvasScaler::horizontalMargin)
        .Field("verticalMargin", &DynamicCanvasScaler::verticalMargin)
        .Method("Apply", &DynamicCanvasScaler::Apply);
}

void DynamicCanvasScaler::Awake() {
    if (Ref<RectTransform> rect = GetComponent<RectTransform>()) {
        const Rect r = rect->rect();
        panelSize_   = {r.width, r.height};
    }
    panelScale_ = transform()->localScale();
    Apply();
}

void DynamicCanvasScaler::Apply() {
    // The negated tests also reject NaN and keep zero out of the divisions below.
    if (!(panelSize_.x > 0) || !(panelSize_.y > 0)) {
        if (!warned_)
            Log::Warning("DynamicCanvasScaler on '{}': the panel has no size ({} x {}); not scaled",
                         name(), panelSize_.x, panelSize_.y);
        warned_ = true;
        return;
    }
    const float width  = static_cast<float>(Screen::width()) - 2 * horizontalMargin;
    const float height = static_cast<float>(Screen::height()) - 2 * verticalMargin;
    // The tighter direction wins: a 1000 x 700 panel on a 1920 x 1080 screen with margins of 50
    // gets min(1.82, 1.4) = 1.4.
    const float factor = std::min(width / panelSize_.x, height / panelSize_.y);
    transform()->SetLocalScale(panelScale_ * factor);
}
