#pragma once
// The older walk-through of the main menu and the slot shop: it highlights an item by moving it
// in its parent's drawing order (an item drawn after a fade overlay stands out), watches the
// shop's keys to advance through the shop steps, and starts the training mission. It works with
// the slot shop (ShopManager) on the same object.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

class ShopManager;

class MenuTutorialManager : public Behaviour {
    COMPONENT(MenuTutorialManager, Behaviour)
  public:
    // --- Progress
    int  eventNumber     = 1;
    int  shopEventNumber = 1;
    int  ShopTut = 0, trainTut = 0, compTut = 0;  // "ShopTut", "TrainingDone", "TutorialComplete"
    int  grenadesEquipped = 0;
    bool grenadesBought = true, pistolBought = true, riflebought = true;  // shop events still due
    bool shopDone = false;
    Ref<::ShopManager> ShopManager;  // the slot shop on the same object

    // --- Scene: items moved in their parent's drawing order
    Ref<Transform>  shop, tutorial, selectMap, fade;
    Ref<Transform>  grenade, pistol, mp5, fade1, fade2;
    Ref<Transform>  primaryTrans, secondaryTrans, nextTrans;
    Ref<Image>      primaryImage, secondaryImage;
    Ref<GameObject> backButton;  // its animator's "Animate" is set at the end of the shop steps

    void ShopTutorialDone();
    void TutorialCompleted();
    void RunTutorial();
    void UpdateEventNumber(int eventBehave);
    void UpdateShopEvent(int eventBehave);
    void SwapPrimSec(int what);

  protected:
    void Start() override;
    void Update() override;

  private:
    void WatchShopKeys();
    void DeveloperKey();
};
