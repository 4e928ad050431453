#pragma once
// Switches the mission groups of the sea-port scenes at creation: each day mission's object and
// each night mission's objects on in their own mission and off elsewhere, with the night groups'
// companions ("...Disable") off in their own mission.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MissionObjectsEnable : public Behaviour {
    COMPONENT(MissionObjectsEnable, Behaviour)
  public:
    using Objects = std::vector<Ref<GameObject>>;

    // Day missions 25 to 31, one object each.
    Ref<GameObject> seaportFirstObjects, seaportSecondObjects, seaportCollectionObjects;
    Ref<GameObject> seaportSniperObjects, seaportEnemySnipersObjects, seaportSniper2Objects;
    Ref<GameObject> seaportEnemyBazookasObjects;

    // Night missions 32 to 36, with what each switches off.
    Objects seaportNight_CarGunnersObjects, seaportNight_CarGunnersObjectsDisable;  // 32
    Objects seaportNight_CarProtectObjects, seaportNight_CarProtectObjectsDisable;  // 33
    Objects seaportNight_FlaresObjects, seaportNight_FlaresObjectsDisable;          // 34
    Objects seaportNight_ThunderObjects, seaportNight_ThunderObjectsDisable;        // 35
    Objects seaportNight_EscapeObjects, seaportNight_EscapeObjectsDisable;          // 36

  protected:
    void Awake() override;
};
