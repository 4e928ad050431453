#pragma once
// The older score holder; it draws nothing.

#include "engine/core/Component.h"

class GUI_Score : public Behaviour {
    COMPONENT(GUI_Score, Behaviour)
  public:
    static inline int score = 0;

  protected:
    void Awake() override;
};
