#pragma once
// An on-screen control of the player's input: a press and a release on it call the named
// handlers of the player's InputControl (the object tagged "Player", which lives in a prefab of
// its own). A press released off the control still releases.

#include <string>

#include "engine/core/Component.h"

class InputControlButton : public Behaviour {
    COMPONENT(InputControlButton, Behaviour)
  public:
    std::string pointerDown;  // handler on press, e.g. "FireDown"
    std::string pointerUp;    // handler on release, e.g. "FireUp"

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

  private:
    void Call(const std::string& handler) const;
};
