#include "mission/DestructableObject.h"

#include "engine/core/TypeRegistry.h"

void DestructableObject::Destruct() {
    destructed = true;
}

REGISTER_COMPONENT(DestructableObject) {
    type.Field("destructed", &DestructableObject::destructed)
        .Method("Destruct", &DestructableObject::Destruct);
}
