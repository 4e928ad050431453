#pragma once
// A bullet mark: after markDuration seconds it fades out over about a second; a mark on a
// breakable prop goes with its holder the moment the prop's mesh is switched off (the prop broke).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MeshRenderer;
class Renderer;

class FadeOutDecals : public Behaviour {
    COMPONENT(FadeOutDecals, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    FadeOutDecals();
    FadeOutDecals(const FadeOutDecals&);
    ~FadeOutDecals() override;

    float             startTime    = 0;   // game time of creation
    int               markDuration = 10;  // s before the fade
    Ref<MeshRenderer> hitMesh;            // the breakable prop's mesh, or none

  protected:
    void Start() override;
    void Update() override;

  private:
    Ref<Renderer> renderer_;  // the mark's own
};
