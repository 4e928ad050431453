#pragma once
// The animators of the older menu's panels: the three campaign panels, the level-select
// background and the settings panel. Each takes its object's animator on its first frame. Only the
// second campaign panel and the settings panel have animations to play; the others answer the
// same calls and do nothing.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class compaign1Animation : public Behaviour {
    COMPONENT(compaign1Animation, Behaviour)
  public:
    Ref<Animator> anim;

    void loadAnimation() {}
    void stopanimation() {}

  protected:
    void Start() override;
};

// Slides the second campaign's panel in ("Compaign2incoming") and out ("Compaign2outgoing").
class compaign2Animation : public Behaviour {
    COMPONENT(compaign2Animation, Behaviour)
  public:
    Ref<Animator> anim;

    void loadAnimation();
    void stopanimation();

  protected:
    void Start() override;
};

class compaign3Animation : public Behaviour {
    COMPONENT(compaign3Animation, Behaviour)
  public:
    Ref<Animator> anim;

    void loadAnimation() {}
    void stopanimation() {}

  protected:
    void Start() override;
};

class LevelAnimationLoader : public Behaviour {
    COMPONENT(LevelAnimationLoader, Behaviour)
  public:
    Ref<Animator> anim;

    void loadAnimation() {}
    void stopanimation() {}

  protected:
    void Start() override;
};

// Slides the settings panel in ("SettingIncomeAnimation") and out ("SettingOutGoingnimation").
class SettingAnimationLoader : public Behaviour {
    COMPONENT(SettingAnimationLoader, Behaviour)
  public:
    Ref<Animator> anim;

    void loadSettingAnimation();
    void stopSettinganimation();

  protected:
    void Start() override;
};
