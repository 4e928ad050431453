/*
 * Keeps a value and a handle size in 0..1 and maps them to the handle's anchors along one axis.
 * Pointer drags and both value setters end in Set, which cleans the number, snaps it to steps,
 * moves the handle and then notifies if asked. SetSize only stores the size, which the next handle
 * placement and drag use.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRegistration.h"

REGISTER_COMPONENT(Scrollbar) {
    UIRegistration::Describe(type);
}

void UIRegistration::Describe(TypeBuilder<Scrollbar>& type) {
    type.Field("value", &Scrollbar::value_)
        .Field("size", &Scrollbar::size_)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps)
        .Field("direction", &Scrollbar::direction)
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("onValueChanged.targets", &Scrollbar::onValueChangedTargets_)
        .Field("onValueChanged.methods", &Scrollbar::onValueChangedMethods_)
        .Field("onValueChanged.arguments", &Scrollbar::onValueChangedArguments_);
}

Scrollbar::Scrollbar() {
    onValueChanged.SetSender(this);
}

Scrollbar::Scrollbar(const Scrollbar& o)
    : Selectable(o),
      onValueChanged(o.onValueChanged),
      handleRect(o.handleRect),
      direction(o.direction),
      numberOfSteps(o.numberOfSteps),
      value_(o.value_),
      size_(o.size_),
      onValueChangedTargets_(o.onValueChangedTargets_),
      onValueChangedMethods_(o.onValueChangedMethods_),
      onValueChangedArguments_(o.onValueChangedArguments_) {
    onValueChanged.SetSender(this);
}

void Scrollbar::Awake() {
    if (!onValueChangedMethods_.empty() || !onValueChangedTargets_.empty())
        onValueChanged.SetPersistentCalls(engine::ui::BuildPersistentCalls(
            onValueChangedTargets_, onValueChangedMethods_, onValueChangedArguments_,
            "Scrollbar on '" + name() + "'"));
    // Loaded fields bypass the setters, so their ranges are enforced here; a size above 1 would
    // make the free travel 1 - size_ negative.
    value_ = std::clamp(value_, 0.0f, 1.0f);
    size_  = std::clamp(size_, 0.0f, 1.0f);
}

void Scrollbar::Set(float v, bool notify) {
    v = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
    // With 5 steps the stops are 0, 0.25, 0.5, 0.75 and 1, so 0.3 becomes round(1.2) / 4 = 0.25.
    // The guard also keeps a single step from dividing by zero.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    // Compared after snapping, so small drags within one step neither move the handle nor notify.
    if (v == value_) return;
    value_ = v;
    if (handleRect) {
        const int axis = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
        const bool rev = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
        // The handle's low edge travels over what its size leaves free: size 0.2 and value 0.5
        // give anchors 0.4 to 0.6. Reversed directions mirror the value first.
        const float pos             = (rev ? 1 - v : v) * (1 - size_);
        handleRect->anchorMin[axis] = pos;
        handleRect->anchorMax[axis] = pos + size_;
    }
    // Comes last, so a listener that reads value() already gets the new one.
    if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetValue(float v) {
    Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}
void Scrollbar::SetSize(float s) {
    size_ = std::isnan(s) ? 0 : std::clamp(s, 0.0f, 1.0f);
}

void Scrollbar::OnDrag(const PointerEventData& eventData) {
    if (!IsActiveAndInteractable()) return;
    Ref<RectTransform> area = GetComponent<RectTransform>();
    if (!area) return;
    const Rect r = area->WorldRect();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool  rev    = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // The handle's centre can only move over the track less one handle length. At size 1 nothing
    // is left and the drag is ignored, which also avoids a division by zero.
    const float travel = (vertical ? r.height : r.width) * (1 - size_);
    if (travel <= 0) return;
    // Half a handle is taken off so that the handle centres on the pointer: on a track 200 wide
    // with size 0.2, a pointer 100 in gives (100 - 20) / 160 = 0.5. Results outside 0..1 are
    // clamped in Set.
    const float t = vertical ? (eventData.position.y - r.y - r.height * size_ * 0.5f) / travel
                             : (eventData.position.x - r.x - r.width * size_ * 0.5f) / travel;
    SetValue(rev ? 1 - t : t);
}
