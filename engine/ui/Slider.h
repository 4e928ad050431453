#pragma once
// Slider: a value between minValue and maxValue (rounded when wholeNumbers), dragged by pointer
// or set by code. onValueChanged carries the new value and fires only when it changes.

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

class Slider final : public Selectable {
    COMPONENT(Slider, Selectable)
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    class SliderEvent : public UIEvent<float> {};

    Slider();
    Slider(const Slider& o);

    SliderEvent        onValueChanged;
    Ref<RectTransform> fillRect;    // stretched to the value
    Ref<RectTransform> handleRect;  // placed at the value
    Direction          direction = Direction::LeftToRight;

    float value() const { return value_; }
    void  SetValue(float v);  // clamped (and rounded); notifies on a change
    void  SetValueWithoutNotify(float v);
    float normalizedValue() const;  // 0..1 between the limits
    void  SetNormalizedValue(float t);

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool  wholeNumbers() const { return wholeNumbers_; }
    void  SetMinValue(float v);  // the value is clamped again
    void  SetMaxValue(float v);
    void  SetWholeNumbers(bool on);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;

  protected:
    void Awake() override;

  private:
    friend struct UIRegistration;
    float Clamp(float v) const;
    void  Set(float v, bool notify);
    void  UpdateVisuals();
    void  SetFromPointer(const PointerEventData& eventData);

    float                        minValue_ = 0, maxValue_ = 1, value_ = 0;
    bool                         wholeNumbers_ = false;
    std::vector<Ref<GameObject>> onValueChangedTargets_;
    std::vector<std::string>     onValueChangedMethods_, onValueChangedArguments_;
};
