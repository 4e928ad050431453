#pragma once
// The rate-prompt package's configuring object "RatequillPrefab", made by the ads service once
// the remote configuration has arrived. Only what the ads service calls is declared: the live
// copy and the configuring step, which the object also runs on its first frame.

#include "engine/core/Component.h"

class RatequillPrefabScript : public Behaviour {
    COMPONENT(RatequillPrefabScript, Behaviour)
  public:
    static inline Ref<RatequillPrefabScript> Instance;  // the live copy

    void Configure();  // rebuilds the package's conditions from the current values

  protected:
    void Awake() override;
    void Start() override { Configure(); }
};
