#pragma once
// Floating origin: when the player strays more than `threshold` from the origin, every root
// object of the scene (but the full-screen overlays on layer 14) moves back by the player's
// horizontal position.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class WorldRecenter : public Behaviour {
    COMPONENT(WorldRecenter, Behaviour)
  public:
    float threshold         = 700;  // m from the origin, horizontally
    bool  refreshTerrain    = true;
    float worldRecenterTime = -1;          // game time of the last recentring
    bool  removePrefabRoot  = true;        // the rig's root lets its children go at the first frame
    std::vector<Ref<GameObject>> objects;  // working list

  protected:
    void Start() override;
    void LateUpdate() override;
};
