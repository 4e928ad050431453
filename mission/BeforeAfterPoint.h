#pragma once
// One trigger point of a passage detector: the player walking in reports its kind.

#include <cstdint>

#include "engine/core/Component.h"

class BeforeAfterSystem;

class BeforeAfterPoint : public Behaviour {
    COMPONENT(BeforeAfterPoint, Behaviour)
  public:
    enum class PointType : std::int32_t { before = 0, center = 1, after = 2 };

    Ref<BeforeAfterSystem> baSystem;                       // scene
    PointType              pointType = PointType::before;  // scene

  protected:
    void OnTriggerEnter(const Ref<Collider>& other) override;
};
