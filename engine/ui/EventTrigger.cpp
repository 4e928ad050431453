/*
 * Connects a press and a release on an object to two events. Awake turns the target, method and
 * argument lists of the scene into persistent calls, and the pointer handlers then only invoke the
 * events. Changing the lists after Awake therefore has no effect on the calls already built.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIRegistration.h"

REGISTER_COMPONENT(EventTrigger) {
    // The lists are private; Describe can bind them because UIRegistration is a friend.
    UIRegistration::Describe(type);
}

void UIRegistration::Describe(TypeBuilder<EventTrigger>& type) {
    type.Field("onPointerDown.targets", &EventTrigger::downTargets_)
        .Field("onPointerDown.methods", &EventTrigger::downMethods_)
        .Field("onPointerDown.arguments", &EventTrigger::downArguments_)
        .Field("onPointerUp.targets", &EventTrigger::upTargets_)
        .Field("onPointerUp.methods", &EventTrigger::upMethods_)
        .Field("onPointerUp.arguments", &EventTrigger::upArguments_);
}

EventTrigger::EventTrigger() {
    onPointerDown.SetSender(this);
    onPointerUp.SetSender(this);
}

EventTrigger::EventTrigger(const EventTrigger& o)
    : Behaviour(o),
      onPointerDown(o.onPointerDown),
      onPointerUp(o.onPointerUp),
      downTargets_(o.downTargets_),
      upTargets_(o.upTargets_),
      downMethods_(o.downMethods_),
      downArguments_(o.downArguments_),
      upMethods_(o.upMethods_),
      upArguments_(o.upArguments_) {
    // The copy must be the sender of its own events, not the component it was copied from.
    onPointerDown.SetSender(this);
    onPointerUp.SetSender(this);
}

void EventTrigger::Awake() {
    const std::string where = "EventTrigger on '" + name() + "'";
    // With no targets and no methods, the event's persistent calls are left as they are; arguments
    // alone bind nothing.
    if (!downMethods_.empty() || !downTargets_.empty())
        onPointerDown.SetPersistentCalls(
            engine::ui::BuildPersistentCalls(downTargets_, downMethods_, downArguments_, where));
    if (!upMethods_.empty() || !upTargets_.empty())
        onPointerUp.SetPersistentCalls(
            engine::ui::BuildPersistentCalls(upTargets_, upMethods_, upArguments_, where));
}

void EventTrigger::OnPointerDown(const PointerEventData&) {
    onPointerDown.Invoke();
}

void EventTrigger::OnPointerUp(const PointerEventData&) {
    onPointerUp.Invoke();
}
