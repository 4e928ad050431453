#pragma once
// The mission scene's registry of covers: at start it lists every object tagged "coverPoint" in
// scene order. A breakable prop that served as cover takes its cover out when it breaks.

#include <vector>

#include "engine/core/Component.h"

class CoverParent;

class CoverPointsManager : public Behaviour {
    COMPONENT(CoverPointsManager, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    CoverPointsManager();
    CoverPointsManager(const CoverPointsManager&);
    ~CoverPointsManager() override;

    static inline Ref<CoverPointsManager> instance;  // set when it wakes

    std::vector<Ref<CoverParent>> coverPoints;  // scene order of the tagged objects

    static Ref<CoverPointsManager> Instance() { return instance; }

    // Takes the cover out of the list and destroys the parent object of the cover's object.
    void RemoveCoverPoint(const Ref<CoverParent>& cp);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
