/*
 * Re-parents a UI element to a canvas as it wakes and normalises its transform. Both components
 * pass their own names to the shared Attach, which filters by element kind, looks for a canvas and
 * builds the fallback one if the search fails. That fallback is found by name afterwards, so later
 * elements share it instead of creating more.
 */
#include "hud/AutoAttachToCanvas.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

// Filled by position in both Awake methods; the four members have one type, so a swapped order
// would still compile.
struct AttachNames {
    std::string_view primaryTag, primaryName, fallbackName, fallbackTag;
};

Ref<Canvas> CanvasOf(const Ref<GameObject>& go) {
    return go ? go->GetComponent<Canvas>() : Ref<Canvas>();
}

void EnsureEventSystem() {
    if (FindObjectOfType<EventSystem>()) return;
    Ref<GameObject> go = GameObject::Create("EventSystem");
    go->AddComponent<EventSystem>();
    go->AddComponent<StandaloneInputModule>();
}

// The new canvas root is stretched over its parent by anchors 0 to 1 with no extra size, and
// scaled from a 1080 by 1920 portrait layout. An undefined tag only logs a warning: the search
// uses the fallback's name, not its tag.
Ref<Canvas> CreateFallbackCanvas(const AttachNames& names) {
    if (Ref<Canvas> existing = CanvasOf(GameObject::Find(names.fallbackName))) {
        EnsureEventSystem();
        return existing;
    }
    Ref<GameObject>    go       = GameObject::Create(std::string(names.fallbackName));
    Ref<RectTransform> rect     = go->AddComponent<RectTransform>();
    rect->anchorMin             = Vector2(0, 0);
    rect->anchorMax             = Vector2(1, 1);
    rect->sizeDelta             = Vector2(0, 0);
    rect->anchoredPosition      = Vector2(0, 0);
    Ref<Canvas> canvas          = go->AddComponent<Canvas>();
    canvas->renderMode          = RenderMode::ScreenSpaceOverlay;
    Ref<CanvasScaler> scaler    = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode         = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2(1080, 1920);
    scaler->matchWidthOrHeight  = 0.5f;
    go->AddComponent<GraphicRaycaster>();
    if (!go->SetTag(names.fallbackTag))
        Log::Warning("Tag '{}' not defined in Tag Manager. {} created without that tag.",
                     names.fallbackTag, go->name);
    EnsureEventSystem();
    return canvas;
}

// An object that matches but carries no Canvas does not end the search; the next name is tried.
Ref<Canvas> FindTargetCanvas(const AttachNames& names) {
    if (Ref<Canvas> c = CanvasOf(GameObject::FindWithTag(names.primaryTag))) return c;
    if (Ref<Canvas> c = CanvasOf(GameObject::Find(names.primaryName))) return c;
    return CanvasOf(GameObject::Find(names.fallbackName));
}

// In the narrow mode an element with neither a RawImage nor a Text stays where it is, even if it
// is a button.
bool Qualifies(const GameObject& go, UIAttachMode mode) {
    if (mode == UIAttachMode::RawImageAndTextOnly)
        return go.GetComponent<RawImage>() || go.GetComponent<Text>();
    return go.GetComponent<Graphic>() || go.GetComponent<Selectable>();
}

template <class W>
void Attach(W& w, const AttachNames& names) {
    Log::Info("This name {}", w.name());
    GameObject& go = w.Owner();
    // Tested before the canvas search, so an element that does not qualify never causes a fallback
    // canvas to be created.
    if (!Qualifies(go, w.attachMode)) return;
    Ref<Canvas> canvas = FindTargetCanvas(names);
    if (!canvas) canvas = CreateFallbackCanvas(names);
    Ref<Transform> self = w.transform();
    if (self->parent() != canvas->transform())
        self->SetParent(canvas->transform(), w.worldPositionStays);
    // Rotation and scale are set after the parent change, so the move cannot alter them again.
    // Angles of (10, 90, 5) become (10, 0, 5).
    if (w.resetRotationYToZero) {
        const Vector3 e = self->eulerAngles();
        self->SetEulerAngles(Vector3(e.x, 0, e.z));
    }
    if (w.resetScaleToOne) self->SetLocalScale(Vector3(1, 1, 1));
    if (w.disableRaycastTarget)
        if (Ref<Graphic> graphic = go.GetComponent<Graphic>()) graphic->raycastTarget = false;
}

// The two components share no base class of their own, so this template registers the identical
// fields of both; a new option must be added to each class and here.
template <class W>
void Describe(TypeBuilder<W>& type) {
    type.Field("attachMode", &W::attachMode)
        .Field("disableRaycastTarget", &W::disableRaycastTarget)
        .Field("resetRotationYToZero", &W::resetRotationYToZero)
        .Field("resetScaleToOne", &W::resetScaleToOne)
        .Field("worldPositionStays", &W::worldPositionStays);
}

}  // namespace

void AutoAttachToCanvas::Awake() {
    Attach(*this, {PrimaryTag, PrimaryName, FallbackName, FallbackTag});
}

void AutoAttachToCanvas_Crosshair::Awake() {
    Attach(*this, {PrimaryTag, PrimaryName, FallbackName, FallbackTag});
}

REGISTER_COMPONENT(AutoAttachToCanvas) {
    Describe(type);
}

REGISTER_COMPONENT(AutoAttachToCanvas_Crosshair) {
    Describe(type);
}
