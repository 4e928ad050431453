/*
 * Keeps a renderer's material slots in step with its list of material names. Names become
 * materials lazily: reads go through Resolve, which rebuilds the slots only when the names differ
 * from those last resolved. Replacing or instancing a material writes both name lists together
 * with the slots, so the next Resolve leaves them alone.
 */
#include "engine/render/Renderer.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(Renderer) {
    type.Field("materials", &Renderer::materialNames);
}
REGISTER_COMPONENT(MeshRenderer) {}
REGISTER_COMPONENT(SkinnedMeshRenderer) {
    type.Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
}
REGISTER_COMPONENT(TrailRenderer) {
    type.Field("time", &TrailRenderer::time)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("autodestruct", &TrailRenderer::autodestruct)
        .Method("Clear", &TrailRenderer::Clear);
}

// The copy gets one false flag per slot, so its first material() call makes a fresh instance
// instead of handing out one the source still holds.
Renderer::Renderer(const Renderer& o)
    : Behaviour(o),
      materialNames(o.materialNames),
      slots_(o.slots_),
      own_(o.slots_.size(), false),
      resolvedNames_(o.resolvedNames_) {}

void Renderer::Resolve() const {
    if (materialNames == resolvedNames_) return;
    slots_.clear();
    for (const std::string& n : materialNames) slots_.push_back(Material::Find(n));
    own_.assign(slots_.size(), false);
    resolvedNames_ = materialNames;
}

Ref<Material> Renderer::sharedMaterial() const {
    Resolve();
    return slots_.empty() ? Ref<Material>() : slots_.front();
}

void Renderer::SetSharedMaterial(const Ref<Material>& m) {
    Resolve();
    if (slots_.empty()) {
        SetSharedMaterials({m});
        return;
    }
    std::vector<Ref<Material>> all = slots_;
    all.front()                    = m;
    SetSharedMaterials(std::move(all));
}

std::vector<Ref<Material>> Renderer::sharedMaterials() const {
    Resolve();
    return slots_;
}

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> all) {
    slots_ = std::move(all);
    own_.assign(slots_.size(), false);
    materialNames.clear();
    // An empty slot is recorded as an empty name, which keeps names and slots the same length.
    for (const Ref<Material>& m : slots_) materialNames.push_back(m ? m->name : std::string());
    resolvedNames_ = materialNames;
}

void Renderer::OwnSlot(size_t slot) {
    if (own_[slot] || !slots_[slot]) return;
    Ref<Material> copy = Material::Create(slots_[slot]);
    copy->name += " (Instance)";
    slots_[slot]         = copy;
    own_[slot]           = true;
    // Both lists take the new name; updating only one would make the next Resolve look the names
    // up again and replace the copy just made.
    materialNames[slot]  = copy->name;
    resolvedNames_[slot] = copy->name;
}

Ref<Material> Renderer::material() {
    Resolve();
    if (slots_.empty()) return nullptr;
    OwnSlot(0);
    return slots_.front();
}

void Renderer::SetMaterial(const Ref<Material>& m) {
    SetSharedMaterial(m);
    // Marks the given material as owned, so material() hands back this same object rather than a
    // copy of it.
    if (!own_.empty()) own_.front() = true;
}

std::vector<Ref<Material>> Renderer::materials() {
    Resolve();
    for (size_t i = 0; i < slots_.size(); ++i) OwnSlot(i);
    return slots_;
}

void Renderer::SetMaterials(std::vector<Ref<Material>> all) {
    SetSharedMaterials(std::move(all));
    own_.assign(slots_.size(), true);
}
