#pragma once
// Layout groups place the active children of their object (those with a RectTransform) each UI
// pass: in a row, in a column or in a grid. Children keep their sizes in rows and columns; a
// grid gives every child its cell size. The children are anchored to the group's upper-left
// corner, so their anchoredPosition reads the placement.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/TextAnchor.h"

class RectTransform;

// Insets in canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutGroup : public Behaviour {
    COMPONENT(LayoutGroup, Behaviour)
  public:
    RectOffset padding;  // code may change it; Padding() is the way to read it
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The padding as scene data set it, also before the group has woken (an object inactive at
    // load), until code changes it.
    const RectOffset& Padding() const;

    // Places the children now (the UI pass does it every frame).
    virtual void SetLayout() = 0;

  protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& o);
    void Awake() override;

    // The group's inner rectangle in its own space, padding removed.
    Rect Inner() const;
    // Anchors a child to the upper-left and puts its upper-left corner at (x, y) of the group's
    // rectangle measured from its upper-left corner (y grows downward).
    static void Place(RectTransform& child, Vector2 topLeft);

  private:
    friend struct UIRegistration;
    void            SyncPadding() const;        // takes scene data set since the last look
    Vector4         paddingField_{0, 0, 0, 0};  // scene data: left, right, top, bottom
    mutable Vector4 appliedField_{0, 0, 0, 0};  // the scene data last taken into padding
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
  public:
    float spacing                = 0;  // canvas units between children
    bool  childForceExpandWidth  = true;
    bool  childForceExpandHeight = true;
    bool  childControlWidth      = false;
    bool  childControlHeight     = false;
    bool  reverseArrangement     = false;

  protected:
    HorizontalOrVerticalLayoutGroup()                                       = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;
    void Arrange(int axis);  // 0 in a row, 1 in a column
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
  public:
    void SetLayout() override { Arrange(0); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
  public:
    void SetLayout() override { Arrange(1); }
};

class GridLayoutGroup final : public LayoutGroup {
    COMPONENT(GridLayoutGroup, LayoutGroup)
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2    cellSize{100, 100};  // canvas units
    Vector2    spacing{0, 0};       // canvas units between cells
    Corner     startCorner     = Corner::UpperLeft;
    Axis       startAxis       = Axis::Horizontal;
    Constraint constraint      = Constraint::Flexible;
    int        constraintCount = 2;

    void SetLayout() override;
    // Columns and rows the grid uses for n children.
    Vector2 GridSize(int childCount) const;
};
