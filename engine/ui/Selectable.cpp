/*
 * Gives pointer controls their shared input check and stores the object of a pressed control in
 * UIService as the selected one.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIService.h"

REGISTER_COMPONENT(Selectable) {
    type.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic);
}

bool Selectable::IsInteractable() const {
    return interactable && engine::ui::GroupStateOf(Owner()).interactable;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsActiveAndInteractable()) Select();
}

// Makes no check of its own, so code can select a control that a press would not.
void Selectable::Select() {
    UIService::Get().selected = gameObject();
}
