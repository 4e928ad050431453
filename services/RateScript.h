#pragma once
// The menu's rate panel, on the menu object "RateScript". It comes on the sixth menu start and
// every sixth start after that (by the preference "rateCounter"), until the player answers later
// or never ("rateComplete"); Rate goes to the store and lets it come back.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class RateScript : public Behaviour {
    COMPONENT(RateScript, Behaviour)
  public:
    Ref<GameObject> ratePopUp;               // the panel
    int             firstTimeShowPopup = 5;  // menu starts counted before the first panel
    int             repeatShowPopup    = 5;  // menu starts counted between two panels
    std::string     googlePlayURL, appleAppStoreURL, otherURL;  // not read
    bool            firsTime    = false;                        // no panel shown yet ("firstTime")
    int             rateCounter = 0;

    void Rate();
    // Hides the panel and ends the menu prompt for good ("rateComplete").
    void Later();
    void Never();
    void ShowPopup();

  protected:
    void Start() override;
};
