#pragma once
// A trigger point of a mission scene that acts when the player walks in: an extraction point
// that lets the mission end, a point that releases or forces the next enemy wave, a package, a
// target or a plain marker. It may carry a countdown that fails the mission when it runs out.
// The owners of the mission flow switch checkpoints on (Enable, EnableChildren, EnableTimer).

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Checkpoint : public Behaviour {
    COMPONENT(Checkpoint, Behaviour)
  public:
    enum class CheckpointType : std::int32_t {
        k_Finish            = 0,  // the mission may end once all enemies are dead
        k_NextWave          = 1,  // releases a held last wave
        k_ForceNextWave     = 2,  // starts wave nextWaveIndex and removes itself
        k_FinishIfAllKilled = 3,
        k_Collectible       = 4,  // a package: counted and hidden
        k_Destructible      = 5,  // hidden
        k_Empty             = 6,
    };

    int                          nextWaveIndex   = 2;
    bool                         timerCheckpoint = false;  // the checkpoint is timed
    float                        timerLimit      = 120;    // s
    float                        timerValue      = 0;      // s left
    bool                         timerStarted    = false;  // the countdown runs
    CheckpointType               type            = CheckpointType::k_Empty;
    std::vector<Ref<GameObject>> children;  // companions switched with it (markers, a package)

    void Enable();   // renderer and sphere collider on
    void Disable();  // both off; the minimap marker goes
    void EnableChildren();
    void DisableChildren();
    void EnableTimer(float time);
    void TimerOut();  // the mission fails 2 s later; the checkpoint goes at once
    void DestructDestructible();

  protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(const Ref<Collider>& other) override;
    void OnTriggerExit(const Ref<Collider>& other) override;

  private:
    void SetShown(bool on);
    void SetChildrenActive(bool on);
    void Finish();
    void FinishIfAllKilled();
    void ForceNextWave();
    void Collect();
};
