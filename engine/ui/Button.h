#pragma once
// Button: raises onClick when a press is released over it (the event system's click) while it
// takes input. Scene data binds calls with the lists "onClick.targets", "onClick.methods" and
// "onClick.arguments"; code adds listeners.

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

class Button final : public Selectable {
    COMPONENT(Button, Selectable)
  public:
    class ButtonClickedEvent : public UIEvent<> {};

    Button();
    Button(const Button& o);

    ButtonClickedEvent onClick;

    // A click from code: raises onClick when it takes input. True when it did.
    bool Press();

    void OnPointerClick(const PointerEventData& eventData) override;

  protected:
    void Awake() override;

  private:
    friend struct UIRegistration;
    std::vector<Ref<GameObject>> onClickTargets_;
    std::vector<std::string>     onClickMethods_, onClickArguments_;
};
