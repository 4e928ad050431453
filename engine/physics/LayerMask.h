#pragma once
// LayerMask: a set of the 32 object layers as bits (bit n = layer n), with the layer names.
// Layers 0..5 have built-in names; the others are named by scene data or SetLayerName.

#include <initializer_list>
#include <string>
#include <string_view>

struct LayerMask {
    int value = 0;  // bit n set = layer n is in the set

    static constexpr bool kIntField = true;  // scene data stores it as its int value

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u);
    }

    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    template <class... Names>
    static int GetMask(const Names&... layerNames) {
        return GetMask({std::string_view(layerNames)...});
    }
    // -1 for a name no layer has.
    static int NameToLayer(std::string_view layerName);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a layer (out of range: logged, ignored). Built-in names can be renamed too.
    static void SetLayerName(int layer, std::string name);
};
