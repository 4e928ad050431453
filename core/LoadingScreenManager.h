#pragma once
// Shows a random picture of its list on the loading image whenever the loading screen is shown.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

class LoadingScreenManager : public Behaviour {
    COMPONENT(LoadingScreenManager, Behaviour)
  public:
    std::vector<Sprite> allLoadingScreens;  // filled in the scene
    Ref<Image>          loading;            // shows one of them

  protected:
    void OnEnable() override;
};
