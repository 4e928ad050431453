#pragma once
// Material: a shader and the property values the game sets on it, by property name. Colours and
// vectors share one store, as do floats and ints. A property reads as set, else as its default
// (white for "_Color", 0 or zero otherwise).

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Shader.h"

class Material final : public Object {
  public:
    std::string name;

    explicit Material(const Ref<Shader>& shader);  // an empty shader is the default one
    Material(const Material& source);              // same shader and values, same name

    static Ref<Material> Create(const Ref<Shader>& shader);
    static Ref<Material> Create(const Ref<Material>& source);  // a copy
    // The shared material of that name, made with the default shader on first use: scene data
    // names materials this way. The same object on every call until Engine::Reset.
    static Ref<Material> Find(std::string_view name);
    static void          DropShared();  // engine reset

    Ref<Shader> shader() const { return shader_; }
    void        SetShader(const Ref<Shader>& shader);
    // Declared by the shader or set on this material.
    bool HasProperty(std::string_view property) const;

    // --- By property name
    void    SetColor(std::string_view property, Color value);
    Color   GetColor(std::string_view property) const;
    void    SetVector(std::string_view property, Vector4 value);
    Vector4 GetVector(std::string_view property) const;
    void    SetFloat(std::string_view property, float value);
    float   GetFloat(std::string_view property) const;
    void    SetInt(std::string_view property, int value);
    int     GetInt(std::string_view property) const;
    // Textures by name; "" is none.
    void        SetTexture(std::string_view property, std::string texture);
    std::string GetTexture(std::string_view property) const;
    void        SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2     GetTextureOffset(std::string_view property) const;
    void        SetTextureScale(std::string_view property, Vector2 scale);
    Vector2     GetTextureScale(std::string_view property) const;

    // --- The main colour and texture ("_Color", "_MainTex")
    Color       color() const { return GetColor("_Color"); }
    void        SetColor(Color value) { SetColor("_Color", value); }
    std::string mainTexture() const { return GetTexture("_MainTex"); }
    void        SetMainTexture(std::string texture) { SetTexture("_MainTex", std::move(texture)); }
    Vector2     mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void        SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
    Vector2     mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void        SetMainTextureScale(Vector2 scale) { SetTextureScale("_MainTex", scale); }

  private:
    struct TextureSlot {
        std::string texture;
        Vector2     offset{0, 0};
        Vector2     scale{1, 1};
    };

    const TextureSlot* Slot(std::string_view property) const;
    TextureSlot&       Slot(std::string_view property);

    Ref<Shader>                                     shader_;
    std::map<std::string, Vector4, std::less<>>     vectors_;  // colours too
    std::map<std::string, float, std::less<>>       floats_;   // ints too
    std::map<std::string, TextureSlot, std::less<>> textures_;
};
