#pragma once
// The persistent game-services object. Only what the ads service calls is declared: the live copy
// and the start of its sign-in once the remote configuration has arrived.

#include "engine/core/Component.h"

class SocialController : public Behaviour {
    COMPONENT(SocialController, Behaviour)
  public:
    static inline Ref<SocialController> instance;  // the live copy

    void StartSocialController();  // schedules the sign-in

  protected:
    void Awake() override { instance = this; }
};
