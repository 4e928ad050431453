#pragma once
// One cover of the cover-fighting soldiers, on an object tagged "coverPoint": the object and the
// transforms below it are the places where a soldier can crouch (their markers are hidden in
// play). The scene's CoverPointsManager asks it whether it sees a position; a soldier occupies
// its point farthest from the target and releases it when the cover proves useless or the soldier
// dies. Held by at most one soldier at a time.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

class CoverParent : public Behaviour {
    COMPONENT(CoverParent, Behaviour)
  public:
    bool                        occupied = false;  // a soldier holds this cover
    std::vector<Ref<Transform>> childPoints;       // the object and every transform below, at start
    Ref<Transform>              selectedChild;     // the point the holding soldier occupies
    Vector3                     lastTargetPos{0, 0, 0};  // position of the last visibility test
    float                       lastShootRange = 0;      // m, range of the last visibility test

    // The point farthest from playerPosition (the target's), the first of equals; the cover's
    // own position before its points are captured.
    Vector3 GetValidChild(Vector3 playerPosition);
    // The same choice, kept in selectedChild; the cover is then occupied.
    Vector3 OccupyCoverPoint(Vector3 playerPosition);
    void    ReleaseCoverPoint();  // free again
    // Within shootRange of the position, no blocker of the manager's searchMask between them, and
    // the position not exactly on the cover's backward axis.
    bool CanSeeTarget(float shootRange, Vector3 targetPosition);

  protected:
    void Start() override;

  private:
    Ref<Transform> FarthestPoint(Vector3 from) const;
};
