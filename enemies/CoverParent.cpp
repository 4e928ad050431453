#include "enemies/CoverParent.h"

#include "engine/core/TypeRegistry.h"

void CoverParent::ReleaseCoverPoint() {
    occupied = false;
}

REGISTER_COMPONENT(CoverParent) {
    type.Field("occupied", &CoverParent::occupied)
        .Method("ReleaseCoverPoint", &CoverParent::ReleaseCoverPoint);
}
