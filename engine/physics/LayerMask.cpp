/*
 * Keeps one shared table of 32 layer names and turns names into layer numbers and bit masks.
 * Lookup in both directions and renaming use that table, which the engine's reset hook sets back
 * to the built-in names.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace {

std::array<std::string, 32> BuiltInNames() {
    std::array<std::string, 32> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, 32>& Names() {
    // Built on first use, so it is ready whichever file's start-up code asks first.
    static std::array<std::string, 32> names = BuiltInNames();
    return names;
}

const bool g_hooked = [] {
    EngineHooks::reset().Add([] { Names() = BuiltInNames(); });
    return true;
}();

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames) {
        const int layer = NameToLayer(name);
        // An unknown name gives -1 and is skipped; with the built-in names, "Water" and "UI" give
        // 16 | 32 = 48.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
    // Without this, an empty name would match the first unnamed layer.
    if (layerName.empty()) return -1;
    const auto& names = Names();
    // If two layers share a name, the lower one wins.
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<size_t>(i)] == layerName) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::Warning("LayerMask.SetLayerName: layer {} is out of range (0..31); '{}' ignored",
                     layer, name);
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}
