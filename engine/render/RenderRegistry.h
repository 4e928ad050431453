#pragma once
// Engine internals of the render state: the enabled components the render service walks each frame
// (cameras for Camera::main, image effects, particle systems). Game code never includes this.

#include "engine/core/LiveList.h"

class Camera;
class ImageEffect;
class ParticleSystem;

namespace engine::detail {

// Components between their OnEnable and OnDisable, in enabling order.
template <class T>
using LiveSet = LiveList<T>;

struct RenderRegistry {
    static LiveSet<Camera>&         Cameras();
    static LiveSet<ImageEffect>&    Effects();
    static LiveSet<ParticleSystem>& Particles();
};

}  // namespace engine::detail
