#pragma once
// Renderer: the switch and the materials of something drawn. sharedMaterial(s) are the materials
// as loaded, possibly shared with other renderers; material(s) gives this renderer its own copy
// first ("<name> (Instance)"), so changing it leaves the shared one alone.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

class Renderer : public Behaviour {
    COMPONENT(Renderer, Behaviour)
  public:
    // Scene field "materials": the shared materials by name (Material::Find), read on first use.
    std::vector<std::string> materialNames;

    Ref<Material>              sharedMaterial() const;  // the first slot; empty when none
    void                       SetSharedMaterial(const Ref<Material>& material);
    std::vector<Ref<Material>> sharedMaterials() const;
    void                       SetSharedMaterials(std::vector<Ref<Material>> materials);

    Ref<Material>              material();  // the first slot, made this renderer's own
    void                       SetMaterial(const Ref<Material>& material);
    std::vector<Ref<Material>> materials();  // every slot, made this renderer's own
    void                       SetMaterials(std::vector<Ref<Material>> materials);

    bool isVisible() const { return IsActiveAndEnabled(); }

    Renderer() = default;
    Renderer(const Renderer& o);  // shares the materials; none of them is the copy's own

  private:
    void Resolve() const;
    void OwnSlot(size_t slot);

    mutable std::vector<Ref<Material>> slots_;
    mutable std::vector<bool>          own_;            // the slot's material is this one's copy
    mutable std::vector<std::string>   resolvedNames_;  // materialNames when slots_ was built
};

class MeshRenderer final : public Renderer {
    COMPONENT(MeshRenderer, Renderer)
};

class SkinnedMeshRenderer final : public Renderer {
    COMPONENT(SkinnedMeshRenderer, Renderer)
  public:
    bool updateWhenOffscreen = false;
};

// TrailRenderer: a trail left behind a moving object. A negative time hides the trail.
class TrailRenderer final : public Renderer {
    COMPONENT(TrailRenderer, Renderer)
  public:
    float time         = 5;  // s a trail point lives
    bool  emitting     = true;
    float startWidth   = 1;  // m
    float endWidth     = 1;  // m
    bool  autodestruct = false;

    void Clear() { ++clearCount_; }
    int  clearCount() const { return clearCount_; }  // Clear calls, for tests

  private:
    int clearCount_ = 0;
};
