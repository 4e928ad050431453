#pragma once
// The targets to blow up in mission 21 against a countdown: enemies keep coming every quarter of
// the time once the first target is down, and the last one opens a timed extraction point. In
// any other mission the manager and its targets switch themselves off and there is no instance.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class DestructibleManager : public Behaviour {
    COMPONENT(DestructibleManager, Behaviour)
  public:
    static inline Ref<DestructibleManager> instance;
    static Ref<DestructibleManager>        Instance() { return instance; }

    float                        timerLimit   = 120;  // s for all targets
    float                        timerValue   = 0;    // s left; the HUD timer of mission 21
    bool                         timerStarted = false;
    std::vector<Ref<GameObject>> destructibles;  // the targets
    int                          destructedDestructibles = 0;
    int                          totalDestructibles      = 0;
    float                        lastWaveTimer           = 0;  // s since the last reinforcement

    void Destruct();  // one target destroyed
    void TimerOut();  // the time ran out: the mission fails

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
