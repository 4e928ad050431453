#pragma once
// The trigger on the fleeing boss's path in missions 10 and 22. The boss passing opens its
// barrier and hurries the player; the player passing after it ends the first wave of mission 10,
// or forces the third wave of mission 22. Off in every other mission.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class NextWaveTrigger : public Behaviour {
    COMPONENT(NextWaveTrigger, Behaviour)
  public:
    bool            bossHasPassed   = false;
    bool            playerHasPassed = false;
    Ref<GameObject> blockade;  // scene: the barrier opened for the boss

  protected:
    void Awake() override;
    void OnTriggerEnter(const Ref<Collider>& other) override;

  private:
    void KillFirstWave();
};
