#pragma once
// The older kill counter: once the hits reach the total, or the kills equal it, it stops the older
// countdown and, 2 s later, ends the mission as won. Every frame in which a condition holds starts
// another such ending; nothing stops one once started.

#include "engine/core/Component.h"

class DragonCounter : public Behaviour {
    COMPONENT(DragonCounter, Behaviour)
  public:
    static inline int killedanimals = 0;
    static inline int totalanimals  = 0;  // kills that end the mission; not reset on start
    static inline int headshoots    = 0;
    static inline int bodyshoots    = 0;

    int totalkilled = 0;  // head plus body hits

    Routine MissionCompleteAfterWait();

  protected:
    void Start() override;
    void Update() override;
};
