#pragma once
// A corpse remover on a dead body's mesh: asked to fade, it starts fading 5 s later, fades the
// mesh out over bodyFadeTime seconds and removes the body (the mesh's parent).

#include <string>

#include "engine/core/Component.h"

class Material;
class SkinnedMeshRenderer;

class FadeOut : public Behaviour {
    COMPONENT(FadeOut, Behaviour)
  public:
    // Out of line, where the referenced types are complete.
    FadeOut();
    FadeOut(const FadeOut&);
    ~FadeOut() override;

    Ref<SkinnedMeshRenderer> smRenderer;           // own, found at start
    float                    bodyFadeTime = 5;     // s of the fade
    float                    fadeFactor   = 0;     // 1 / bodyFadeTime, at start
    std::string              deadShader;           // "Mobile/Diffuse", set when enabled
    bool                     startFading = false;  // the fade runs

    void EnableFading();  // StartFading 5 s from now
    void StartFading();

  protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    Ref<Material> OwnMaterial() const;
};
