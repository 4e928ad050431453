#pragma once
// Developer tool: logs every key that goes down and shows the last one in an on-screen label.

#include <string>

#include "engine/core/Component.h"

class KeyCodeDebugger : public Behaviour {
    COMPONENT(KeyCodeDebugger, Behaviour)
  public:
    std::string lastKey = "none";

  protected:
    void Update() override;
    void OnGUI() override;
};
