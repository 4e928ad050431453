#pragma once
// The in-app review object "AndroidAppReview", a child of the ads controller. Only what the ads
// service calls is declared: the live copy and the review flow, started as a routine on it.

#include "engine/core/Component.h"

class AppRating : public Behaviour {
    COMPONENT(AppRating, Behaviour)
  public:
    static inline Ref<AppRating> instance;  // the live copy

    Routine LaunchReview();

  protected:
    void Awake() override { instance = this; }
};
