#pragma once
// The weapon shop of the shipped main menu: opened as a player opens it, with balances and shop
// keys set by the test, and driven through the scene's own buttons.

#include <string>

#include "core/WeaponProperties.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "menus/ShopManagerNew.h"
#include "tests/menus/MenuFixture.h"

class ShopTest : public MenuTest {
  protected:
    // A player past the first run (unless `firstRun`); preferences set before this are read.
    void OpenShop(bool firstRun = false) {
        PlayerPrefs::SetInt("firstTimeLanguage", 1);
        if (!firstRun) PlayerPrefs::SetInt("TutorialComplete", 1);
        OpenMenu();
        ASSERT_TRUE(shop->IsBuilt()) << "the shipped table builds the shop";
        gui->showWeapons();
        Engine::Step();
    }

    // Both balances, in the statistics manager and in the store.
    static void SetBalance(int cash, int medals) {
        PlayerPrefs::SetInt("StatstotalCash", cash);
        PlayerPrefs::SetInt("StatstotalMedals", medals);
        GameStatisticsManager::instance->totalCash   = cash;
        GameStatisticsManager::instance->totalMedals = medals;
    }
    static int Cash() { return GameStatisticsManager::instance->totalCash; }
    static int Medals() { return GameStatisticsManager::instance->totalMedals; }

    // A click on an object's button; false when it takes no input (hidden, for one).
    static bool Press(const Ref<GameObject>& obj) {
        Ref<Button> button = obj ? obj->GetComponent<Button>() : nullptr;
        return button && button->Press();
    }
    static bool Press(const Ref<Component>& c) { return c && Press(c->gameObject()); }

    // The child of that name, directly below.
    static Ref<GameObject> Child(const Ref<GameObject>& parent, const std::string& name) {
        for (int i = 0; parent && i < parent->transform()->childCount(); ++i) {
            Ref<GameObject> child = parent->transform()->GetChild(i)->gameObject();
            if (child->name == name) return child;
        }
        return nullptr;
    }
    static Ref<GameObject> ParentOf(const Ref<Component>& c) {
        return c->transform()->parent()->gameObject();
    }

    Ref<WeaponScrollItem> Cell(int i) const { return shop->scrollItems.at(static_cast<size_t>(i)); }
    bool                  TapCell(int i) const { return Press(Cell(i)); }
    bool                  TapGrenade() const { return Press(shop->selectedGrenadeItem); }
    bool                  TapArmor() const { return Press(shop->selectedArmorItem); }
    bool                  PressBuy() const { return Press(shop->buyButton); }
    bool                  PressItemUpgrade() const { return Press(shop->gAUpgradeButton); }
    bool                  PressPrimary() const { return Press(ParentOf(shop->primaryText)); }
    bool                  PressSecondary() const { return Press(ParentOf(shop->secondaryText)); }

    // Which popup shows: "buy", "upgrade", "short" or "" for none.
    std::string Popup() const {
        std::string s;
        if (Shown(shop->confirmPurchase)) s += "buy";
        if (Shown(shop->confirmUpgrade)) s += "upgrade";
        if (Shown(shop->notEnoughMedals)) s += "short";
        return s;
    }
};
