/*
 * Maps a value between two limits to anchors of a fill and a handle, and maps pointer positions
 * back to a value. Changes by code or pointer go through Set, which clamps, stores, redraws and
 * then notifies. The visuals are derived from normalizedValue, so whatever changes the value or a
 * limit has to be followed by UpdateVisuals.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRegistration.h"

REGISTER_COMPONENT(Slider) {
    UIRegistration::Describe(type);
}

void UIRegistration::Describe(TypeBuilder<Slider>& type) {
    type.Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged.targets", &Slider::onValueChangedTargets_)
        .Field("onValueChanged.methods", &Slider::onValueChangedMethods_)
        .Field("onValueChanged.arguments", &Slider::onValueChangedArguments_)
        .Method("SetValue", &Slider::SetValue);
}

Slider::Slider() {
    onValueChanged.SetSender(this);
}

Slider::Slider(const Slider& o)
    : Selectable(o),
      onValueChanged(o.onValueChanged),
      fillRect(o.fillRect),
      handleRect(o.handleRect),
      direction(o.direction),
      minValue_(o.minValue_),
      maxValue_(o.maxValue_),
      value_(o.value_),
      wholeNumbers_(o.wholeNumbers_),
      onValueChangedTargets_(o.onValueChangedTargets_),
      onValueChangedMethods_(o.onValueChangedMethods_),
      onValueChangedArguments_(o.onValueChangedArguments_) {
    onValueChanged.SetSender(this);
}

void Slider::Awake() {
    if (!onValueChangedMethods_.empty() || !onValueChangedTargets_.empty())
        onValueChanged.SetPersistentCalls(engine::ui::BuildPersistentCalls(
            onValueChangedTargets_, onValueChangedMethods_, onValueChangedArguments_,
            "Slider on '" + name() + "'"));
    // Set is not used here: it would return early for a saved value already in range and leave the
    // visuals unplaced, and it could notify listeners during loading.
    value_ = Clamp(value_);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    if (std::isnan(v)) v = minValue_;
    // The limits may be given in reverse, and std::clamp is undefined when its low bound is above
    // its high one.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? Mathf::Round(v) : v;  // halves to the even neighbour
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Compared after clamping and rounding, so a request that ends at the present value has no
    // effect.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Reversed limits work: from 20 to 10, a value of 15 gives
    // -5 / -10 = 0.5.
    if (minValue_ == maxValue_) return 0;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

// With limits 0 and 10 and whole numbers, 0.34 becomes 3.4 and is then stored as 3. A NaN passes
// std::clamp but ends as minValue_ in Clamp.
void Slider::SetNormalizedValue(float t) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value still fits, yet its share of the range has changed: 5 is
    // halfway in 0..10 but not in 2..10. The visuals are therefore updated regardless.
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    // The limits stay the same here, so the visuals only need the update that Set makes when
    // rounding changes the value.
    Set(value_, true);
}

// The fill spans the value along the direction; the handle sits at its end.
void Slider::UpdateVisuals() {
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int  axis    = vertical ? 1 : 0;
    const float t      = normalizedValue();
    if (fillRect) {
        // Reversed sliders fill from the far end: at t 0.3 the fill spans 0.7 to 1 and the handle
        // sits at 0.7. Anchors on the other axis are left alone.
        fillRect->anchorMin[axis] = reverse ? 1 - t : 0;
        fillRect->anchorMax[axis] = reverse ? 1 : t;
    }
    if (handleRect) {
        handleRect->anchorMin[axis] = handleRect->anchorMax[axis] = reverse ? 1 - t : t;
    }
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    // The handle's anchors are relative to its parent, so the pointer is measured against that
    // same rectangle. The slider's own rectangle serves only when there is no handle or the handle
    // has no parent.
    Ref<RectTransform> area = handleRect && handleRect->transform()->parent()
                                  ? handleRect->transform()->parent()->GetComponent<RectTransform>()
                                  : GetComponent<RectTransform>();
    if (!area) return;
    const Rect r = area->WorldRect();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float length = vertical ? r.height : r.width;
    if (length <= 0) return;
    float t =
        vertical ? (eventData.position.y - r.y) / length : (eventData.position.x - r.x) / length;
    // A pointer 50 into a length of 200 gives 0.25, or 0.75 when reversed. Pointers beyond the
    // ends are clamped by SetNormalizedValue.
    SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // The value jumps to the pointer on the press itself, before any drag. The check is repeated
    // because the base call uses it only for selecting.
    if (IsActiveAndInteractable()) SetFromPointer(eventData);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    if (IsActiveAndInteractable()) SetFromPointer(eventData);
}
