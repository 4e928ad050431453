#pragma once
// One planted bomb of a bomb wave. Armed, it counts down on its own display while the mission
// runs; the player defuses it by standing in its trigger facing it at a slant (strictly between
// 30 and 50 degrees off) for totalDiffuseTime seconds. A bomb whose time runs out, or that is
// shot, explodes and fails the mission at once, defused or not.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class BombScript : public Behaviour {
    COMPONENT(BombScript, Behaviour)
  public:
    float           timerValue = 120;      // s left; the wave's timer when the wave opens
    bool            activated  = false;    // armed
    Ref<Text>       timerText;             // its own countdown display
    Ref<GameObject> redLight;              // warning light: a blinking animator and a renderer
    std::string     greenLightMat;         // material name put on the light when defused
    float           totalDiffuseTime = 5;  // s of facing that defuse
    float           diffuseTime      = 0;  // s still needed
    Ref<Slider>     slider;                // defuse progress
    int             id = 0;                // 10 x wave + index within the wave

    // The enemy weapon and the mounted gunner arm it at -1 instead: it goes off on its next frame.
    void ForceExplode();
    void IncrementTime(float addTime);

    // Strictly inside the slant that defuses, in degrees off the player's facing.
    static constexpr float kMinDefuseAngle = 30;
    static constexpr float kMaxDefuseAngle = 50;

  protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(const Ref<Collider>& other) override;
    void OnTriggerStay(const Ref<Collider>& other) override;
    void OnTriggerExit(const Ref<Collider>& other) override;

  private:
    void Defuse();
    void ResetProgress();
    void ShowBar(bool on);
    void SetTimerValue(float value);
};
