#pragma once
// A zone that hurts what stays in it: the player and the soldiers inside take `damage` at most
// once per `delay`, on one timer that they all share.

#include "engine/core/Component.h"

class FPSPlayer;

class DamageZone : public Behaviour {
    COMPONENT(DamageZone, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    DamageZone();
    DamageZone(const DamageZone&);
    ~DamageZone() override;

    float          damage     = 1;
    float          delay      = 1.75f;  // s between hits
    float          damageTime = 0;      // game time of the next allowed hit
    Ref<FPSPlayer> FPSPlayerComponent;  // first frame

  protected:
    void Start() override;
    void OnTriggerStay(const Ref<Collider>& other) override;

  private:
    bool Due();  // the shared timer allows a hit now; it restarts
};
