#pragma once
// Small input widgets: a scroll item that grows near the centre of the screen, a panel that
// follows a sideways finger drag, and a button that sends a named command to the older menu's
// "MenuController" after a delay.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/RectTransform.h"

// Scaled up to 1.5 times as its horizontal screen position nears the centre.
class Scrollitems : public Behaviour {
    COMPONENT(Scrollitems, Behaviour)
  public:
    Vector3 orignalScale{1, 1, 1};  // the local scale at the first frame
    float   area = 0;               // pixels either side of the centre where it grows

  protected:
    void Start() override;
    void Update() override;
};

// Moves `m_transform` along its x axis with a finger once it has moved more than
// `minSwipeDist` sideways; a resting finger stops it until it moves that far again.
class Draggable : public Behaviour {
    COMPONENT(Draggable, Behaviour)
  public:
    Ref<RectTransform> m_transform;  // the panel moved
    bool               startScroll  = false;
    Vector2            startPos     = {0, 0};  // pixels
    float              minSwipeDist = 10;      // pixels
    float              scrollSpeed  = 10;

  protected:
    void Start() override;
    void Update() override;
};

// A tap sends `functionname` to the object "MenuController" `delay` seconds later.
class CustomButton : public Behaviour {
    COMPONENT(CustomButton, Behaviour)
  public:
    std::string functionname;  // the command, a method name of the older menu controller
    float       delay = 0;     // s

    void Delay();

    void OnPointerClick(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override {}
    void OnPointerExit(const PointerEventData&) override {}
};
