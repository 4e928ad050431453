#pragma once
// The hostages of a mission scene, in waves: one parent object per wave below the manager, with
// the HostageScript hostages of that wave. The mission controller opens the waves as the enemy
// waves advance and waits at its gate until the open wave's hostages are saved.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "mission/HostageScript.h"

class HostageManager : public Behaviour {
    COMPONENT(HostageManager, Behaviour)
  public:
    static inline Ref<HostageManager> instance;
    bool                              activeInScene = false;  // a hostage countdown runs here

    // --- Waves (scene)
    std::vector<Ref<GameObject>> hostageWaves;  // one parent per wave

    // --- Built at creation and counted
    std::vector<std::vector<Ref<HostageScript>>> hostages;  // [wave][index]
    int                                          hostagesSaved = 0;
    int                                          totalHostages = 0;
    int                                          waveSaved     = 0;   // in the current wave
    int                                          currentWave   = -1;  // -1 until the first opens
    std::string currentTimerString;  // the active hostage's countdown, "mm:ss"

    void InitializeWaves();
    void ActivateHostages(int waveNumber);  // opens a wave of hostages
    // A wave past the list counts as saved.
    bool AllHostagesSavedForWave(int currentWave) const;
    bool AllHostagesSaved() const { return hostagesSaved >= totalHostages; }
    void HostagesSaved(int id);

  protected:
    void Awake() override;
};
