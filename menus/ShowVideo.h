#pragma once
// The second boot component: hides the logo and loading panels, shows them again 1 s later and
// loads the main menu. No video is played.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ShowVideo : public Behaviour {
    COMPONENT(ShowVideo, Behaviour)
  public:
    Ref<GameObject> logoPanel;    // may be absent
    Ref<GameObject> loaderPanel;  // may be absent

    Routine PlayVideoFromStorage();
    void    LoadMenuScene();

  protected:
    void Start() override;
};
