#pragma once
// A text that shows the name of the current language, refreshed whenever the language changes.

#include "engine/core/Component.h"

class Setlanguangetext : public Behaviour {
    COMPONENT(Setlanguangetext, Behaviour)
  public:
    void Onlocalize();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    int languageHandler_ = 0;  // id in the language-change event, 0 when none
};
