#pragma once
// A breakable prop of a road blockage or a weapon shipment. A hard knock, a blast or its shipment
// breaks it: debris takes its place at a random turn and the blockage above it counts it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Hit : public Behaviour {
    COMPONENT(Hit, Behaviour)
  public:
    Ref<GameObject> DestroyedObject;  // scene: debris template, or none
    bool            destroyed = false;

    static constexpr float kBreakingSpeed = 25;  // m/s of relative speed a knock must exceed

    void DestroyIt();  // once: debris, the blockage's count, the prop's object goes

  protected:
    void OnCollisionEnter(const Collision& collision) override;
};
