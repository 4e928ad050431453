#pragma once
// The hostages of a mission scene, in waves: one parent object per wave below the manager, with
// the HostageScript hostages of that wave. The mission controller opens the waves as the enemy
// waves advance; the manager counts the freed hostages for the wave gate and the end of the
// mission, and keeps the countdown text the HUD timer shows.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "mission/HostageScript.h"

class HostageManager : public Behaviour {
    COMPONENT(HostageManager, Behaviour)
  public:
    static inline Ref<HostageManager> instance;
    static Ref<HostageManager>        Instance() { return instance; }

    bool activeInScene = false;  // a hostage countdown runs here (missions 2, 15, 18, 22)

    // --- Waves (scene)
    std::vector<Ref<GameObject>> hostageWaves;  // one parent per wave
    std::vector<float>           waveTimers;    // s given to the hostages of each wave

    // --- Built at creation and counted
    std::vector<std::vector<Ref<HostageScript>>> hostages;  // [wave][index]
    int                                          totalHostages = 0;
    int                                          savedHostages = 0;
    int                                          waveSaved     = 0;   // in the current wave
    int                                          currentWave   = -1;  // -1 until the first opens
    std::string currentTimerString;  // the HUD timer's text, "mm:ss"

    void            InitializeWaves();
    void            ActivateHostages(int waveNumber);  // opens a wave
    bool            AllHostagesSavedForWave(int currentWave) const;
    bool            AllHostagesSaved() const { return savedHostages >= totalHostages; }
    void            HostagesSaved(int id);
    void            HostageDied(int id, bool friendlyFire);
    std::string     GetActiveHostageTimer() const;
    Ref<GameObject> GetCurrentHostage() const;  // the alarm's victim, or none
    void            IncreaseHostageTime(int timeToadd);

  protected:
    void Awake() override;
    void Update() override;

  private:
    const std::vector<Ref<HostageScript>>* Wave(int wave) const;  // null outside the waves
    void                                   ShowExtraction();      // mission 15's last release
};
