#pragma once
// The animated story scenes "GameIntro" (before the first mission) and "GameComplete" (after the
// last story mission): pieces shown one after another, whose clips call IntroTransition to move
// on and to end the scene, under narration and music. The intro goes on to "MissionIntro"; the
// end scene back to "SplashScene".

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class IntroManager : public Behaviour {
    COMPONENT(IntroManager, Behaviour)
  public:
    // --- Scene
    std::vector<Ref<GameObject>> animationObjects;   // the pieces, each with an animator
    int                          currentObject = 0;  // index of the piece shown last
    Ref<Animator>                panelAnimator;      // the final panel, on after the last piece
    Ref<AudioSource>             voiceOverSource;    // starts with the second piece
    Ref<AudioSource>             musicSource;
    Ref<GameObject>              skipBtn;  // animator bool "Animate"; shown 5 s into the intro
    bool                         gameEndScene = false;  // true in "GameComplete"

    void AnimateNextObject();
    void StartGame();
    void LoadFromStart();
    void skipButtonDisable();
    void skipButtonDelay();

  protected:
    void Start() override;

  private:
    void SetSkipButton(bool on);
};
