#pragma once
// The timed bombs of a mission scene, in waves: one parent object per wave below the manager, with
// the BombScript bombs of that wave. The mission controller arms wave n with enemy wave n and
// advances only once it is defused.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "mission/BombScript.h"

class BombManager : public Behaviour {
    COMPONENT(BombManager, Behaviour)
  public:
    static inline Ref<BombManager> instance;
    bool                           activeInScene = false;  // a bomb countdown runs here

    // --- Waves (scene)
    std::vector<Ref<GameObject>> bombWaves;  // one parent per wave

    // --- Built at creation and counted
    std::vector<std::vector<Ref<BombScript>>> bombs;  // [wave][index]
    int                                       bombsDiffused = 0;
    int                                       totalBombs    = 0;
    int                                       waveDiffused  = 0;   // in the current wave
    int                                       currentWave   = -1;  // the armed bomb wave
    std::string                               currentTimerText;  // the active bomb's countdown text

    void InitializeWaves();
    void ActivateBombs(int waveNumber);  // arms a wave of bombs
    // A wave past the list counts as defused.
    bool AllBombsDiffusedForWave(int currentWave) const;
    bool AllBombsDiffused() const { return bombsDiffused >= totalBombs; }
    void BombDiffused(int id);

  protected:
    void Awake() override;
};
