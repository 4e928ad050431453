#pragma once
// RectTransform: the rectangle of a UI element, beside its object's Transform (reach it with
// GetComponent<RectTransform>()). The rectangle hangs from two anchor points given in fractions of
// the parent's rectangle; anchoredPosition places the pivot relative to the anchors and sizeDelta
// is the size beyond the anchors' span. Units are canvas units (screen pixels / scale factor).
// The UI pass of each frame writes the pivot's place into the Transform's local x and y, so world
// positions, GetWorldCorners and the console see screen pixels on screen-space canvases; a move of
// the Transform itself (Translate, SetLocalPosition) is taken into anchoredPosition on that pass.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

class Canvas;

class RectTransform final : public Component {
    COMPONENT(RectTransform, Component)
  public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin{0.5f, 0.5f};   // fraction of the parent's rectangle
    Vector2 anchorMax{0.5f, 0.5f};   // fraction of the parent's rectangle
    Vector2 anchoredPosition{0, 0};  // canvas units, pivot from the anchor reference point
    Vector2 sizeDelta{100, 100};     // canvas units beyond the anchors' span
    Vector2 pivot{0.5f, 0.5f};       // fraction of its own rectangle

    // Corners relative to the anchors, in canvas units: lower-left and upper-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void    SetOffsetMin(Vector2 value);
    void    SetOffsetMax(Vector2 value);

    // The rectangle in its own space (origin at the pivot) and the parent's rectangle size.
    Rect    rect() const;
    Vector2 ParentSize() const;
    // The pivot's place in the parent's space, from the fields alone.
    Vector2 LocalPivotPosition() const;
    void    SetSizeWithCurrentAnchors(Axis axis, float size);
    void    SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in order lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;
    // The box around the world corners: screen pixels on a screen-space canvas.
    Rect WorldRect() const;
    // Whether a world point (screen pixels on screen-space canvases) lies inside the rectangle,
    // seen along the z axis; edges count as inside.
    bool ContainsWorldPoint(Vector2 point) const;

    // Writes the layout into the Transform now (the UI pass does it every frame).
    void ApplyLayout();

  private:
    friend class UIService;
    // Lays out within the parent's rectangle (none at a root) and returns its own rectangle.
    Rect LayoutWithin(const Rect* parent);
    bool ContainsWorldPoint(Vector2 point, const Rect& ownRect) const;

    Vector2 written_{0, 0};  // the local x, y last written into the Transform
    bool    hasWritten_ = false;
};
