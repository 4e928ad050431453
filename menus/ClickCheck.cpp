#include "menus/ClickCheck.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(ClickCheck) {
    type.Field("ScrollContent", &ClickCheck::ScrollContent);
}
