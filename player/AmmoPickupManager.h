#pragma once
// A pool of ammunition pickups of the scene: at the first frame every pickup of the pool is put
// away; one can be taken out and put back after a delay. Nothing in the game uses the pool yet.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class AmmoPickupManager : public Behaviour {
    COMPONENT(AmmoPickupManager, Behaviour)
  public:
    static inline Ref<AmmoPickupManager> instance;  // set when it is created

    std::vector<Ref<GameObject>> ammoPickupPool;

    // The first pickup put away, now active; empty when all are out.
    Ref<GameObject> GetPickupFromPool();
    // Puts the object away `delay` s of game time from now.
    void ReturnBulletToPool(const Ref<GameObject>& obj, float delay);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    Routine PutAway(Ref<GameObject> obj, float delay);
};
