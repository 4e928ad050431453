#pragma once
// The boot splash of "SplashScene": shows the logo and loads the main menu 3 s later.

#include "engine/core/Component.h"

class SplashScreen : public Behaviour {
    COMPONENT(SplashScreen, Behaviour)
  public:
    void StartLevel();  // loads "Menu 1"; reached by a timed invocation
    void VideoCopyComplete() {}
    void FadeOut() {}
    void StartVideoLoadingFromStreamingAssets() {}
    void PlayVideo() {}
    void CheckObbFile() {}

  protected:
    void Start() override;
};
