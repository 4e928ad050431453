#pragma once
// Turns the touches into messages by method name, every physics step: to its own object for a
// touch on its raw image and for every touch, and to the 3D object under the finger. Derived
// components add the handlers ("OnTouchBegan", "OnTouchMovedAnywhere", "OnTouchEnded3D", ...).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Physics.h"

class TouchLogic : public Behaviour {
    COMPONENT(TouchLogic, Behaviour)
  public:
    static inline std::int32_t currTouch = 0;  // the touch being dispatched, for the handlers

    Ray          ray;         // the last camera ray
    RaycastHit   rayHitInfo;  // the last ray-cast hit
    std::int32_t touch2Watch = 64;

  protected:
    void FixedUpdate() override;

  private:
    void Dispatch(const Touch& touch);
    bool OnOwnImage(Vector2 screenPoint) const;
};
