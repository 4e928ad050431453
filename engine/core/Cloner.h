#pragma once
// Engine internals: the deep copy of an object tree used by Instantiate and prefab instances.

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

struct Cloner {
    ObjectMap               map;  // original -> copy, objects and components
    std::vector<Component*> copies;

    // An unplaced, inactive-in-hierarchy copy of src and its children.
    GameObject* CloneTree(const GameObject& src);
    // Points registered references inside the copied tree at the copies.
    void Remap();
};

}  // namespace engine::detail
