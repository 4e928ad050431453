#pragma once
// A spawn point of enemy cars: it makes its cars one after another, each on the spawner's route.
// The car spawner manager spawns the first at the start; each car's explosion spawns the next.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class CarSpawner : public Behaviour {
    COMPONENT(CarSpawner, Behaviour)
  public:
    Ref<GameObject>             car;              // the car template
    Ref<GameObject>             gunner;           // not read
    std::vector<Ref<Transform>> waypoints;        // the route given to its cars
    int                         Cars    = 0;      // cars still to spawn
    bool                        doReset = false;  // not read

    // A car at the spawner's place with a copy of its route, while any are left; the car made,
    // or none.
    Ref<GameObject> SpawnCar();
};
