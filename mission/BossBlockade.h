#pragma once
// A barrier that explains itself: running into it tells the player to clear the other location
// first, at most once every 5 s.

#include "engine/core/Component.h"

class BossBlockade : public Behaviour {
    COMPONENT(BossBlockade, Behaviour)
  public:
    bool notificationShown = false;

    void ResetNotification();  // invoked by name 5 s after the banner

  protected:
    void OnCollisionEnter(const Collision& collision) override;
};
