#pragma once
// The mission scene's registry of covers. At start it lists every object tagged "coverPoint" in
// scene order; the cover-fighting soldiers ask it for the nearest free cover between them and
// their target that sees both within their shooting range. A breakable prop that served as cover
// takes its cover out of the registry when it breaks.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/LayerMask.h"

class CoverParent;

class CoverPointsManager : public Behaviour {
    COMPONENT(CoverPointsManager, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    CoverPointsManager();
    CoverPointsManager(const CoverPointsManager&);
    ~CoverPointsManager() override;

    static inline Ref<CoverPointsManager> instance;  // set when it wakes

    // Scene order of the tagged objects. An object tagged "coverPoint" without CoverParent leaves
    // an empty entry, which never qualifies.
    std::vector<Ref<CoverParent>> coverPoints;
    LayerMask                     searchMask;  // layers that block a cover's view

    static Ref<CoverPointsManager> Instance() { return instance; }

    // The free cover nearest to the soldier (the first of equals) that lies nearer to the soldier
    // than the target is and nearer to the soldier than to the target, and that sees both within
    // shootRange; none when no cover qualifies.
    Ref<CoverParent> CoverValidAndAvailable(Vector3 aiPosition, Vector3 targetPosition,
                                            float shootRange);
    // Takes the cover out of the list and destroys the parent object of the cover's object.
    void RemoveCoverPoint(const Ref<CoverParent>& cp);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
