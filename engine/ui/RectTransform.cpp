/*
 * Turns anchors, pivot, anchoredPosition and sizeDelta into rectangles, and keeps the object's
 * Transform in step with them. The size queries read the fields and climb through the parents on
 * each call, with nothing cached. World queries add the Transform's matrix, so a changed
 * anchoredPosition shows there after LayoutWithin has written it. LayoutWithin works both ways: it
 * first takes in a move made on the Transform, then writes the computed place back.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(RectTransform) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
}

namespace {

// Looks at the direct parent alone; a parent without a RectTransform counts as none, and the chain
// of sizes ends there.
const RectTransform* ParentRect(const RectTransform& rt) {
    const Transform* parent = rt.Owner().GetTransform().Parent();
    if (!parent) return nullptr;
    Ref<RectTransform> p = parent->Owner().GetComponent<RectTransform>();
    return p.get();
}

Vector2 SizeIn(const RectTransform& rt, Vector2 parentSize) {
    // In a 200 by 100 parent, anchors from (0, 0) to (1, 0.5) with sizeDelta (-20, 30) give 180 by
    // 80.
    return parentSize * (rt.anchorMax - rt.anchorMin) + rt.sizeDelta;
}

Rect LocalRect(const RectTransform& rt, Vector2 size) {
    return Rect(-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y);
}

}  // namespace

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition - sizeDelta * pivot;
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + sizeDelta * (Vector2(1, 1) - pivot);
}

// Moves the lower-left corner and leaves the upper-right in place. With pivot 0.25, position 10
// and size 100 an axis runs from -15 to 85; setting its minimum to 5 gives size 80 and position
// 25, which still ends at 85.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 change = value - offsetMin();
    sizeDelta -= change;
    anchoredPosition += change * (Vector2(1, 1) - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 change = value - offsetMax();
    // The mirror case: growth is shared by the pivot so that offsetMin stays put.
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

Vector2 RectTransform::ParentSize() const {
    const RectTransform* p = ParentRect(*this);
    return p ? p->rect().size() : Vector2(0, 0);
}

Rect RectTransform::rect() const {
    return LocalRect(*this, SizeIn(*this, ParentSize()));
}

Vector2 RectTransform::LocalPivotPosition() const {
    const RectTransform* p = ParentRect(*this);
    if (!p) return anchoredPosition;
    const Rect    parent = p->rect();
    // With stretched anchors the reference point lies between them at the pivot's fraction; with
    // equal anchors it is the anchor itself.
    const Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parent.position() + parent.size() * anchor + anchoredPosition;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int   i    = axis == Axis::Horizontal ? 0 : 1;
    // Solves the size formula for sizeDelta: 300 wide in a 400 parent with anchors 0 and 1 stores
    // -100. A later resize of the parent changes the size again.
    const float span = ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
    sizeDelta[i]     = size - span;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int   i   = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool  end = edge == Edge::Top || edge == Edge::Right;
    const float a   = end ? 1.0f : 0.0f;
    // Joining the anchors on the edge makes sizeDelta the full size. For the right edge, inset 10,
    // size 50 and pivot 0.5 give position -35; for the left edge, 35. The other axis is untouched.
    anchorMin[i] = anchorMax[i] = a;
    sizeDelta[i]                = size;
    anchoredPosition[i]         = end ? -inset - size * (1 - pivot[i]) : inset + size * pivot[i];
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    corners[0]   = Vector3(r.xMin(), r.yMin(), 0);
    corners[1]   = Vector3(r.xMin(), r.yMax(), 0);
    corners[2]   = Vector3(r.xMax(), r.yMax(), 0);
    corners[3]   = Vector3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4 m = Owner().GetTransform().localToWorldMatrix();
    // The w of 1 makes the matrix's translation count.
    for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * Vector4(corners[i], 1.0f));
}

Rect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // A turned rectangle can have its extremes at different corners, so the four are compared.
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ContainsWorldPoint(Vector2 point) const {
    return ContainsWorldPoint(point, rect());
}

bool RectTransform::ContainsWorldPoint(Vector2 point, const Rect& r) const {
    // The matrix is indexed column first, with the translation in column 3. The point is brought
    // into local space, where the test is a plain range check: with scale 2 and offset 100, x =
    // 150 becomes 25.
    const Matrix4x4& m = Owner().GetTransform().localToWorldMatrix();
    Vector2          local;
    if (m[0][1] == 0 && m[1][0] == 0) {  // not turned about z: a scale and an offset
        if (m[0][0] == 0 || m[1][1] == 0) return false;  // a collapsed element covers nothing
        local = Vector2((point.x - m[3][0]) / m[0][0], (point.y - m[3][1]) / m[1][1]);
    } else {
        const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
        // Zero means the rectangle has no area seen along z, and the division below would fail.
        if (det == 0) return false;
        const Vector2 d(point.x - m[3][0], point.y - m[3][1]);
        local =
            Vector2((m[1][1] * d.x - m[1][0] * d.y) / det, (m[0][0] * d.y - m[0][1] * d.x) / det);
    }
    // Inclusive edges: a point on the border of a button is on the button.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RectTransform::ApplyLayout() {
    const RectTransform* p = ParentRect(*this);
    if (!p) {
        LayoutWithin(nullptr);
        return;
    }
    const Rect parent = p->rect();
    LayoutWithin(&parent);
}

Rect RectTransform::LayoutWithin(const Rect* parent) {
    Transform&    t     = Owner().GetTransform();
    const Vector3 local = t.localPosition();
    // A difference from the last written place is a move made on the Transform: written x 10 and
    // found 15 adds 5 to anchoredPosition. This must run before the place is computed, or the
    // write below would undo the move. On the first layout there is nothing to compare with, so
    // the fields win.
    if (hasWritten_ && (local.x != written_.x || local.y != written_.y))
        anchoredPosition += Vector2(local.x, local.y) - written_;
    Vector2 p = anchoredPosition;
    if (parent) {
        const Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
        p += parent->position() + parent->size() * anchor;
    }
    // Skips the write when nothing moved, and keeps the local z.
    if (local.x != p.x || local.y != p.y) t.SetLocalPosition(Vector3(p.x, p.y, local.z));
    written_    = p;
    hasWritten_ = true;
    return LocalRect(*this, SizeIn(*this, parent ? parent->size() : Vector2(0, 0)));
}
