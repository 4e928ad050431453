#pragma once
// A pop-up target of the training range: spawned by its wave, it rises 1.5 to 3 s later and, when
// shot (through TargetDamage on its hit boxes), falls and counts once for its wave.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class TutorialManager;

class TargetAI : public Behaviour {
    COMPONENT(TargetAI, Behaviour)
  public:
    bool                 isOn       = false;  // spawned and not yet shot
    float                timer      = 0;      // s until it rises
    bool                 isDead     = false;
    int                  waveNumber = 0;  // the wave it counts for
    Ref<TutorialManager> tutManager;      // on the object tagged "Tutorial"
    Ref<Animator>        anim;            // below the target: bools "TargetUp" and "isDead"
    bool                 once = true;     // not used by the behaviour

    void Spawn();
    void ApplyDamage();  // a hit: the target falls and counts

  protected:
    void Start() override;
    void Update() override;

  private:
    void FindManager();
};
