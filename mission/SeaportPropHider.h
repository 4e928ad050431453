#pragma once
// A prop of the sea-port scenes shown only in the missions that want it. In the sniping mission 28
// a cover prop that cannot see the protected position is removed too.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/LayerMask.h"

class CoverParent;

class SeaportPropHider : public Behaviour {
    COMPONENT(SeaportPropHider, Behaviour)
  public:
    // Hide the prop in that mission.
    bool k_SeaPortFirst         = false;  // 25
    bool k_SeaPortSecond        = false;  // 26
    bool k_SeaPortCollection    = false;  // 27
    bool k_SeaPortSniper        = false;  // 28
    bool k_SeaPortEnemySnipers  = false;  // 29
    bool k_SeaPortSniper2       = false;  // 30
    bool k_SeaPortEnemyBazookas = false;  // 31

    std::vector<Ref<Transform>> positions;   // the protected position of missions 25 to 31
    LayerMask                   searchMask;  // layers that block the cover's view
    Ref<CoverParent>            cp;          // the cover below the prop, mission 28
    Vector3                     targetPos{0, 0, 0};

    // No blocker between the cover and p, and p not straight behind the cover.
    bool CanSeeTarget(Vector3 targetPosition);

  protected:
    void Awake() override;
};
