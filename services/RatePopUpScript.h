#pragma once
// The older rate prompt of the in-mission screens, asked after a won mission.
// Only the two questions of the screens are declared; this build shows no rate panel.

#include "engine/core/Component.h"

class RatePopUpScript : public Behaviour {
    COMPONENT(RatePopUpScript, Behaviour)
  public:
    bool RatePopupCriteria();  // the coming check will show the panel
    bool CheckAndShowPopup();  // the after-win step; true when the panel was shown
};
