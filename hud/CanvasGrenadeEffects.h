#pragma once
// The grenade-direction ring: a live grenade near the player lights the marker of its sector
// for at least onTime; called every physics step while the grenade is close.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CanvasGrenadeEffects : public Behaviour {
    COMPONENT(CanvasGrenadeEffects, Behaviour)
  public:
    static inline Ref<CanvasGrenadeEffects> instance;
    static Ref<CanvasGrenadeEffects>        Instance() { return instance; }

    std::vector<Ref<GameObject>> fireIndicators;
    std::vector<float>           indicatorTimer;   // s
    float                        onTime   = 0.1f;  // s
    float                        angleGap = 0;     // degrees

    void EnableIndicator(float angle);  // degrees, as CanvasBloodEffects

  protected:
    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;
};
