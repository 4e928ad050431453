#pragma once
// The weapon shop of the main menu, a component on the main-menu manager's object: twelve guns of
// the weapon table in their shop order, then a grenade cell and an armor cell. The player
// previews an item, buys or upgrades it for cash ("soft") or medals and equips an owned gun as
// primary or secondary; a short balance offers a rewarded ad. On a first run the shop is locked
// into a walk-through (buy the first two guns) that ends by reloading the menu. Split over
// ShopManagerNew.cpp (building, opening, refreshing, the frame), ShopManagerNew_Preview.cpp
// (previews and browsing), ShopManagerNew_Purchase.cpp (price checks, payment, equipping, the ad
// offer) and ShopManagerNew_Tutorial.cpp (the walk-through).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/WeaponProperties.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "menus/GrenadeScrollItem.h"
#include "menus/WeaponScrollItem.h"

class ShopManagerNew : public Behaviour {
    COMPONENT(ShopManagerNew, Behaviour)
  public:
    enum class PreviewType : std::int32_t { weapon = 0, grenade = 1, armor = 2, none = 3 };
    enum class TutorialState : std::int32_t {
        shop_opened         = 0,
        primary_selected    = 1,
        primary_confirmed   = 2,
        secondary_selected  = 3,
        secondary_confirmed = 4,
        shop_closed         = 5,  // the walk-through is over; the shop is unrestricted
        not_started         = 6,
    };

    static constexpr int kGunCells    = 12;
    static constexpr int kGrenadeCell = kGunCells;      // selectedWeaponIndex of the grenade
    static constexpr int kArmorCell   = kGunCells + 1;  // and of the armor

    // --- Catalogue (built on the first frame)
    std::vector<WeaponProperties::Weapons> weapons;      // the twelve guns, by `order`
    std::vector<Ref<WeaponScrollItem>>     scrollItems;  // their cells, in the same order
    Ref<GrenadeScrollItem>                 selectedGrenadeItem, selectedArmorItem;

    // --- Selection
    WeaponProperties::Weapons selectedWeapon;
    Ref<WeaponScrollItem>     selectedWeaponItem;
    int                       selectedWeaponIndex = -1;  // 0..11 guns, 12 grenade, 13 armor
    WeaponProperties::Grenade selectedGrenade;           // record of "GrenadeLevel"
    WeaponProperties::Armor   selectedArmor;             // record of "ArmorLevel"
    PreviewType               previewType   = PreviewType::weapon;
    TutorialState             tutorialState = TutorialState::shop_closed;

    // --- The last price check, which the payment uses
    int         currencyRequired  = 0;
    int         currencyAvailable = 0;
    std::string currencyType      = "soft";
    bool        upgradingGrenade  = false;  // the next confirmation upgrades grenade or armor

    // --- Stat bar scales
    static inline float maxDamageBase = 100;
    static inline float maxRangeBase  = 50;  // m
    float               maxDamage     = maxDamageBase + 20;
    float               maxRange      = maxRangeBase + 15;

    // --- Row layout
    float   itemWidth = 0.1f;  // anchor width added to the content per cell
    Vector2 initialAnchorsMin{0, 0}, initialAnchorsMax{0, 0};
    Color   unselectedColor{0.5f, 0.5f, 0.5f, 1};

    // --- Scene: panel, cell templates and the row
    Ref<GameObject>    shopPanelObj;
    Ref<GameObject>    ScrollItem;   // gun cell template
    Ref<GameObject>    GScrollItem;  // grenade and armor cell template
    Ref<GameObject>    ScrollContent;
    Ref<RectTransform> contentRect;  // carries a horizontal layout group
    Sprite             grenadeImage, armorImage, grenadeGlow, armorGlow;

    // --- Scene: preview
    Ref<Image>                   gunImage;
    Ref<Image>                   gunGlow;  // also the upgrade glow
    Ref<Text>                    gunName, gunPrice;
    Ref<GameObject>              medalImage, cashImage;
    Ref<GameObject>              buyButton, buyText, upgradeText;
    Ref<GameObject>              gAUpgradeButton;  // grenade and armor upgrade
    Ref<Text>                    gAPrice;
    Ref<GameObject>              gAmedalImage, gAcashImage;
    std::vector<Ref<GameObject>> weaponLevelImages;                          // level pips
    Ref<Image>                   damageSlider, rangeSlider, accuracySlider;  // filled images
    Ref<GameObject>              statsPanel, upgradeParticles;
    Ref<Text>                    primaryText, secondaryText;  // equip buttons: image = parent
    Sprite                       selectedImage, unselectedImage;

    // --- Scene: popups
    Ref<GameObject> confirmPurchase;  // purchase popup
    Ref<GameObject> confirmUpgrade;   // upgrade popup
    Ref<Image>      damageSliderPop, rangeSliderPop, accuracySliderPop;
    Ref<Image>      damageSliderPopUpgrade, rangeSliderPopUpgrade, accuracySliderPopUpgrade;
    Ref<Text>       damageNumUpgrade, rangeNumUpgrade, accuracyNumUpgrade;
    Ref<GameObject> notEnoughMedals;  // shortage popup, for both currencies

    // --- Scene: ad offer and balances
    std::vector<Ref<Image>>      adButtonImages;
    std::vector<Ref<GameObject>> cashButtonsInPopup, medalButtonsInPopup;
    Ref<Text>                    medalLabel, cashLabel, grenadeLabel, armorLabel;

    // --- Scene: walk-through, seven entries indexed by the state (any may be empty)
    std::vector<Ref<Animator>>   tutorialStateAnimators;  // 0 and 2 become gun cells 0 and 1
    std::vector<Ref<GameObject>> tutorialStateArrows;
    std::vector<Ref<GameObject>> firstPreviewObjects, firstPreviewObjectsToShow;

    // --- Building, opening and refreshing (ShopManagerNew.cpp)
    // The first frame's build: catalogue, cells and the first preview. A table without twelve
    // readable guns or without grenade and armor levels 1 to 4 leaves the shop unbuilt.
    void BuildCatalogue();
    bool IsBuilt() const { return built_; }
    void ShowShopMenu();
    // Closes the panel only once the walk-through is over.
    void HideShopMenu();
    void RefreshScroller();
    void StartUpgradeAnimation();
    void StopUpgradeAnimation();
    void UpdateGUI() {}

    // --- Previews and browsing (ShopManagerNew_Preview.cpp)
    void         PreviewSelected(int index);  // a gun cell's tap
    void         PreviewSelectedGrenade();
    void         PreviewSelectedArmor();
    void         PreviewUpdated();
    void         PreviewScrollItem(const Ref<WeaponScrollItem>& item);
    void         NextWeapon();
    void         PreviousWeapon();
    static float GetAdjustedDamage(float damage);
    static float GetAdjustedRange(float range);

    // --- Price checks, payment, equipping and the ad offer (ShopManagerNew_Purchase.cpp)
    bool PurchasingWeapon();
    bool PurchasingGrenade();
    bool PurchasingArmor();
    bool UpgradingGrenade();
    bool UpgradingArmor();
    void ConfirmPurchasePopup();
    void ConfirmGrenadeUpgrade();
    void Purchase();
    // Close the popups; during the walk-through only once a purchase is confirmed.
    void VanishConfirmPurchase();
    void VanishConfirmUpgrade();
    void vanishNotEnough();
    void SelectPrimary();
    void SelectSecondary();
    void SelectPrimaryNew();
    void SelectSecondaryNew();
    void EquipPrimarySecondary();
    void ShowRewardedAdIfAvailable();

    // --- Walk-through (ShopManagerNew_Tutorial.cpp)
    void UpdateTutorialStateTo(TutorialState state);

  protected:
    void Start() override;
    void Update() override;

  private:
    // Building (ShopManagerNew.cpp)
    bool CatalogueIsUsable() const;
    void LoadWeapons();
    void BuildCells();
    void SetCellSpacing();
    void ShowFirstPreviewObjects(bool show);
    void SelectFirstCell();
    void RunDefaultWeapons();
    void SetBadge(WeaponScrollItem& cell) const;
    void ReadGrenadeAndArmor();
    int  ItemLevel(const char* key) const;  // "GrenadeLevel" or "ArmorLevel", 1..4
    void UpdateLabels();

    // Preview (ShopManagerNew_Preview.cpp)
    void SetStatBars(const WeaponScrollItem& cell);
    void SetEquipButtons(GameState::AllGuns gun);
    void ShowLevelPips(int shown);
    void PreviewItemButtons(int level, int top, const std::optional<std::string>& currency,
                            const std::optional<std::string>& upgradeCurrency);
    void PreviewIndex(int s);
    void ScrollToIndex(int s);
    void SetUpgradeSliderValues();

    // Payment (ShopManagerNew_Purchase.cpp)
    bool Capture(int price, const std::optional<std::string>& currency);
    bool HasSomethingToGrant() const;
    void Grant();
    void SetUpAdOffer();
    bool IsOwned(const WeaponScrollItem& cell) const;
    bool EquipAllowed(TutorialState a, TutorialState b) const;
    void Equip(bool primary, TutorialState allowedA, TutorialState allowedB);
    bool PopupsMayClose() const;

    bool built_ = false;
};
