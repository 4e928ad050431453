#pragma once
// The older slot shop of the main menu: thirteen fixed slots in a swipeable carousel (guns 0 to
// 10, the grenade 11, the armor upgrade 12) sold for medals, each gun equipped as primary or
// secondary by the equip mode. It keeps its state in preference keys shared with the medal card
// shop (ClickCheck) and the live shop, and the menu walk-through (MenuTutorialManager) on the
// same object drives it. Split over ShopManager.cpp (first frame, buying, equipping, badges) and
// ShopManager_Carousel.cpp (swipes, arrows and the scroll).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class ShopManager : public Behaviour {
    COMPONENT(ShopManager, Behaviour)
  public:
    static inline Ref<ShopManager> instance;  // set when it wakes
    static Ref<ShopManager>        Instance() { return instance; }

    static constexpr int kGunSlots    = 11;  // slots 0..10
    static constexpr int kGrenadeSlot = 11;
    static constexpr int kArmorSlot   = 12;

    // --- State
    int              gunIndex             = 1;  // carousel position, 1..slots - 2
    int              primaryWeaponindex   = 1;  // slots of the equipped guns
    int              secondaryWeaponindex = 0;
    bool             selectPrimary        = false;      // equip mode: primary, or secondary
    std::vector<int> gunLocked;                         // per slot: 1 = bought
    std::vector<int> weaponPrice;                       // medals per slot
    int              armor1Price = 0, armor2Price = 0;  // medals, armor steps 0 and 1
    int              tmpGunNum    = -1;                 // slot awaiting confirmation; -1 none
    int              shopTutorial = 0;                  // copy of "ShopTut"
    float            dist         = 0;                  // x from card 1 to card 0
    float            tmpSec       = 0.33f;              // s, scroll duration
    float            startSwipe = 0, endSwipe = 0;      // pointer x, pixels

    // --- Scene: cards (child 2 the picture; child 3 the badges: equipped, owned, price tag)
    std::vector<Ref<GameObject>> weaponsList;
    Ref<RectTransform>           contentWeapons;
    Ref<RectTransform>           scrollView;
    Ref<GameObject>              nextBtnGun, prevBtnGun;
    Ref<GameObject>              ConfirmPurchasePopup, notEnoughMedalsPopup;
    Ref<Text>                    purchaseText, toatlMedals, totalGrenades;
    Ref<GameObject>              armorUp1, armorUp2, armorUp3;  // armor steps 0, 1, 2
    Ref<GameObject>              selectPrimaryObj, selectSecObj;

    // --- Buying and equipping (ShopManager.cpp)
    void EquipGun(int num);
    void UnlockGun(int num);
    void ShowConfirmPurchasePopup(int num);
    void ConfirmPurchase();
    void CancelPurchasePopup();
    void SelectPrimary();
    void SelectSecondary();
    void SaveGuns();
    void CheckLockedEquippedEquip();
    void UpdateArmorStats();
    void UpdateGunStats();
    void primSecUp();

    // --- Carousel (ShopManager_Carousel.cpp)
    void    GunSetup(int num);
    Routine ScrollToNext(int num, float secs);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    // The first frame (ShopManager.cpp)
    void SeedFirstRun();
    void LoadEquippedGuns();
    void ShowMedals();
    // The frame (ShopManager_Carousel.cpp)
    void Swipe();

    int             Slots() const { return static_cast<int>(weaponsList.size()); }
    bool            IsSlot(int num, const char* what) const;
    int             Price(int num) const;  // 0, logged, outside weaponPrice
    Ref<GameObject> Badge(int card, int badge) const;
    void            ColourSelector(const Ref<GameObject>& selector, Color colour) const;
};
