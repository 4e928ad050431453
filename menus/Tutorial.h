#pragma once
// The first-run highlight tutorial of the main menu, on the main-menu manager's object: it reads
// the first-run progress at the menu's first frame, sets the global tutorial flag, puts the shop
// walk-through into its starting state and highlights one menu item (dimming the others); the
// menu and the shop move it on. It also holds the highlight steps of the older shop's gun cells.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

class Tutorial : public Behaviour {
    COMPONENT(Tutorial, Behaviour)
  public:
    enum class TutorialState : std::int32_t {
        ShopTutorial     = 0,  // item 1
        ShopDone         = 1,  // item 4
        TrainingTutorial = 2,  // item 4
        TrainingDone     = 3,  // item 0
        AllDone          = 4,  // every item normal
    };
    enum class ShopTutorialState : std::int32_t {
        SelectWeapon1     = 0,  // cell 0
        PurchaseWeapon1   = 1,
        SelectAsPrimary   = 2,
        SelectWeapon2     = 3,  // cell 1
        PurchaseWeapon2   = 4,
        SelectAsSecondary = 5,
        Done              = 6,  // every cell dimmed
        Complete          = 7,  // every cell normal
    };

    std::vector<Ref<CanvasGroup>> MainMenuItems;  // items 0, 1 and 4 are addressed
    std::vector<Ref<CanvasGroup>> AllWeapons;     // gun cells 0 and 1 are addressed
    float                         fade = 0.3f;    // opacity of the dimmed items

    // The first-run preferences as read at the first frame.
    int ShopTutorialDone     = 0;  // "ShopTutorial"
    int TrainingTutorialDone = 0;  // "TrainingDone"
    int completeTutorialDone = 0;  // "TutorialComplete"

    void MenuTutorialProgress(TutorialState state);
    void ShopTutorialProgress(ShopTutorialState state);
    void isShopTutorialDone();
    void isCompleteTutorialDone();
    void isTrainingDone();
    void stateSecondary();
    void RunTutorial();  // the training entry
    void ClickedInShop(int index);
    void PopulateTutorial(int count);
    void WeaponPurchased(bool) {}

  protected:
    void Start() override;

  private:
    void HighlightItem(int k);
    void AllItemsNormal();
    void HighlightCell(int k);
    void AllCells(bool normal);
};
