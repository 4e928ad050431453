#pragma once
// The weapon shop of the main menu, a component on the main-menu manager's object. Only what the
// menu and the first-run tutorial call is declared: the panel, the walk-through state that keeps
// the shop open until it is over, and the popups the back key closes.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class ShopManagerNew : public Behaviour {
    COMPONENT(ShopManagerNew, Behaviour)
  public:
    enum class TutorialState : std::int32_t {
        shop_opened         = 0,
        primary_selected    = 1,
        primary_confirmed   = 2,
        secondary_selected  = 3,
        secondary_confirmed = 4,
        shop_closed         = 5,  // the walk-through is over; the shop is unrestricted
        not_started         = 6,
    };

    TutorialState tutorialState = TutorialState::shop_closed;

    Ref<GameObject> shopPanelObj;     // the shop panel
    Ref<GameObject> confirmPurchase;  // purchase popup
    Ref<GameObject> confirmUpgrade;   // upgrade popup
    Ref<GameObject> notEnoughMedals;  // shortage popup

    void ShowShopMenu();
    // Closes the panel only once the walk-through is over.
    void HideShopMenu();
    void UpdateTutorialStateTo(TutorialState state);
    // Close the popups; during the walk-through only once a purchase is confirmed.
    void VanishConfirmPurchase();
    void VanishConfirmUpgrade();

  private:
    bool PopupsMayClose() const;
};
