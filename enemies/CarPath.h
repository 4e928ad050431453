#pragma once
// The node path of the older car driver: its child transforms, in order, are the nodes.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

class CarPath : public Behaviour {
    COMPONENT(CarPath, Behaviour)
  public:
    Color                       lineColor{1, 1, 1, 1};  // of the path's drawing
    std::vector<Ref<Transform>> nodes;                  // the child transforms, itself excluded

    // nodes = every transform below this one, in order.
    void CollectNodes();
};
