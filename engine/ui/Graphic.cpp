/*
 * Implements what the elements of a canvas share: finding their canvas, fading, effective alpha
 * and the pointer hit test. A cross-fade call stores the start, target and duration, and
 * AdvanceFade moves the multiplier along as time is fed to it. Visibility and hits both depend on
 * the nearest enabled canvas; for a hit, its root canvas decides between a flat test and a camera
 * ray.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIService.h"

REGISTER_COMPONENT(Graphic) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) Owner().AddComponent<RectTransform>();
}

Ref<RectTransform> Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Ref<Canvas> Graphic::canvas() const {
    for (const Transform* t = &Owner().GetTransform(); t; t = t->Parent()) {
        for (const Ref<Component>& c : t->Owner().Components()) {
            auto* canvas = dynamic_cast<Canvas*>(c.get());
            // A disabled canvas does not end the search; the climb goes on to the next one above.
            if (canvas && !canvas->IsDestroyed() && canvas->enabled()) return Ref<Canvas>(canvas);
        }
    }
    return nullptr;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Starts from the current multiplier, so red, green and blue keep their values and only alpha
    // fades.
    Color target = fade_;
    target.a     = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    if (!useAlpha) target.a = fade_.a;
    // A new fade starts where the running one stands: interrupted at alpha 0.4, it continues from
    // 0.4 without a jump.
    fadeFrom_     = fade_;
    fadeTo_       = target;
    fadeDuration_ = duration;
    fadeElapsed_  = 0;
    fadeUnscaled_ = ignoreTimeScale;
    fading_       = true;
    // With no duration the target is reached within this call, not on the next step.
    if (duration <= 0) AdvanceFade(0, 0);
}

void Graphic::AdvanceFade(float dt, float unscaledDt) {
    if (!fading_) return;
    fadeElapsed_ += fadeUnscaled_ ? unscaledDt : dt;
    // Capped at 1 so a long frame cannot overshoot, and guarded against dividing by zero. Fading
    // alpha from 1 to 0 over 2 seconds, 0.5 seconds give t 0.25 and alpha 0.75.
    const float t = fadeDuration_ > 0 ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
    fade_         = Color::LerpUnclamped(fadeFrom_, fadeTo_, t);
    if (t >= 1) fading_ = false;
}

float Graphic::EffectiveAlpha() const {
    // The factors multiply: a colour at 0.5, a fade at 0.5 and groups at 0.5 give 0.125, and a
    // single 0 hides the graphic.
    return color.a * fade_.a * engine::ui::GroupStateOf(Owner()).alpha;
}

bool Graphic::IsVisible() const {
    return IsActiveAndEnabled() && canvas() && EffectiveAlpha() > 0;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    if (!raycastTarget || !IsActiveAndEnabled()) return false;
    Ref<Canvas> c = canvas();
    if (!c) return false;
    const engine::ui::GroupState groups = engine::ui::GroupStateOf(Owner());
    if (!groups.blocksRaycasts || groups.alpha <= 0) return false;
    Ref<RectTransform> rt = rectTransform();
    if (!rt) return false;
    Ref<Canvas> root = c->rootCanvas();
    if (root->isScreenSpace()) return rt->ContainsWorldPoint(screenPoint);
    // A world-space canvas: where the camera's ray through the point meets the element's plane.
    Ref<Camera> cam = root->worldCamera ? root->worldCamera : Camera::main();
    if (!cam) return false;
    const Transform& t   = Owner().GetTransform();
    const Ray        ray = cam->ScreenPointToRay(Vector3(screenPoint, 0));
    const Plane      plane(t.forward(), t.position());
    float            enter = 0;
    if (!plane.Raycast(ray, enter)) {
        const Plane back(-t.forward(), t.position());
        if (!back.Raycast(ray, enter)) return false;
    }
    const Vector3 hit   = ray.GetPoint(enter);
    // In local space the element's rotation and scale drop out, so a plain comparison with its own
    // rectangle is enough.
    const Vector3 local = t.InverseTransformPoint(hit);
    const Rect    r     = rt->rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}
