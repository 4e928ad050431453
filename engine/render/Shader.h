#pragma once
// Shader: a shading program known by name, with the properties it declares. Nothing is compiled;
// every name is found, so scene data and the game may name any shader. A few engine shaders
// declare their own properties; any other declares "_Color" and "_MainTex".

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

class Shader final : public Object {
  public:
    const std::string              name;
    const std::vector<std::string> properties;  // declared property names

    // The shader of that name, the same object on every call. An empty name logs a warning and
    // gives an empty handle.
    static Ref<Shader>           Find(std::string_view name);
    static constexpr const char* kDefault = "Diffuse";  // of materials made by name

    bool HasProperty(std::string_view property) const;

  private:
    Shader(std::string shaderName, std::vector<std::string> declared);
};
