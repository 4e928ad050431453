/*
 * Holds a material's shader and its property values in three stores keyed by property name:
 * vectors, floats and texture slots. Setters create or overwrite an entry, while getters leave the
 * stores alone and fall back to a default when the name is absent. Colours pass through the vector
 * store and ints through the float store, so either form reads what the other wrote. A separate
 * table shares materials by name between all callers of Find.
 */
#include "engine/render/Material.h"

#include "engine/base/Log.h"

namespace {

std::map<std::string, Ref<Material>, std::less<>>& Shared() {
    // Built at the first call. std::less<> lets Find look up a string_view without making a string
    // first.
    static std::map<std::string, Ref<Material>, std::less<>> shared;
    return shared;
}

}  // namespace

Material::Material(const Ref<Shader>& shader) {
    SetShader(shader);
}

// The copy is not put in the shared table, so although it keeps the name, Find still returns the
// source if that one is shared.
Material::Material(const Material& source)
    : Object(source),
      name(source.name),
      shader_(source.shader_),
      vectors_(source.vectors_),
      floats_(source.floats_),
      textures_(source.textures_) {}

Ref<Material> Material::Create(const Ref<Shader>& shader) {
    return Ref<Material>(new Material(shader));
}

Ref<Material> Material::Create(const Ref<Material>& source) {
    if (!source) {
        Log::Warning("Material: a copy of no material is a new default material");
        return Create(Ref<Shader>());
    }
    return Ref<Material>(new Material(*source));
}

Ref<Material> Material::Find(std::string_view materialName) {
    // An empty name gives an empty handle and adds no entry to the table.
    if (materialName.empty()) return nullptr;
    auto& shared = Shared();
    if (auto it = shared.find(materialName); it != shared.end()) return it->second;
    Ref<Material> m = Create(Ref<Shader>());
    m->name         = std::string(materialName);
    shared.emplace(m->name, m);
    return m;
}

void Material::DropShared() {
    // A later Find of a name dropped here makes a new material, without the values set on the
    // earlier one.
    Shared().clear();
}

void Material::SetShader(const Ref<Shader>& shader) {
    shader_ = shader ? shader : Shader::Find(Shader::kDefault);
}

bool Material::HasProperty(std::string_view p) const {
    return (shader_ && shader_->HasProperty(p)) || vectors_.count(p) || floats_.count(p) ||
           textures_.count(p);
}

void Material::SetColor(std::string_view p, Color v) {
    SetVector(p, {v.r, v.g, v.b, v.a});
}

Color Material::GetColor(std::string_view p) const {
    if (auto it = vectors_.find(p); it != vectors_.end())
        return {it->second.x, it->second.y, it->second.z, it->second.w};
    return p == "_Color" ? Color::white : Color(0, 0, 0, 0);
}

void Material::SetVector(std::string_view p, Vector4 v) {
    vectors_.insert_or_assign(std::string(p), v);
}

Vector4 Material::GetVector(std::string_view p) const {
    if (auto it = vectors_.find(p); it != vectors_.end()) return it->second;
    return p == "_Color" ? Vector4(1, 1, 1, 1) : Vector4(0, 0, 0, 0);
}

void Material::SetFloat(std::string_view p, float v) {
    floats_.insert_or_assign(std::string(p), v);
}

float Material::GetFloat(std::string_view p) const {
    auto it = floats_.find(p);
    return it != floats_.end() ? it->second : 0.0f;
}

void Material::SetInt(std::string_view p, int v) {
    SetFloat(p, static_cast<float>(v));
}

int Material::GetInt(std::string_view p) const {
    // The cast drops the fraction toward zero: a stored 2.9 reads as 2 and -2.9 as -2.
    return static_cast<int>(GetFloat(p));
}

const Material::TextureSlot* Material::Slot(std::string_view p) const {
    auto it = textures_.find(p);
    return it != textures_.end() ? &it->second : nullptr;
}

// The setters' version: it adds a slot with no texture, offset 0,0 and scale 1,1 when missing.
// Setting only an offset therefore makes HasProperty true for that name.
Material::TextureSlot& Material::Slot(std::string_view p) {
    auto it = textures_.find(p);
    if (it == textures_.end()) it = textures_.emplace(std::string(p), TextureSlot{}).first;
    return it->second;
}

void Material::SetTexture(std::string_view p, std::string texture) {
    Slot(p).texture = std::move(texture);
}

std::string Material::GetTexture(std::string_view p) const {
    const TextureSlot* s = Slot(p);
    return s ? s->texture : std::string();
}

void Material::SetTextureOffset(std::string_view p, Vector2 offset) {
    Slot(p).offset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view p) const {
    const TextureSlot* s = Slot(p);
    return s ? s->offset : Vector2(0, 0);
}

void Material::SetTextureScale(std::string_view p, Vector2 scale) {
    Slot(p).scale = scale;
}

Vector2 Material::GetTextureScale(std::string_view p) const {
    const TextureSlot* s = Slot(p);
    return s ? s->scale : Vector2(1, 1);
}
