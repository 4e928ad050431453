#pragma once
// The minimap's radar: a blip on every enemy body found on its first frame. A near body shows
// its own blip (layer "Radar"); a far one shows a border blip at `switchDistance` in its
// direction, and its own blip goes to the layer "Invisible", which the minimap camera leaves out.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class Radar : public Behaviour {
    COMPONENT(Radar, Behaviour)
  public:
    std::vector<Ref<GameObject>> trackedobjects;      // the bodies tagged "Flesh"
    std::vector<Ref<GameObject>> radarobjects;        // entry i: the blip of tracked body i
    std::vector<Ref<GameObject>> borderobjects;       // entry i: its border blip
    Ref<GameObject>              radarprefab;         // the blip template
    float                        switchDistance = 0;  // m; beyond it a body shows on the border
    Ref<Transform>               helptransform;       // an aiming transform at the centre
    bool                         startradar = false;  // set 2 s after creation

    void    callFunction();
    void    createRadarObjects();
    void    DestroypreviousRadarPrefabs();
    Routine waitforradar();

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool ShouldTrack() const;
    bool ResolveLayers(int& radar, int& invisible);

    bool warnedLayers_ = false;
    bool warnedHelp_   = false;
};
