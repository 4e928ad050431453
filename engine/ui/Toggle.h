#pragma once
// Toggle: an on/off control; a click flips isOn. In a ToggleGroup at most one member is on (and,
// unless the group allows it, one always is). onValueChanged carries the new state and fires
// only on a change.

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

class ToggleGroup;

class Toggle final : public Selectable {
    COMPONENT(Toggle, Selectable)
  public:
    class ToggleEvent : public UIEvent<bool> {};

    Toggle();
    Toggle(const Toggle& o);

    ToggleEvent      onValueChanged;
    Ref<GameObject>  graphic;  // the check mark, shown while on
    Ref<ToggleGroup> group;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& eventData) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct UIRegistration;
    friend class ToggleGroup;
    void Set(bool on, bool notify);

    bool                         isOn_ = true;
    std::vector<Ref<GameObject>> onValueChangedTargets_;
    std::vector<std::string>     onValueChangedMethods_, onValueChangedArguments_;
};

class ToggleGroup final : public Behaviour {
    COMPONENT(ToggleGroup, Behaviour)
  public:
    bool allowSwitchOff = false;

    bool                     AnyTogglesOn() const;
    std::vector<Ref<Toggle>> ActiveToggles() const;  // the members that are on
    void                     SetAllTogglesOff();

  private:
    friend class Toggle;
    void                     NotifyToggleOn(Toggle& toggle);
    void                     Register(Toggle& toggle);
    void                     Unregister(Toggle& toggle);
    std::vector<Ref<Toggle>> toggles_;  // enabled members; each unregisters when disabled
};
