#pragma once
// The older medal shop of the main menu: a fixed row of thirteen cards (eleven guns, the grenade
// and the armor) sold for medals, with a preview, an armor upgrade in two steps and the choice of
// primary and secondary gun. It keeps its own ownership keys "weapon"+card, feeds the first-run
// highlight tutorial (Tutorial, on the same object) with its cards and taps, and works on its own
// panel; GUIManager only keeps a handle to it. Split over ClickCheck.cpp (building, preview, the
// frame) and ClickCheck_Purchase.cpp (buying, the armor upgrade, equipping).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "menus/GunInterface.h"

template <class R>
class RecordBuilder;

class ClickCheck : public Behaviour {
    COMPONENT(ClickCheck, Behaviour)
  public:
    struct WeaponStats {
        float       accuracy = 0, damage = 0, range = 0;  // bar fills, 0..1
        static void DescribeFields(RecordBuilder<WeaponStats>& r);
    };
    struct WeaponStructure {
        std::string name;
        Sprite      WeaponImage;
        int         price = 0;  // medals
        WeaponStats stats;
        static void DescribeFields(RecordBuilder<WeaponStructure>& r);
    };
    enum class clickState : std::int32_t { none = 0, casePrimary = 1, caseSecondary = 2 };
    using GunType = GunInterface::GunType;

    // --- Catalogue and row
    std::vector<WeaponStructure> WeaponList;     // one per card, by card value
    std::vector<Ref<GameObject>> ScrollItem;     // one card template per card
    Ref<GameObject>              ScrollContent;  // parent of the gun cards
    Ref<RectTransform>           contentRect;
    float                        itemWidth = 0.1f;  // anchor width added to the row per card

    // --- Preview
    Ref<Text>  previewText;
    Ref<Image> previewImage;
    Ref<Image> accuracy, damage, range;  // filled bars
    Ref<Image> previewPurchase;          // the buy button

    // --- Armor upgrade
    Ref<GameObject>  StatsArmor;
    Ref<Button>      armorUpgradeButton;
    Ref<Text>        armorUpgradePrice;
    Ref<GameObject>  armorMedalIcon;
    Ref<Image>       upgrade;  // filled bar of the step
    Sprite           greenSprite;
    std::vector<int> ArmorUpgradePrices;  // medals, steps 0 and 1

    // --- Panels, popups, equip images and labels
    Ref<GameObject>   StatsPanel;
    Ref<GameObject>   confirmPurchase, notEnoughMedals;
    Ref<Image>        primaryImage, secondaryImage;
    Ref<GameObject>   primarySelect, secondarySelect, legendaryLock;
    Ref<Text>         medalLabel, grenadeLabel, armorLabel;
    Ref<GunInterface> selectedWeapon;  // the card in the preview
    clickState        state = clickState::none;

    // --- Building and preview (ClickCheck.cpp)
    void populateScrollView(int count);
    void ResetMenu();
    void UpdatePrimSecGUI();
    void GunPreview(const GunDescription& desc);
    void UpdateGUI();
    void Click();                               // the card the event system has selected
    void Click(const Ref<GunInterface>& card);  // a card's tap
    void ConfirmPurchasePopup(bool activate);
    void VanishConfirmPurchase();
    void vanishNotEnough();
    // The card built at that place in the row; none outside it or where a card was skipped.
    Ref<GunInterface> Card(int n) const;

    // --- Buying, the armor upgrade and equipping (ClickCheck_Purchase.cpp)
    void Purchase();
    void ForceBuySelectedWeapon();
    void UpgradeArmor();
    void UpdateArmorUpgradeGUI();
    void SelectPrimary();
    void SelectSecondary();
    void JHOOT();
    void EquipPrimarySecondary();

  protected:
    void Start() override;
    void Update() override;

  private:
    void   UpdateLabels();
    void   ShowPanels(bool stats);  // StatsPanel, or StatsArmor
    bool   PayMedals(int price);    // false, with nothing taken, when the balance is short
    void   GrantGun(GunInterface& card);
    void   SendTutorialStep(int step, bool always = false);
    Sprite CardPicture(int card) const;

    std::vector<Ref<GunInterface>> cards_;  // by card value; empty where a card was skipped
};
