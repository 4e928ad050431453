#pragma once
// The simple custom rate popup "CustomRate/CustomRatePopUp", made by the ads service after a won
// mission. It freezes the game when it opens and, after closeRateButtonTime real seconds, resumes
// it and offers its close button; the rate button goes to the store. Both ways out go through
// ServerManager::CancelRateMe, which records the close.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class RateUIManager : public Behaviour {
    COMPONENT(RateUIManager, Behaviour)
  public:
    static inline Ref<RateUIManager> instance;  // the live popup

    Ref<GameObject> CloseButton, RateButton, ThanksButton;
    Ref<Text>       RateDesc;
    float           timer = 0;  // real s since the popup opened

    void RateUs();
    void Later();

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    Routine OfferClose();
};
