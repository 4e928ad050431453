#pragma once
// ScrollRect: moves its content inside its viewport by drag or by code. The normalized position
// is where the viewport stands over the content on each axis: 0 left / bottom, 1 right / top.
// Clamped movement only (no inertia or elastic overshoot).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIEvent.h"

class ScrollRect final : public Behaviour {
    COMPONENT(ScrollRect, Behaviour)
  public:
    class ScrollRectEvent : public UIEvent<Vector2> {};

    ScrollRect();
    ScrollRect(const ScrollRect& o);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle when not set
    bool               horizontal        = true;
    bool               vertical          = true;
    float              scrollSensitivity = 1;
    Ref<Scrollbar>     horizontalScrollbar;
    Ref<Scrollbar>     verticalScrollbar;
    ScrollRectEvent    onValueChanged;

    Vector2 normalizedPosition() const;
    void    SetNormalizedPosition(Vector2 p);
    float   horizontalNormalizedPosition() const;
    void    SetHorizontalNormalizedPosition(float p);  // clamped to 0..1
    float   verticalNormalizedPosition() const;
    void    SetVerticalNormalizedPosition(float p);
    void    StopMovement() {}

    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;

  protected:
    void Awake() override;

  private:
    friend struct UIRegistration;
    friend class UIService;
    Rect  ViewRect() const;     // the viewport in its own space
    Rect  ContentRect() const;  // the content in the viewport's space
    float Position(int axis) const;
    void  SetPosition(int axis, float p);
    void  SyncScrollbars();

    Vector2                      dragStartContent_{0, 0};
    Vector2                      dragStartPointer_{0, 0};
    Vector2                      lastNormalized_{-1, -1};
    std::vector<Ref<GameObject>> onValueChangedTargets_;
    std::vector<std::string>     onValueChangedMethods_, onValueChangedArguments_;
};
