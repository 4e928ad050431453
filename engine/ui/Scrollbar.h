#pragma once
// Scrollbar: a handle of relative size `size` at position `value` (both 0..1), usually driven by a
// ScrollRect. onValueChanged fires only when the value changes.

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

class Scrollbar final : public Selectable {
    COMPONENT(Scrollbar, Selectable)
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    class ScrollEvent : public UIEvent<float> {};

    Scrollbar();
    Scrollbar(const Scrollbar& o);

    ScrollEvent        onValueChanged;
    Ref<RectTransform> handleRect;
    Direction          direction     = Direction::LeftToRight;
    int                numberOfSteps = 0;  // 0 or 1: continuous

    float value() const { return value_; }
    void  SetValue(float v);  // clamped to 0..1 (and stepped); notifies on a change
    void  SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void  SetSize(float s);  // clamped to 0..1

    void OnDrag(const PointerEventData& eventData) override;

  protected:
    void Awake() override;

  private:
    friend struct UIRegistration;
    void Set(float v, bool notify);

    float                        value_ = 0, size_ = 0.2f;
    std::vector<Ref<GameObject>> onValueChangedTargets_;
    std::vector<std::string>     onValueChangedMethods_, onValueChangedArguments_;
};
