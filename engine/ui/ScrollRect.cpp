/*
 * Turns pointer drags and normalized positions into shifts of the content's anchoredPosition.
 * ViewRect and ContentRect give both rectangles in the viewport's space; Position measures the
 * scroll from them and SetPosition does the reverse, so the normalized value is derived on demand
 * instead of being stored beside the content. OnBeginDrag has to run before OnDrag, which works
 * out each move from the start stored there. SyncScrollbars feeds the scrollbars one way, copying
 * size and position out to them.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIRegistration.h"

REGISTER_COMPONENT(ScrollRect) {
    UIRegistration::Describe(type);
}

// The listeners are stored as three lists under dotted names, and Awake reads them together. The
// private lists can be named here because the class makes UIRegistration a friend.
void UIRegistration::Describe(TypeBuilder<ScrollRect>& type) {
    type.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .Field("onValueChanged.targets", &ScrollRect::onValueChangedTargets_)
        .Field("onValueChanged.methods", &ScrollRect::onValueChangedMethods_)
        .Field("onValueChanged.arguments", &ScrollRect::onValueChangedArguments_);
}

ScrollRect::ScrollRect() {
    onValueChanged.SetSender(this);
}

// The drag start and lastNormalized_ are not copied, so a copy begins with their defaults and not
// in the middle of the source's drag.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Behaviour(o),
      content(o.content),
      viewport(o.viewport),
      horizontal(o.horizontal),
      vertical(o.vertical),
      scrollSensitivity(o.scrollSensitivity),
      horizontalScrollbar(o.horizontalScrollbar),
      verticalScrollbar(o.verticalScrollbar),
      onValueChanged(o.onValueChanged),
      onValueChangedTargets_(o.onValueChangedTargets_),
      onValueChangedMethods_(o.onValueChangedMethods_),
      onValueChangedArguments_(o.onValueChangedArguments_) {
    // The event was copied from o, so its sender has to be set to this object.
    onValueChanged.SetSender(this);
}

void ScrollRect::Awake() {
    if (!onValueChangedMethods_.empty() || !onValueChangedTargets_.empty())
        onValueChanged.SetPersistentCalls(engine::ui::BuildPersistentCalls(
            onValueChangedTargets_, onValueChangedMethods_, onValueChangedArguments_,
            "ScrollRect on '" + name() + "'"));
}

Rect ScrollRect::ViewRect() const {
    Ref<RectTransform> view = viewport ? viewport : GetComponent<RectTransform>();
    return view ? view->rect() : Rect();
}

Rect ScrollRect::ContentRect() const {
    if (!content) return Rect();
    Ref<RectTransform> view   = viewport ? viewport : GetComponent<RectTransform>();
    const Rect         r      = content->rect();
    const Transform*   parent = content->Owner().GetTransform().Parent();
    // For a direct child of the viewport, r only needs the content's pivot position added to land
    // in the viewport's space; no matrices are involved.
    if (view && parent == &view->Owner().GetTransform()) {
        const Vector2 p = content->LocalPivotPosition();
        return Rect(r.x + p.x, r.y + p.y, r.width, r.height);
    }
    // Content elsewhere in the tree: through the transforms, as laid out by the last UI pass.
    if (!view) return r;
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    const Matrix4x4 toView = view->Owner().GetTransform().worldToLocalMatrix();
    const Vector3   lo     = Vector3(toView * Vector4(corners[0], 1.0f));
    const Vector3   hi     = Vector3(toView * Vector4(corners[2], 1.0f));
    // Two opposite corners are enough for the box. Sorting them per axis keeps min below max even
    // when a transform flips the content.
    return Rect::MinMaxRect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x),
                            std::max(lo.y, hi.y));
}

// The hidden length is what the content has beyond the viewport. With a view from 0 to 100 and
// content from -50 to 250, hidden is 200 and the result is (0 + 50) / 200 = 0.25. The result is
// not clamped: OnDrag relies on values below 0 or above 1 to notice that the content went too far.
float ScrollRect::Position(int axis) const {
    if (!content) return 0;
    const Rect  view = ViewRect(), c = ContentRect();
    const float viewMin    = axis == 0 ? view.xMin() : view.yMin();
    const float contentMin = axis == 0 ? c.xMin() : c.yMin();
    const float hidden     = axis == 0 ? c.width - view.width : c.height - view.height;
    // Nothing is hidden, so the division would be by zero or change sign; the answer becomes one
    // of the two ends.
    if (hidden <= 0) return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / hidden;
}

void ScrollRect::SetPosition(int axis, float p) {
    // NaN has to be caught here, because std::clamp would let it through into anchoredPosition.
    if (!content || std::isnan(p)) return;
    p                = std::clamp(p, 0.0f, 1.0f);
    const Rect  view = ViewRect(), c = ContentRect();
    const float hidden     = axis == 0 ? c.width - view.width : c.height - view.height;
    const float viewMin    = axis == 0 ? view.xMin() : view.yMin();
    const float contentMin = axis == 0 ? c.xMin() : c.yMin();
    // Where the content's low edge must be for p. With hidden 200, viewMin 0 and p 0.25 this is
    // -50. Only the difference from the present edge is added below, so the content's anchors and
    // pivot need no separate handling.
    const float target     = viewMin - p * hidden;
    content->anchoredPosition[axis] += target - contentMin;
}

Vector2 ScrollRect::normalizedPosition() const {
    return {Position(0), Position(1)};
}
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetPosition(0, p.x);
    SetPosition(1, p.y);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return Position(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float p) {
    SetPosition(0, p);
}
float ScrollRect::verticalNormalizedPosition() const {
    return Position(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float p) {
    SetPosition(1, p);
}

// The size is the visible share of the content: a view of 100 over content of 300 gives about
// 0.33, and content that fits or has no length gives 1. Size goes before value because the
// scrollbar places its handle from both. The value is set without notifying, so its listeners do
// not take this update for user input.
void ScrollRect::SyncScrollbars() {
    const Rect view = ViewRect(), c = ContentRect();
    if (horizontalScrollbar) {
        horizontalScrollbar->SetSize(c.width > 0 ? std::min(1.0f, view.width / c.width) : 1);
        horizontalScrollbar->SetValueWithoutNotify(Position(0));
    }
    if (verticalScrollbar) {
        verticalScrollbar->SetSize(c.height > 0 ? std::min(1.0f, view.height / c.height) : 1);
        verticalScrollbar->SetValueWithoutNotify(Position(1));
    }
}

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
    if (!content || !IsActiveAndEnabled()) return;
    dragStartContent_ = content->anchoredPosition;
    dragStartPointer_ = eventData.pressPosition;  // the content follows the finger from the press
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
    if (!content || !IsActiveAndEnabled()) return;
    // Pointer pixels into the content's parent units.
    const Vector3 scale = content->Owner().GetTransform().lossyScale();
    // Measured from the press and not from the last event, so rounding does not build up over a
    // long drag.
    Vector2       move  = eventData.position - dragStartPointer_;
    // At a scale of 2, a move of 100 pixels becomes 50 units. A zero scale leaves the move in
    // pixels to avoid dividing by zero.
    if (scale.x != 0) move.x /= scale.x;
    if (scale.y != 0) move.y /= scale.y;
    if (horizontal) content->anchoredPosition.x = dragStartContent_.x + move.x;
    if (vertical) content->anchoredPosition.y = dragStartContent_.y + move.y;
    // Read after the move above, so that the limits are checked against the new place.
    const Rect view = ViewRect(), c = ContentRect();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        const float hidden = axis == 0 ? c.width - view.width : c.height - view.height;
        const float p      = Position(axis);
        // Content that fits goes back to where the drag began. Otherwise an overshoot such as 1.2
        // is passed to SetPosition, which clamps it to 1 and so lines up the ends.
        if (hidden <= 0)
            content->anchoredPosition[axis] = dragStartContent_[axis];  // nothing to scroll
        else if (p < 0 || p > 1)
            SetPosition(axis, p);  // clamped to the content's ends
    }
}

void ScrollRect::OnEndDrag(const PointerEventData&) {}
