/*
 * Computes positions for the children of a layout object and writes them into their
 * RectTransforms. Rows and columns share Arrange, which measures the children, then walks a cursor
 * along one axis; the grid derives its columns and rows from the child count, then turns a child's
 * index into a cell. Both work in coordinates that start at the group's upper-left corner with y
 * growing downward, and Place converts these into anchors and an anchored position. Padding
 * arrives from scene data as four floats, which SyncPadding copies into the integer offsets.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRegistration.h"

REGISTER_COMPONENT(LayoutGroup) {
    UIRegistration::Describe(type);
}

void UIRegistration::Describe(TypeBuilder<LayoutGroup>& type) {
    // The registered field is the private Vector4, not the public padding, so a new value takes
    // effect through SyncPadding.
    type.Field("padding", &LayoutGroup::paddingField_)
        .Field("childAlignment", &LayoutGroup::childAlignment);
}

REGISTER_COMPONENT(HorizontalOrVerticalLayoutGroup) {
    using G = HorizontalOrVerticalLayoutGroup;
    type.Field("spacing", &G::spacing)
        .Field("childForceExpandWidth", &G::childForceExpandWidth)
        .Field("childForceExpandHeight", &G::childForceExpandHeight)
        .Field("childControlWidth", &G::childControlWidth)
        .Field("childControlHeight", &G::childControlHeight)
        .Field("reverseArrangement", &G::reverseArrangement);
}
REGISTER_COMPONENT(HorizontalLayoutGroup) {}
REGISTER_COMPONENT(VerticalLayoutGroup) {}
REGISTER_COMPONENT(GridLayoutGroup) {
    type.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

namespace {

// The active children that carry a RectTransform, in sibling order.
template <class F>
void ForEachLaidOutChild(const GameObject& go, F&& f, bool reverse = false) {
    const ChildList& children = go.GetTransform().Children();
    for (size_t k = 0; k < children.size(); ++k) {
        // In reverse, three children are visited as 2, 1, 0. activeSelf is the child's own flag,
        // so an inactive parent does not empty the walk.
        GameObject& c = children[reverse ? children.size() - 1 - k : k]->Owner();
        if (!c.activeSelf()) continue;
        if (Ref<RectTransform> rt = c.GetComponent<RectTransform>()) f(*rt);
    }
}

// 0 for the start of an axis, 0.5 for its middle, 1 for its end (x left to right, y top down).
Vector2 AlignmentFraction(TextAnchor a) {
    // Relies on the anchors being numbered row by row, three to a row: value 5 gives 5 % 3 = 2 and
    // 5 / 3 = 1, so (1, 0.5), the right end at middle height.
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace

// A copy keeps the padding the original has now, also when code changed it after the scene set it.
LayoutGroup::LayoutGroup(const LayoutGroup& o)
    : Behaviour(o),
      padding(o.padding),
      childAlignment(o.childAlignment),
      paddingField_(static_cast<float>(o.padding.left), static_cast<float>(o.padding.right),
                    static_cast<float>(o.padding.top), static_cast<float>(o.padding.bottom)),
      appliedField_(paddingField_) {}

void LayoutGroup::Awake() {
    SyncPadding();
}

// Copies the scene value once per change, so a later edit of padding by code survives: after 10
// was taken in for left and code sets 30, the two fields still match and 30 stays. It is const,
// and casts constness away from padding, because the const readers Padding and Inner call it. The
// casts to int drop fractions.
void LayoutGroup::SyncPadding() const {
    if (paddingField_ == appliedField_) return;
    appliedField_ = paddingField_;
    auto& p       = const_cast<RectOffset&>(padding);
    p.left        = static_cast<int>(paddingField_.x);
    p.right       = static_cast<int>(paddingField_.y);
    p.top         = static_cast<int>(paddingField_.z);
    p.bottom      = static_cast<int>(paddingField_.w);
}

const RectOffset& LayoutGroup::Padding() const {
    SyncPadding();
    return padding;
}

Rect LayoutGroup::Inner() const {
    SyncPadding();
    Ref<RectTransform> rt = GetComponent<RectTransform>();
    const Rect         r  = rt ? rt->rect() : Rect();
    // This space has y pointing up, so the bottom inset moves the origin. A rect of (-50, -20,
    // 100, 40) with insets left 10, right 5, top 4, bottom 6 gives (-40, -14, 85, 30).
    return Rect(r.x + padding.left, r.y + padding.bottom, r.width - padding.horizontal(),
                r.height - padding.vertical());
}

// With both anchors on one point, sizeDelta is the child's full size, and anchoredPosition is the
// way from the corner to the pivot. A 40 by 20 child with a centred pivot and topLeft (10, 5) gets
// (30, -15); y is negated because anchored positions grow upward.
void LayoutGroup::Place(RectTransform& child, Vector2 topLeft) {
    child.anchorMin = child.anchorMax = Vector2(0, 1);
    const Vector2 size                = child.sizeDelta;
    child.anchoredPosition =
        Vector2(topLeft.x + size.x * child.pivot.x, -topLeft.y - size.y * (1 - child.pivot.y));
}

void HorizontalOrVerticalLayoutGroup::Arrange(int axis) {
    Ref<RectTransform> self = GetComponent<RectTransform>();
    if (!self) return;
    const Rect    rect     = self->rect();
    const Vector2 align    = AlignmentFraction(childAlignment);
    const float   inner[2] = {rect.width - padding.horizontal(), rect.height - padding.vertical()};

    // The total must be known before the first child is placed, hence two walks. The order does
    // not matter to the sum, so this one ignores reverseArrangement.
    float total = 0;
    int   count = 0;
    ForEachLaidOutChild(Owner(), [&](RectTransform& c) {
        total += c.sizeDelta[axis];
        ++count;
    });
    if (count == 0) return;
    total += spacing * static_cast<float>(count - 1);

    // Along the axis the row starts where the alignment puts it; across, each child is aligned.
    float     cursor = (inner[axis] - total) * align[axis];
    const int other  = 1 - axis;
    auto      place  = [&](RectTransform& c) {
        Vector2 topLeft;
        topLeft[axis]  = cursor;
        topLeft[other] = (inner[other] - c.sizeDelta[other]) * align[other];
        topLeft += Vector2(static_cast<float>(padding.left), static_cast<float>(padding.top));
        Place(c, topLeft);
        cursor += c.sizeDelta[axis] + spacing;
    };
    ForEachLaidOutChild(Owner(), place, reverseArrangement);
}

Vector2 GridLayoutGroup::GridSize(int n) const {
    if (n <= 0) return {0, 0};
    Ref<RectTransform> self = GetComponent<RectTransform>();
    const Rect         rect = self ? self->rect() : Rect();
    int                cols = 1, rows = 1;
    // At least 1, since the count is a divisor below.
    const int          count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            cols = count;
            // Rounds up so that a part-filled row counts: 7 children in 3 columns need (7 + 2) / 3
            // = 3 rows.
            rows = (n + cols - 1) / cols;
            break;
        case Constraint::FixedRowCount:
            rows = count;
            cols = (n + rows - 1) / rows;
            break;
        case Constraint::Flexible: {
            // One spacing is added because the last column has no gap after it: 320 wide with
            // cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. The 0.001 keeps a quotient
            // just under a whole number from losing a column.
            const float width = rect.width - padding.horizontal() + spacing.x;
            const float per   = cellSize.x + spacing.x;
            cols = per > 0 ? std::max(1, static_cast<int>(std::floor(width / per + 0.001f))) : 1;
            // No more columns than children, so alignment works on the width really filled.
            cols = std::min(cols, n);
            rows = (n + cols - 1) / cols;
            break;
        }
    }
    return {static_cast<float>(cols), static_cast<float>(rows)};
}

void GridLayoutGroup::SetLayout() {
    Ref<RectTransform> self = GetComponent<RectTransform>();
    if (!self) return;
    int n = 0;
    ForEachLaidOutChild(Owner(), [&](RectTransform&) { ++n; });
    if (n == 0) return;
    const Vector2 grid = GridSize(n);
    const int     cols = static_cast<int>(grid.x), rows = static_cast<int>(grid.y);
    const Rect    rect = self->rect();
    // The extent of the whole grid, gaps included; a part-filled last row is aligned as if it were
    // full.
    const Vector2 used(cols * cellSize.x + (cols - 1) * spacing.x,
                       rows * cellSize.y + (rows - 1) * spacing.y);
    const Vector2 align = AlignmentFraction(childAlignment);
    const Vector2 start(padding.left + (rect.width - padding.horizontal() - used.x) * align.x,
                        padding.top + (rect.height - padding.vertical() - used.y) * align.y);
    const bool    right  = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool    bottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    int           i      = 0;
    ForEachLaidOutChild(Owner(), [&](RectTransform& c) {
        // With 3 columns and 2 rows, child 4 lands in column 1, row 1 when filling horizontally,
        // and in column 2, row 0 when filling vertically. The start corner then mirrors these
        // indices.
        int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
        int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
        if (right) col = cols - 1 - col;
        if (bottom) row = rows - 1 - row;
        // Must come before Place, which reads sizeDelta to find the pivot.
        c.sizeDelta = cellSize;
        Place(c, start + Vector2(col * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y)));
        ++i;
    });
}
