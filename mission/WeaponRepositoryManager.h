#pragma once
// The weapon shipments of mission 25, shown one at a time: the mission controller shows the next
// when a wave is cleared; each destroyed shipment is counted on the banner, the last one finishes
// the mission. It removes itself from the other missions' scenes.

#include <vector>

#include "engine/core/Component.h"

class WeaponRepository;

class WeaponRepositoryManager : public Behaviour {
    COMPONENT(WeaponRepositoryManager, Behaviour)
  public:
    static inline Ref<WeaponRepositoryManager> instance;
    static Ref<WeaponRepositoryManager>        Instance() { return instance; }

    std::vector<Ref<WeaponRepository>> weaponObjects;           // scene: the shipments in order
    int                                weaponObjectsCount = 0;  // shipments left

    void WeaponRepositoryDestroyed();

  protected:
    void Awake() override;
    void Start() override;
};
