#pragma once
// A weapon shipment of mission 25. A blast that reaches a breakable prop below it destroys the
// whole shipment: the objects it takes along, its props, and itself; the manager counts it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Hit;

class WeaponRepository : public Behaviour {
    COMPONENT(WeaponRepository, Behaviour)
  public:
    std::vector<Ref<GameObject>> destroyables;     // scene: removed with the shipment
    std::vector<Ref<Hit>>        blockageObjects;  // the props below, found at start
    bool                         destroyed = false;

    void DestroyWeaponRepository();  // once

  protected:
    void Start() override;
};
