#pragma once
// A placeholder loading screen: its copy step does nothing and none of its fields is used.

#include <string>
#include <vector>

#include "engine/core/Component.h"

class SplashScreen;

class ZOR_LoadingScreenVideo : public Behaviour {
    COMPONENT(ZOR_LoadingScreenVideo, Behaviour)
  public:
    int                      counter = 0;
    std::vector<std::string> assetBundleNames;
    Ref<SplashScreen>        splashObject;

    void StartCopying() {}
};
