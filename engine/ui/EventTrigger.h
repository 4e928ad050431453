#pragma once
// EventTrigger: calls for a press and a release of the pointer on its object (hold buttons).
// Scene data binds them with the lists "onPointerDown.targets", "onPointerDown.methods",
// "onPointerDown.arguments" and the same for "onPointerUp"; code adds listeners. The release
// goes to the object that took the press, also when the pointer has left it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

class EventTrigger final : public Behaviour {
    COMPONENT(EventTrigger, Behaviour)
  public:
    class TriggerEvent : public UIEvent<> {};

    EventTrigger();
    EventTrigger(const EventTrigger& o);

    TriggerEvent onPointerDown;
    TriggerEvent onPointerUp;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

  protected:
    void Awake() override;

  private:
    friend struct UIRegistration;
    std::vector<Ref<GameObject>> downTargets_, upTargets_;
    std::vector<std::string>     downMethods_, downArguments_, upMethods_, upArguments_;
};
