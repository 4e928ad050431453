#pragma once
// The timed bombs of mission 5, in waves: one parent object per wave below the manager, with the
// BombScript bombs of that wave, one bomb wave for every enemy wave. The mission controller arms
// wave n with enemy wave n and advances only once it is defused; the manager counts the defused
// bombs for that gate and the end of the mission, holds the live bomb's display the HUD timer
// copies, and fails the mission when a bomb goes off.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "mission/BombScript.h"

class BombManager : public Behaviour {
    COMPONENT(BombManager, Behaviour)
  public:
    static inline Ref<BombManager> instance;
    static Ref<BombManager>        Instance() { return instance; }

    bool activeInScene = false;  // a bomb countdown runs here (mission 5)

    // --- Scene
    std::vector<Ref<GameObject>> bombWaves;        // one parent per wave
    std::vector<float>           waveTimers;       // s given to each wave's bombs
    Ref<GameObject>              playerDeathBomb;  // an explosive set off at the player

    // --- Built at creation and counted
    std::vector<std::vector<Ref<BombScript>>> bombs;  // [wave][index]
    int                                       totalBombs    = 0;
    int                                       diffusedBombs = 0;
    int                                       waveDiffused  = 0;   // in the current wave
    int                                       currentWave   = -1;  // the armed wave
    Ref<Text>                                 currentTimerText;    // the live bomb's display

    void InitializeWaves();
    void ActivateBombs(int waveNumber);  // arms a wave
    bool AllBombsDiffusedForWave(int currentWave) const;
    bool AllBombsDiffused() const { return diffusedBombs >= totalBombs; }
    void BombDiffused(int id);
    void ExplodeBomb(int id);
    void IncreaseBombTime(int timeToadd);

  protected:
    void Awake() override;

  private:
    const std::vector<Ref<BombScript>>* Wave(int wave) const;  // null outside the waves
};
