#pragma once
// One counted land mine. In mission 3 anything that walks into it sets it off; in mission 9 only
// a shot does. It goes off once and tells the mine counter.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MineScript : public Behaviour {
    COMPONENT(MineScript, Behaviour)
  public:
    bool            activated = true;  // live
    Ref<GameObject> redLight;          // its warning light; the blink runs on the animator below

    void ForceExplode();  // once

  protected:
    void Start() override;
    void OnTriggerEnter(const Ref<Collider>& other) override;
};
