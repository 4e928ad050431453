#pragma once
// A flare emitter: every spawnDelay seconds it makes one flare where it stands.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class FlareSpawner : public Behaviour {
    COMPONENT(FlareSpawner, Behaviour)
  public:
    Ref<GameObject> flarePrefab;
    float           spawnDelay = 3;  // s

    Routine Spawn(float delay);

  protected:
    void Start() override;
};
