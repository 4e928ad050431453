#pragma once
// The achievements screen of the main menu. Only its way back, which the menu's back key takes,
// is declared.

#include "engine/core/Component.h"

class AchievementsUI : public Behaviour {
    COMPONENT(AchievementsUI, Behaviour)
  public:
    // Refreshes the menu's quest count, shows the main panel and hides this screen.
    void Back();
};
