/*
 * Guides a new player through the menu, using progress flags kept in PlayerPrefs. Start reads the
 * flags, takes the first matching case and passes its steps to MenuTutorialProgress and
 * ShopTutorialProgress, which light one item or cell and dim the others. Every step repaints its
 * whole row, so the last call decides what is seen. The shop's own walk-through runs beside this
 * in ShopManagerNew, which calls isShopTutorialDone when it reaches shop_closed.
 */
#include "menus/Tutorial.h"

#include "core/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/ClickCheck.h"
#include "menus/GUIManager.h"
#include "menus/ShopManagerNew.h"

using ShopState = ShopManagerNew::TutorialState;
using Gun       = GameState::AllGuns;

REGISTER_COMPONENT(Tutorial) {
    type.Field("MainMenuItems", &Tutorial::MainMenuItems)
        .Field("AllWeapons", &Tutorial::AllWeapons)
        .Field("fade", &Tutorial::fade)
        .Field("ShopTutorialDone", &Tutorial::ShopTutorialDone)
        .Field("TrainingTutorialDone", &Tutorial::TrainingTutorialDone)
        .Field("completeTutorialDone", &Tutorial::completeTutorialDone)
        .Method("MenuTutorialProgress", &Tutorial::MenuTutorialProgress)
        .Method("ShopTutorialProgress", &Tutorial::ShopTutorialProgress)
        .Method("isShopTutorialDone", &Tutorial::isShopTutorialDone)
        .Method("isCompleteTutorialDone", &Tutorial::isCompleteTutorialDone)
        .Method("isTrainingDone", &Tutorial::isTrainingDone)
        .Method("stateSecondary", &Tutorial::stateSecondary)
        .Method("RunTutorial", &Tutorial::RunTutorial)
        .Method("ClickedInShop", &Tutorial::ClickedInShop)
        .Method("PopulateTutorial", &Tutorial::PopulateTutorial)
        .Method("WeaponPurchased", &Tutorial::WeaponPurchased);
}

namespace {

// Lit means opaque and clickable; otherwise the item takes the fade alpha and ignores input. Empty
// entries are skipped. Gun cells pass animate as false, which leaves their animators alone.
void Look(const Ref<CanvasGroup>& item, bool lit, float fade, bool animate) {
    if (!item) return;
    if (animate)
        if (Ref<Animator> a = item->GetComponent<Animator>()) a->SetBool("Animate", lit);
    item->interactable = lit;
    item->SetAlpha(lit ? 1 : fade);
}

}  // namespace

// --- The first frame: the first matching case of the stored progress

void Tutorial::Start() {
    ShopTutorialDone         = PlayerPrefs::GetInt("ShopTutorial", 0);
    TrainingTutorialDone     = PlayerPrefs::GetInt("TrainingDone", 0);
    completeTutorialDone     = PlayerPrefs::GetInt("TutorialComplete", 0);
    auto&               game = GameState::GetInstance();
    Ref<ShopManagerNew> shop = GetComponent<ShopManagerNew>();

    // Tested from the most advanced flag down, because a finished player has the earlier flags set
    // as well.
    if (completeTutorialDone == 1) {
        ShopTutorialProgress(ShopTutorialState::Complete);
        // AllDone must come last: the steps before it leave a single item lit, and it makes them
        // all usable again.
        for (TutorialState s : {TutorialState::ShopDone, TutorialState::ShopDone,
                                TutorialState::TrainingDone, TutorialState::AllDone})
            MenuTutorialProgress(s);
        game.isInTutorial = false;
        return;
    }
    game.isInTutorial = true;
    if (TrainingTutorialDone == 1) {
        if (shop) shop->UpdateTutorialStateTo(ShopState::shop_closed);
        Log::Info("This");
        ShopTutorialProgress(ShopTutorialState::Complete);
        MenuTutorialProgress(TutorialState::ShopDone);
        // Repaints the row after ShopDone, so item 0 ends up as the one lit.
        MenuTutorialProgress(TutorialState::TrainingDone);
    } else if (ShopTutorialDone == 1) {
        // The shop part is done but the training was interrupted: it runs now.
        if (shop) shop->UpdateTutorialStateTo(ShopState::shop_closed);
        ShopTutorialProgress(ShopTutorialState::Complete);
        MenuTutorialProgress(TutorialState::ShopDone);
        // This loads the mission's intro scene straight from Start, so the menu is left at once.
        RunTutorial();
    } else {  // a fresh run: no gun is owned, the walk-through waits for the shop
        // Covers the enum values from Unarmed to Sniper_2 inclusive, so it depends on their order;
        // a gun placed after Sniper_2 would keep its flag. ShopManagerNew::IsOwned reads the same
        // key prefix.
        for (int g = static_cast<int>(Gun::Unarmed); g <= static_cast<int>(Gun::Sniper_2); ++g)
            PlayerPrefs::SetInt("WeaponPurchased" + GameState::NameOf(static_cast<Gun>(g)), 0);
        if (shop) shop->UpdateTutorialStateTo(ShopState::not_started);
        for (const char* key : {"weapon0", "weapon1", "primaryWeaponGun", "secWeaponGun"})
            PlayerPrefs::SetInt(key, 0);
        MenuTutorialProgress(TutorialState::ShopTutorial);
    }
}

// --- Steps

void Tutorial::MenuTutorialProgress(TutorialState state) {
    switch (state) {
        case TutorialState::ShopTutorial:
            // The numbers are positions in MainMenuItems: 1 during the shop part, 4 for the
            // training and 0 once that is done. Reordering the list moves the highlights.
            HighlightItem(1);
            break;
        case TutorialState::ShopDone:
        case TutorialState::TrainingTutorial:
            HighlightItem(4);
            break;
        case TutorialState::TrainingDone:
            HighlightItem(0);
            break;
        case TutorialState::AllDone:
            AllItemsNormal();
            GameState::GetInstance().isInTutorial = false;
            break;
    }
}

void Tutorial::ShopTutorialProgress(ShopTutorialState state) {
    switch (state) {
        case ShopTutorialState::SelectWeapon1:
            HighlightCell(0);
            break;
        case ShopTutorialState::SelectWeapon2:
            HighlightCell(1);
            break;
        case ShopTutorialState::Done:
            // Done dims every cell, whereas Complete below makes them all usable.
            AllCells(false);
            break;
        case ShopTutorialState::Complete:
            AllCells(true);
            break;
        default:
            break;
    }
}

void Tutorial::HighlightItem(int k) {
    // Item 4 is the highest one asked for, so the list needs at least five entries.
    if (k >= static_cast<int>(MainMenuItems.size()))
        Log::Warning("Tutorial on '{}': no main-menu item {} ({} set); every item is dimmed",
                     name(), k, MainMenuItems.size());
    for (size_t i = 0; i < MainMenuItems.size(); ++i)
        Look(MainMenuItems[i], static_cast<int>(i) == k, fade, true);
}

void Tutorial::AllItemsNormal() {
    for (const auto& item : MainMenuItems) {
        if (!item) continue;
        // Look with lit set would start the animation; here items become usable with it switched
        // off, which is why Look is not used.
        if (Ref<Animator> a = item->GetComponent<Animator>()) a->SetBool("Animate", false);
        item->interactable = true;
        item->SetAlpha(1);
    }
}

void Tutorial::HighlightCell(int k) {
    for (size_t i = 0; i < AllWeapons.size(); ++i)
        Look(AllWeapons[i], static_cast<int>(i) == k, fade, false);
}

void Tutorial::AllCells(bool normal) {
    for (const auto& cell : AllWeapons) Look(cell, normal, fade, false);
}

void Tutorial::isShopTutorialDone() {
    // Changes the display alone; UpdateTutorialStateTo stores the "ShopTutorial" flag before
    // calling this.
    ShopTutorialProgress(ShopTutorialState::Complete);
    MenuTutorialProgress(TutorialState::ShopDone);
}

void Tutorial::isCompleteTutorialDone() {
    MenuTutorialProgress(TutorialState::AllDone);
}

void Tutorial::isTrainingDone() {
    MenuTutorialProgress(TutorialState::TrainingDone);
}

void Tutorial::stateSecondary() {
    ShopTutorialProgress(ShopTutorialState::Done);
}

// The training mission: its intro scene sends it on and back to the menu with "TrainingDone".
void Tutorial::RunTutorial() {
    if (GUIManager::instance) GUIManager::instance->ButtonClick();
    auto& game          = GameState::GetInstance();
    // Mission and flag are set before the load, so they are in place when the new scene starts.
    game.currentMission = GameState::AllMissions::k_Tutorial;
    game.isInTutorial   = true;
    SceneManager::LoadScene("MissionIntro");
}

void Tutorial::ClickedInShop(int index) {
    // The index is the number of a ShopTutorialState; values without a case of their own change
    // nothing.
    ShopTutorialProgress(static_cast<ShopTutorialState>(index));
}

void Tutorial::PopulateTutorial(int count) {
    Log::Info("populate");
    Ref<ClickCheck> shop  = GetComponent<ClickCheck>();
    Ref<GameObject> cards = shop ? shop->ScrollContent : nullptr;
    const int       have  = cards ? cards->transform()->childCount() : 0;
    if (count > have)
        Log::Warning("Tutorial on '{}': {} gun cells asked for, the older shop has {}", name(),
                     count, have);
    // The list grows but does not shrink. Asked for 6 cells with 4 cards present, it has at least
    // 6 entries and fills 0 to 3; newly added entries stay empty, and Look skips them.
    if (static_cast<int>(AllWeapons.size()) < count) AllWeapons.resize(static_cast<size_t>(count));
    for (int i = 0; i < count && i < have; ++i) {
        Log::Info("populatejere");
        AllWeapons[static_cast<size_t>(i)] =
            cards->transform()->GetChild(i)->gameObject()->GetComponent<CanvasGroup>();
    }
    // Tests the value read in Start, so a shop part finished since then does not count here.
    if (ShopTutorialDone != 1) ShopTutorialProgress(ShopTutorialState::SelectWeapon1);
}
