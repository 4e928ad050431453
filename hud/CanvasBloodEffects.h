#pragma once
// The damage-direction ring around the crosshair: a shot at the player lights the marker of its
// sector for a while, and a blood overlay plays while any marker is lit. Also starts the
// knife-kill overlay.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CanvasBloodEffects : public Behaviour {
    COMPONENT(CanvasBloodEffects, Behaviour)
  public:
    static inline Ref<CanvasBloodEffects> instance;
    static Ref<CanvasBloodEffects>        Instance() { return instance; }

    std::vector<Ref<GameObject>> fireIndicators;  // marker k covers [k x gap, (k + 1) x gap)
    std::vector<float>           indicatorTimer;  // s each marker stays lit
    float                        onTime   = 2;    // s a hit keeps its marker lit
    float                        angleGap = 0;    // degrees; 360 / markers, whole
    Ref<Animator>                knifeKillAnimator, healthBloodAnimator;
    Ref<GameObject>              healthBloodImage;

    // angle: degrees from the player's facing to the shooter, positive to the right.
    void EnableIndicator(float angle);
    void PlayKnfieKillAnimation();

  protected:
    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;
};

// Resets the knife-kill overlay's "animState" when its animation state is left.
class KnifeKillEnd : public StateMachineBehaviour {
  public:
    void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};
