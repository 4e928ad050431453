#pragma once
// The mission controller of a mission scene: the shared mission state the player, enemies, level
// objects and in-mission screens read and write. Placement, waves and scripted steps come later.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GameController : public Behaviour {
    COMPONENT(GameController, Behaviour)
  public:
    static inline Ref<GameController> instance;

    // --- Shared mission state
    static inline int waveIndexCounter = 0;  // enemies killed in the current wave
    static inline int enemiesShouldDie = 0;  // kills the mission needs; 999 when endless

    bool            missionBegun          = false;  // the intro is over, play is on
    bool            startEnemySpawn       = false;  // the first wave is out
    bool            disablePlayerMovement = false;  // no walking, joystick hidden
    bool            holdLastWave          = false;  // the advance waits for an object
    bool            isEndless             = false;  // current mission above 36
    bool            alarmRaised           = false;  // stealth broken
    float           actionRange           = 20;     // m a shot alerts soldiers within
    int             currentWaveIndex      = 0;      // from 0
    Ref<GameObject> player1;                        // the player rig
    std::vector<Ref<GameObject>>
        EnableWithWaveNumber;  // objects switched on by wave; [6] extraction

    static Ref<GameController> Instance() { return instance; }

  protected:
    void Awake() override;
};
