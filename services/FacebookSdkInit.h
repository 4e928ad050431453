#pragma once
// The kept place of a social-network SDK that this game does not run: one live copy survives
// scene loads, a later copy destroys its own object.

#include "engine/core/Component.h"

class FacebookSdkInit : public Behaviour {
    COMPONENT(FacebookSdkInit, Behaviour)
  public:
    static inline Ref<FacebookSdkInit> instance;  // the live copy

  protected:
    void Awake() override;
};
