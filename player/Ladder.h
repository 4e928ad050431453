#pragma once
// A ladder's climbing volume: while the player stays in it the walker climbs (quietly, unless
// playClimbingAudio); leaving it ends the climb and holds off the next jump and landing for a
// moment.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class InputControl;

class Ladder : public Behaviour {
    COMPONENT(Ladder, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    Ladder();
    Ladder(const Ladder&);
    ~Ladder() override;

    Ref<GameObject>   playerObj;  // first frame: the object tagged "Player"
    bool              playClimbingAudio = true;
    Ref<InputControl> InputComponent;

  protected:
    void Start() override;
    void OnTriggerStay(const Ref<Collider>& other) override;
    void OnTriggerExit(const Ref<Collider>& other) override;
};
