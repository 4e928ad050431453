/*
 * At menu start, looks up an object tagged "fadein" and destroys it if found.
 */
#include "menus/MenuController.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(MenuController) {
    type.Field("fadein", &MenuController::fadein);
}

void MenuController::Start() {
    fadein = GameObject::FindWithTag("fadein");
    if (fadein) Destroy(fadein);
}
