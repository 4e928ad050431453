#pragma once
// The player's footsteps: one step from the set of the ground under the player (the walker hands
// over its tag), or the prone, climbing or water set; timed by VerticalBob.

#include <string>
#include <vector>

#include "engine/core/Component.h"

class FPSRigidBodyWalker;

class Footsteps : public Behaviour {
    COMPONENT(Footsteps, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    Footsteps();
    Footsteps(const Footsteps&);
    ~Footsteps() override;

    std::string materialType;  // the ground's tag, from the walker
    float       volumeAmt = 1;
    std::string footStepClip;  // the last step played

    // Step sets (clip names) and their volumes, 0..1
    std::vector<std::string> defaultSteps, dirtSteps, woodSteps, metalSteps, waterSteps, climbSteps,
        stoneSteps, proneSteps;
    float defaultVol = 1, dirtVol = 1, woodVol = 1, metalVol = 1, waterVol = 1, climbVol = 1,
          stoneVol = 1, proneVol = 1;
    std::string dirtLand, metalLand, woodLand, waterLand, stoneLand;  // landing clips

    void FootstepSfx();

  protected:
    void OnDestroy() override;  // lets go of the cached handles
    void Start() override;

  private:
    Ref<FPSRigidBodyWalker> walker_;
};
