// GUIManager: switching between the main panel and the sub-screens, the dialogs and the sounds.

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/GUIManager.h"
#include "menus/LevelManager.h"
#include "menus/MenuWidgets.h"
#include "menus/ShopManagerNew.h"
#include "menus/Tutorial.h"
#include "services/AnalyticsManager.h"
#include "services/ServerManager.h"
#include "web/TournamentManager.h"

using menus::Show;
using menus::Shown;
using ShopState = ShopManagerNew::TutorialState;

// --- Menu switching

Routine GUIManager::ShowMenuButton(std::string name) {
    // The three flags are read before anything is hidden, so the choice below rests on what was
    // open at the call. The name is taken by value because the coroutine still needs it after the
    // wait, when a caller's temporary string would be gone.
    const bool map = Shown(mapGui), guns = Shown(gunpannelGui), settings = Shown(Settingobject);
    // With the map open, or with neither the weapon nor the settings panel open, the switch
    // happens at once; otherwise it comes one second later.
    if (map || (!guns && !settings)) {
        ShowMenu(name);
        co_return;
    }
    if (guns) HideMenuRevAnim("gun");
    if (settings) HideMenuRevAnim("setting");
    co_await WaitForSeconds{1};
    ShowMenu(name);
}

// Acts on "setting" alone; with "gun" the weapon panel stays as it is until ShowMenu runs after
// the wait.
void GUIManager::HideMenuRevAnim(const std::string& name) {
    if (name == "setting") HideSettings();
}

// Each known name turns on its own panel and hides the other three, so callers need not know which
// one was open.
void GUIManager::ShowMenu(const std::string& name) {
    if (name == "map") {
        Show(mapGui, true);
        Show(mapGuiWorld, true);
        hideWeapons();
        HideStatsGui();
        HideSettings();
    } else if (name == "gun") {
        // The shop object opens its own panel; without a shop the other panels are still hidden.
        if (Ref<ShopManagerNew> shop = Shop()) shop->ShowShopMenu();
        HideSettings();
        HideMapGui();
        HideStatsGui();
    } else if (name == "setting") {
        Show(Settingobject, true);
        HideMapGui();
        hideWeapons();
        HideStatsGui();
    } else if (name == "stats") {
        Show(statsGui, true);
        HideMapGui();
        hideWeapons();
        HideSettings();
    } else {
        // Leaving here keeps the main panel visible, so an unknown name does not end in an empty
        // screen.
        return;
    }
    Show(mainGui, false);
    // HideMapGui and HideSettings have just switched the banner off, so it has to be switched on
    // after them.
    if (name == "stats") ShowBanner(true);
}

void GUIManager::hideWeapons() {
    if (Ref<ShopManagerNew> shop = Shop()) shop->HideShopMenu();
}

void GUIManager::HideSettings() {
    ShowBanner(false);
    Show(Settingobject, false);
}

void GUIManager::HideStatsGui() {
    ShowBanner(false);
    Show(statsGui, false);
}

void GUIManager::HideMapGui() {
    ShowBanner(false);
    Show(mapGui, false);
    Show(mapGuiWorld, false);
    // The mission menu is reset whenever another panel replaces the map, not just on the way back.
    if (LevelManager::instance) LevelManager::instance->ResetMenu();
}

// --- Navigation

void GUIManager::ShowMainMenu() {
    Show(soldierImage, true);
    Show(mainGui, true);
    // The panels are switched off directly, without the Hide methods, so neither the banner nor
    // LevelManager::ResetMenu is touched.
    for (const auto& panel : {splash, mapGui, mapGuiWorld, Settingobject, gunpannelGui})
        Show(panel, false);
    if (TournamentManager::instance) TournamentManager::instance->CheckTournamentsAndShowButton();
}

void GUIManager::ShowMapGui() {
    // The star counts of both modes are refreshed before the switch, so the map opens with current
    // values.
    if (Ref<LevelManager> levels = LevelManager::instance) {
        levels->CalculateAndShowStars();
        levels->CalculateAndShowStarsLegendary();
    }
    StartCoroutine(ShowMenuButton("map"));
    // The first visit to the map ends the tutorial. Storing 1 keeps later visits from reporting
    // step 9 again.
    if (PlayerPrefs::GetInt("TutorialComplete", 0) != 1) {
        AnalyticsManager::GetInstance().FunnelTutorialWithStep(9, "select_missions");
        PlayerPrefs::SetInt("TutorialComplete", 1);
        if (Ref<Tutorial> tutorial = TutorialHere()) tutorial->isCompleteTutorialDone();
    }
}

void GUIManager::BackFromMapGui() {
    Ref<LevelManager> levels = LevelManager::instance;
    // Back goes up one level at a time: from a chapter's missions to the chapter list, which
    // clears chapterSelected, and on the next press to the main panel.
    if (levels && levels->chapterSelected) {
        levels->OpenChapterSelection();
        return;
    }
    Show(soldierImage, true);
    Show(mainGui, true);
    HideMapGui();
}

void GUIManager::ShowStatsGui() {
    StartCoroutine(ShowMenuButton("stats"));
}

void GUIManager::BackFromStatsGui() {
    Show(mainGui, true);
    HideStatsGui();
}

void GUIManager::ShowSetting() {
    ShowBanner(true);
    // The button is a toggle: the state read here is inverted for the settings and given unchanged
    // to the main panel, so one of the two is showing afterwards.
    const bool open = Shown(Settingobject);
    Show(Settingobject, !open);
    Show(mainGui, open);
}

void GUIManager::BackFromSettings() {
    if (Shown(LanguagesPanel)) {  // from the language list back to the settings list
        Show(LanguagesPanel, false);
        Show(Settingspanel, true);
        return;
    }
    Show(mainGui, true);
    HideSettings();
}

void GUIManager::showWeapons() {
    Ref<ShopManagerNew> shop = Shop();
    // A walk-through that has already moved on keeps its state when the shop is opened again.
    if (shop && shop->tutorialState == ShopState::not_started)
        shop->UpdateTutorialStateTo(ShopState::shop_opened);
    StartCoroutine(ShowMenuButton("gun"));
}

// The shop can be left only once its walk-through is over.
void GUIManager::BackFromWeapons() {
    Ref<ShopManagerNew> shop = Shop();
    // Without a shop object there is no walk-through to wait for, and the player can leave.
    if (shop && shop->tutorialState != ShopState::shop_closed) return;
    Show(mainGui, true);
    Show(weaponBuyPopup, false);
    Show(weaponUpgradePopup, false);
    if (shop) Show(shop->notEnoughMedals, false);
    hideWeapons();
}

void GUIManager::ShowAchievements() {
    Show(achievements, true);
    Show(mainGui, false);
}

// --- Dialogs

void GUIManager::ShowSocialDialogue() {
    Show(socialMenuObj, true);
}
void GUIManager::HideSocialDialogue() {
    Show(socialMenuObj, false);
}
void GUIManager::HideGPGSDialogue() {
    Show(GPGSMenuObj, false);
}
void GUIManager::ShowQuitDialogue() {
    Show(quitMenuObj, true);
}
void GUIManager::HideQuitDialogue() {
    Show(quitMenuObj, false);
}

// --- Sounds

void GUIManager::ButtonClick() {
    // Unless "soundfx" is stored as 1 the click ends here, before both the sound and the
    // interstitial call.
    if (PlayerPrefs::GetInt("soundfx", 0) != 1) return;
    PlayOnce(btnClick);
    if (ServerManager::instance) ServerManager::instance->ShowInterstitialNoRateMe(false);
}

void GUIManager::MissionSelect() {
    PlayOnce(msnSelect);
}
void GUIManager::GunBuy() {
    PlayOnce(buySound);
}
void GUIManager::GunUpgrade() {
    PlayOnce(upgradeSound);
}
