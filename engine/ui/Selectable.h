#pragma once
// Selectable: the base of the controls that take pointer input (buttons, toggles, sliders,
// dropdowns, input fields, scrollbars). A press selects it in the event system. It takes input
// while interactable and every canvas group above lets it (up to one that ignores its parents).

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class Selectable : public Behaviour {
    COMPONENT(Selectable, Behaviour)
  public:
    bool         interactable = true;
    Ref<Graphic> targetGraphic;  // the graphic that shows its state

    bool IsInteractable() const;
    // Active, enabled and interactable.
    bool IsActiveAndInteractable() const { return IsActiveAndEnabled() && IsInteractable(); }

    void OnPointerDown(const PointerEventData& eventData) override;
    void Select();

  protected:
    Selectable()                  = default;
    Selectable(const Selectable&) = default;
};
