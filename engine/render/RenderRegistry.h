#pragma once
// Engine internals of the render state: the enabled components the render service walks each frame
// (cameras for Camera::main, image effects, particle systems). Game code never includes this.

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"

class Camera;
class ImageEffect;
class ParticleSystem;

namespace engine::detail {

// Components between their OnEnable and OnDisable, in enabling order.
template <class T>
class LiveSet {
  public:
    void Add(T* item) { items_.emplace_back(item); }
    void Remove(const T* item) {
        std::erase_if(items_, [item](const Ref<T>& r) { return r.get() == item; });
    }
    // Drops destroyed entries first. Do not add or remove while iterating the result.
    const std::vector<Ref<T>>& Live() {
        std::erase_if(items_, [](const Ref<T>& r) { return !r; });
        return items_;
    }
    void Clear() { items_.clear(); }

  private:
    std::vector<Ref<T>> items_;
};

struct RenderRegistry {
    static LiveSet<Camera>&         Cameras();
    static LiveSet<ImageEffect>&    Effects();
    static LiveSet<ParticleSystem>& Particles();
};

}  // namespace engine::detail
