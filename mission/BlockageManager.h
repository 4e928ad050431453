#pragma once
// The road blockage of mission 24: breakable props in front of an invisible wall. When the last
// prop breaks the objective is ticked and the wall goes. Outside mission 24 it switches itself off.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Hit;

class BlockageManager : public Behaviour {
    COMPONENT(BlockageManager, Behaviour)
  public:
    std::vector<Ref<Hit>> blockageObjects;           // the props below, found at creation
    int                   blockageObjectsCount = 0;  // props left
    Ref<GameObject>       transparentWall;           // scene: the wall behind the blockage

    void AnObjectDestroyed();  // a prop below broke

  protected:
    void Awake() override;
};
