#pragma once
// On a dead body put in place of a soldier: the body goes bodyStayTime seconds after it came,
// leaving its pickable gun in the scene.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class RemoveBody : public Behaviour {
    COMPONENT(RemoveBody, Behaviour)
  public:
    float           startTime    = 0;   // game time at start
    float           bodyStayTime = 15;  // s
    Ref<GameObject> GunPickup;          // optional: detached and left behind

  protected:
    void Start() override;
    void FixedUpdate() override;
};
