#pragma once
// The mission scene's count of enemy cars: at the start it totals the cars its spawners will
// make and has each spawn its first; half a second later every car becomes a kill the mission
// needs. Each enemy car's explosion adds to destroyedCars.

#include <vector>

#include "engine/core/Component.h"

class CarSpawner;

class CarSpawnerManager : public Behaviour {
    COMPONENT(CarSpawnerManager, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    CarSpawnerManager();
    CarSpawnerManager(const CarSpawnerManager&);
    ~CarSpawnerManager() override;

    static inline Ref<CarSpawnerManager> instance;  // set at start
    static Ref<CarSpawnerManager>        Instance() { return instance; }

    std::vector<Ref<CarSpawner>> carSpawners;
    int                          totalCars     = 0;  // every car the spawners will make
    int                          destroyedCars = 0;  // enemy cars exploded so far

    void TotalEnemiesAdd();  // the cars become kills needed

  protected:
    void Start() override;
};
