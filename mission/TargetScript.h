#pragma once
// The protected target of missions 8 and 28, the object tagged "Target1" that enemies shoot at.
// Each enemy hit costs it one point and recolours its health bar; the hit past its last point
// hides the bar and fails the mission 2 s later. In mission 8 the first hit begins play by
// widening the start camera.

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"

class TargetScript : public Behaviour {
    COMPONENT(TargetScript, Behaviour)
  public:
    Ref<Slider> healthSlider;      // its fill image is coloured by health
    float       maxHealth = 1000;  // one point per enemy hit
    float       health    = 1000;

    void ApplyDamage();  // one hit
    void FailMission();  // invoked by name 2 s after the last point

  protected:
    void Start() override;

  private:
    void ColourBar();
    void Destroyed();
};
