#pragma once
// The training range (mission 0, scene "Tutorial"), on the object tagged "Tutorial": it spawns
// the pop-up targets wave by wave, shows and hides the control hints as the waves pass, fades the
// move and look zones once the player uses them, and at the end (or on the skip button) stores
// the guns and goes back to "Menu 1".

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TargetAI;
class FPSRigidBodyWalker;
class FPSController;
template <class R>
class RecordBuilder;

class TutorialManager : public Behaviour {
    COMPONENT(TutorialManager, Behaviour)
  public:
    struct Waves {
        int                        waveNumber = 0;
        std::vector<Ref<TargetAI>> targ;               // the wave's targets
        int                        killed        = 0;  // targets shot in this wave
        int                        targetsToKill = 0;  // targets needed

        static void DescribeFields(RecordBuilder<Waves>& record);
    };

    // --- Controls and hints
    Ref<GameObject> FireBtn, IronBtn, ReloadBtn, SwitchBtn, GrenBtn;  // revealed as waves pass
    Ref<GameObject> skipBtn;                                          // animator bool "Animate"
    Ref<GameObject> FireText, IronText, ReloadText, SwitchText, GrenText, HealthText;
    Ref<Image>      moveArea, lookArea;  // touch zones, each with a text below
    Ref<Text>       CompleteText;        // not used by the behaviour
    bool            crossFadeMove = false, crossFadeLook = false;  // the zone is fading out

    // --- Waves
    std::vector<Waves> tutorialWave;  // in order
    int                index           = 0;
    float              waveChangeTimer = 2;  // s until the next wave, or the next completion
    float              CompleteTimer   = 3;  // s from completion to leaving the scene

    // --- The player and the screen
    Ref<FPSRigidBodyWalker> FPSWalker;   // forward input inputY
    Ref<FPSController>      FPSControl;  // rotationX, rotationY
    bool                    isDone = false;
    Ref<GameObject>         trainCompDialog;  // completion banner (PowerUpNotifier)
    Ref<GameObject>         fade;             // completion waits while it shows
    Ref<Image>              joyStickBase;
    Ref<GameObject>         TutorialText;  // opening hint, replaced by the skip button

    void WaveChange(int waveNo);  // spawns every target of that wave
    void IncWave();               // the wave at index, and the hints for it
    void EnableSkipButton();
    void isTrainingDone();
    void skipTraining();

    // A target of wave `wave` was shot; a wave outside the list counts nowhere.
    void CountHit(const TargetAI& target, int wave);

  protected:
    void Start() override;
    void Update() override;

  private:
    void CountDownToMenu();
    void FadeZones();
    void WatchControls();
    void AdvanceWaves();
    void CompleteWhenFadeGone();
    void StoreGunsCrosswise();

    bool moveFaded_ = false, lookFaded_ = false;
};
