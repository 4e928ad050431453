/*
 * Hands out one shared Shader per name, creating it on the first request and holding it in a map
 * for the rest of the run. The property list is settled at that moment, from the built-in table or
 * the default pair, and is const afterwards. A misspelled name therefore yields a shader with the
 * default pair, without a warning.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <map>

#include "engine/base/Log.h"

namespace {

struct KnownShader {
    const char*              name;
    std::vector<std::string> properties;
};

// The image effects' shaders; their properties are the ones the effects set.
const std::vector<KnownShader>& KnownShaders() {
    static const std::vector<KnownShader> known = {
        {"Image Effects/Night Vision", {"_MainTex", "lum", "noiseFactor", "time"}},
        {"Image Effects/Grayscale", {"_MainTex", "_RampTex", "_RampOffset"}},
        {"Image Effects/Motion Blur", {"_MainTex", "_AccumOrig"}},
    };
    return known;
}

// std::less<> lets find take a string_view without building a std::string first.
std::map<std::string, Ref<Shader>, std::less<>>& Found() {
    static std::map<std::string, Ref<Shader>, std::less<>> found;
    return found;
}

}  // namespace

Shader::Shader(std::string shaderName, std::vector<std::string> declared)
    : name(std::move(shaderName)), properties(std::move(declared)) {}

Ref<Shader> Shader::Find(std::string_view shaderName) {
    if (shaderName.empty()) {
        Log::Warning("Shader.Find: no shader has an empty name");
        return nullptr;
    }
    auto& found = Found();
    if (auto it = found.find(shaderName); it != found.end()) return it->second;
    std::vector<std::string> declared = {"_Color", "_MainTex"};
    // A match replaces the default pair rather than adding to it: "Image Effects/Grayscale" has no
    // "_Color".
    for (const KnownShader& k : KnownShaders())
        if (k.name == shaderName) declared = k.properties;
    Ref<Shader> shader(new Shader(std::string(shaderName), std::move(declared)));
    found.emplace(std::string(shaderName), shader);
    return shader;
}

bool Shader::HasProperty(std::string_view property) const {
    return std::find(properties.begin(), properties.end(), property) != properties.end();
}
