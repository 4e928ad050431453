/*
 * Rebuilds a path's node list from the transforms below it; the list is emptied first, so
 * collecting twice leaves no duplicates.
 */
#include "enemies/CarPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void CarPath::CollectNodes() {
    nodes.clear();
    for (const Ref<Transform>& t : GetComponentsInChildren<Transform>(true))
        if (t != transform()) nodes.push_back(t);
}

REGISTER_COMPONENT(CarPath) {
    type.Field("lineColor", &CarPath::lineColor)
        .Field("nodes", &CarPath::nodes)
        .Method("CollectNodes", &CarPath::CollectNodes);
}
