#pragma once
// Engine internals: the deep copy of an object tree used by Instantiate and prefab instances.

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

struct Cloner {
    ObjectMap                map;  // original -> copy, objects and components
    std::vector<Component*>  copies;
    std::vector<GameObject*> objects;  // the copied objects, depth first

    // An unplaced, inactive-in-hierarchy copy of src and its children.
    GameObject* CloneTree(const GameObject& src);
    // Points registered references inside the copied tree at the copies.
    void Remap();
    void Clear();
};

// A cleared Cloner for one copy: the shared one, whose lists keep their capacity from copy to
// copy, unless a copy is under way already; then one of its own.
class ScratchCloner {
  public:
    ScratchCloner();
    ~ScratchCloner();
    ScratchCloner(const ScratchCloner&)            = delete;
    ScratchCloner& operator=(const ScratchCloner&) = delete;
    Cloner*        operator->() { return cloner_; }
    Cloner&        operator*() { return *cloner_; }

  private:
    Cloner  own_;
    Cloner* cloner_;
};

}  // namespace engine::detail
