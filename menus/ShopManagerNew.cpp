#include "menus/ShopManagerNew.h"

#include "engine/core/TypeRegistry.h"
#include "menus/GUIManager.h"

using State = ShopManagerNew::TutorialState;

REGISTER_COMPONENT(ShopManagerNew) {
    type.Field("tutorialState", &ShopManagerNew::tutorialState)
        .Field("shopPanelObj", &ShopManagerNew::shopPanelObj)
        .Field("confirmPurchase", &ShopManagerNew::confirmPurchase)
        .Field("confirmUpgrade", &ShopManagerNew::confirmUpgrade)
        .Field("notEnoughMedals", &ShopManagerNew::notEnoughMedals)
        .Method("ShowShopMenu", &ShopManagerNew::ShowShopMenu)
        .Method("HideShopMenu", &ShopManagerNew::HideShopMenu)
        .Method("UpdateTutorialStateTo", &ShopManagerNew::UpdateTutorialStateTo)
        .Method("VanishConfirmPurchase", &ShopManagerNew::VanishConfirmPurchase)
        .Method("VanishConfirmUpgrade", &ShopManagerNew::VanishConfirmUpgrade);
}

void ShopManagerNew::ShowShopMenu() {
    if (shopPanelObj) shopPanelObj->SetActive(true);
}

void ShopManagerNew::HideShopMenu() {
    if (tutorialState == State::secondary_confirmed) UpdateTutorialStateTo(State::shop_closed);
    if (tutorialState == State::shop_closed && shopPanelObj) shopPanelObj->SetActive(false);
}

void ShopManagerNew::UpdateTutorialStateTo(TutorialState state) {
    tutorialState = state;
}

bool ShopManagerNew::PopupsMayClose() const {
    return tutorialState == State::primary_confirmed ||
           tutorialState == State::secondary_confirmed || tutorialState == State::shop_closed;
}

void ShopManagerNew::VanishConfirmPurchase() {
    if (!PopupsMayClose()) return;
    if (GUIManager::instance) GUIManager::instance->GunBuy();
    if (confirmPurchase) confirmPurchase->SetActive(false);
}

void ShopManagerNew::VanishConfirmUpgrade() {
    if (!PopupsMayClose()) return;
    if (GUIManager::instance) GUIManager::instance->GunUpgrade();
    if (confirmUpgrade) confirmUpgrade->SetActive(false);
}
