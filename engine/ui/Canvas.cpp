/*
 * Registers canvases with UIService, which does the layout and sorting, and finds the root of a
 * nested canvas. A canvas is added to the service in OnEnable and removed in OnDisable.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIService.h"

REGISTER_COMPONENT(Canvas) {
    type.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("pixelPerfect", &Canvas::pixelPerfect)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
        .Field("worldCamera", &Canvas::worldCamera);
}

void Canvas::Awake() {
    // An object without a RectTransform gets one here, so scene data may declare a canvas alone.
    if (!GetComponent<RectTransform>()) Owner().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    UIService::Get().AddCanvas(*this);
}

void Canvas::OnDisable() {
    UIService::Get().RemoveCanvas(*this);
}

Ref<Canvas> Canvas::rootCanvas() const {
    Ref<Canvas> root(const_cast<Canvas*>(this));
    // The walk runs to the top of the hierarchy and lets each later find overwrite the earlier
    // one, so the outermost wins. With canvases A above B above C, C gives A, or B when A is
    // disabled.
    for (const Transform* t = Owner().GetTransform().Parent(); t; t = t->Parent()) {
        for (const Ref<Component>& c : t->Owner().Components()) {
            auto* canvas = dynamic_cast<Canvas*>(c.get());
            if (canvas && !canvas->IsDestroyed() && canvas->enabled()) root = Ref<Canvas>(canvas);
        }
    }
    return root;
}

bool Canvas::isRootCanvas() const {
    return rootCanvas().get() == this;
}

void Canvas::ForceUpdateCanvases() {
    UIService::Get().LayoutAll();
}

std::vector<Ref<Canvas>> Canvas::ActiveRootCanvases() {
    std::vector<Ref<Canvas>> out;
    for (Canvas* c : UIService::Get().SortedCanvases()) out.emplace_back(c);
    return out;
}
