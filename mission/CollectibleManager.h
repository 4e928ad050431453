#pragma once
// The packages to collect in missions 20 (against a countdown, the last enemy wave held back) and
// 23 (untimed, then a timed extraction). Packages are k_Collectible checkpoints that report here
// when the player walks into them. In any other mission the manager and its packages switch
// themselves off and there is no instance.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CollectibleManager : public Behaviour {
    COMPONENT(CollectibleManager, Behaviour)
  public:
    static inline Ref<CollectibleManager> instance;
    static Ref<CollectibleManager>        Instance() { return instance; }

    float                        timerLimit   = 120;  // s of collection in mission 20
    float                        timerValue   = 0;    // s left; the HUD timer of mission 20
    bool                         timerStarted = false;
    std::vector<Ref<GameObject>> collectibles;  // the packages
    int                          collectedCollectibles = 0;
    int                          totalCollectibles     = 0;

    void Collect();   // one package taken
    void TimerOut();  // the time ran out: the held enemies come

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
