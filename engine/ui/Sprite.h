#pragma once
// Sprite: a picture named by its resource path ("Guns/4"); nothing is drawn, so the name is all
// the engine keeps. An empty name is no sprite. Scene data and the console set a sprite field as
// its name, like a text field.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/TypeRegistry.h"

struct Sprite {
    std::string name;  // resource path without extension; empty for none

    Sprite() = default;
    explicit Sprite(std::string resourceName) : name(std::move(resourceName)) {}

    // The sprite of a resource, or none (with a warning) when no such resource exists.
    static Sprite Load(std::string_view resourceName);

    explicit operator bool() const { return !name.empty(); }
    bool     operator==(const Sprite&) const = default;
};

// A sprite field is stored as its name: the scene loader, copies and the console treat it as text.
// That holds because the name is the first member of a standard-layout type.
static_assert(std::is_standard_layout_v<Sprite> && offsetof(Sprite, name) == 0);
template <>
inline void engine::detail::DescribeScalar<Sprite>(FieldInfo&, FieldKind& kind) {
    kind = FieldKind::String;
}
