// GUIManager: registration, creation, the first frame, the per-frame labels and the back key.

#include "menus/GUIManager.h"

#include "core/GameState.h"
#include "core/GameStatisticsManager.h"
#include "core/MissionDetails.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "menus/AchievementsUI.h"
#include "menus/ClickCheck.h"
#include "menus/LevelManager.h"
#include "menus/MenuWidgets.h"
#include "menus/ShopManagerNew.h"
#include "menus/Tutorial.h"
#include "services/AdRewardPopup.h"
#include "services/AdsManagerWG.h"
#include "services/RateScript.h"
#include "services/ServerManager.h"
#include "web/TicketsManager.h"
#include "web/TournamentManager.h"

using menus::Show;
using menus::Shown;

namespace {
// The constant exists only so that its initializer registers the callback when the program loads.
// An engine reset then clears the static reference, which would otherwise still name an object
// from before the reset.
const int resetHook = EngineHooks::reset().Add([] { GUIManager::instance = nullptr; });
}  // namespace

// Binds string names to members. The member pointers are checked by the compiler but the strings
// are not, so a renamed member needs its string kept or changed along with its users: Start, for
// one, passes "ShowMapGui" to Invoke as text. clickCheck is left out because Start looks it up
// itself.
REGISTER_COMPONENT(GUIManager) {
    using G = GUIManager;
    type.Field("btnClick", &G::btnClick)
        .Field("msnSelect", &G::msnSelect)
        .Field("buySound", &G::buySound)
        .Field("upgradeSound", &G::upgradeSound)
        .Field("mainGui", &G::mainGui)
        .Field("mapGui", &G::mapGui)
        .Field("mapGuiWorld", &G::mapGuiWorld)
        .Field("gunpannelGui", &G::gunpannelGui)
        .Field("shopGui", &G::shopGui)
        .Field("Settingobject", &G::Settingobject)
        .Field("Settingspanel", &G::Settingspanel)
        .Field("LanguagesPanel", &G::LanguagesPanel)
        .Field("statsGui", &G::statsGui)
        .Field("achievements", &G::achievements)
        .Field("achievementsObj", &G::achievementsObj)
        .Field("leaderBoardMenu", &G::leaderBoardMenu)
        .Field("leaderBoardLOGINPANEL", &G::leaderBoardLOGINPANEL)
        .Field("quitMenuObj", &G::quitMenuObj)
        .Field("socialMenuObj", &G::socialMenuObj)
        .Field("GPGSMenuObj", &G::GPGSMenuObj)
        .Field("adRewardPopup", &G::adRewardPopup)
        .Field("weaponBuyPopup", &G::weaponBuyPopup)
        .Field("weaponUpgradePopup", &G::weaponUpgradePopup)
        .Field("ratePopup", &G::ratePopup)
        .Field("splash", &G::splash)
        .Field("soldierImage", &G::soldierImage)
        .Field("flames", &G::flames)
        .Field("watchVideoMission", &G::watchVideoMission)
        .Field("ModeErrorNotificationObject", &G::ModeErrorNotificationObject)
        .Field("languageSelectionParent", &G::languageSelectionParent)
        .Field("languageSelectionBlocker", &G::languageSelectionBlocker)
        .Field("cRButton", &G::cRButton)
        .Field("showCR", &G::showCR)
        .Field("MainMenuMedals", &G::MainMenuMedals)
        .Field("totalMedalsStats", &G::totalMedalsStats)
        .Field("starsText", &G::starsText)
        .Field("starsTextReal", &G::starsTextReal)
        .Field("gameModeText", &G::gameModeText)
        .Field("questsText", &G::questsText)
        .Field("totalKillStats", &G::totalKillStats)
        .Field("totalHeadShotKillStats", &G::totalHeadShotKillStats)
        .Field("overallAccuracyStats", &G::overallAccuracyStats)
        .Field("longestShotStats", &G::longestShotStats)
        .Field("totalTimeStats", &G::totalTimeStats)
        .Field("gameModeImage", &G::gameModeImage)
        .Field("heroicSprite", &G::heroicSprite)
        .Field("legendarySprite", &G::legendarySprite)
        .Field("HeroicSelected", &G::HeroicSelected)
        .Field("Heroic", &G::Heroic)
        .Field("LegendarySelected", &G::LegendarySelected)
        .Field("Legendary", &G::Legendary)
        .Field("HeroicSelectedSettings", &G::HeroicSelectedSettings)
        .Field("HeroicSettings", &G::HeroicSettings)
        .Field("LegendarySelectedSettings", &G::LegendarySelectedSettings)
        .Field("LegendarySettings", &G::LegendarySettings)
        .Field("userName", &G::userName)
        .Field("userNameLeaderboard", &G::userNameLeaderboard)
        .Field("allMapsSprite", &G::allMapsSprite)
        .Field("debugMode", &G::debugMode)
        .Field("debugPanels", &G::debugPanels)
        .Field("playerDamageOn", &G::playerDamageOn)
        .Field("playerDamageOff", &G::playerDamageOff)
        .Field("additionalStars", &G::additionalStars)
        .Method("ShowMainMenu", &G::ShowMainMenu)
        .Method("ShowMapGui", &G::ShowMapGui)
        .Method("BackFromMapGui", &G::BackFromMapGui)
        .Method("ShowStatsGui", &G::ShowStatsGui)
        .Method("BackFromStatsGui", &G::BackFromStatsGui)
        .Method("ShowSetting", &G::ShowSetting)
        .Method("BackFromSettings", &G::BackFromSettings)
        .Method("showWeapons", &G::showWeapons)
        .Method("BackFromWeapons", &G::BackFromWeapons)
        .Method("hideWeapons", &G::hideWeapons)
        .Method("HideStatsGui", &G::HideStatsGui)
        .Method("HideMapGui", &G::HideMapGui)
        .Method("HideSettings", &G::HideSettings)
        .Method("HideMenuRevAnim", &G::HideMenuRevAnim)
        .Method("ShowMenu", &G::ShowMenu)
        .Method("ShowMenuButton", &G::ShowMenuButton)
        .Method("ShowAchievements", &G::ShowAchievements)
        .Method("ShowSocialDialogue", &G::ShowSocialDialogue)
        .Method("HideSocialDialogue", &G::HideSocialDialogue)
        .Method("HideGPGSDialogue", &G::HideGPGSDialogue)
        .Method("ShowQuitDialogue", &G::ShowQuitDialogue)
        .Method("HideQuitDialogue", &G::HideQuitDialogue)
        .Method("ButtonClick", &G::ButtonClick)
        .Method("MissionSelect", &G::MissionSelect)
        .Method("GunBuy", &G::GunBuy)
        .Method("GunUpgrade", &G::GunUpgrade)
        .Method("HeroicClicked", &G::HeroicClicked)
        .Method("LegendaryClicked", &G::LegendaryClicked)
        .Method("HeroicModeSelected", &G::HeroicModeSelected)
        .Method("LegendaryModeSelected", &G::LegendaryModeSelected)
        .Method("UpdateStatsFunc", &G::UpdateStatsFunc)
        .Method("UpdateQuestsCount", &G::UpdateQuestsCount)
        .Method("WatchVideoForMission", &G::WatchVideoForMission)
        .Method("ForceUnlockNextMission", &G::ForceUnlockNextMission)
        .Method("LeaderBoardButton", &G::LeaderBoardButton)
        .Method("LeaderBoardFB", &G::LeaderBoardFB)
        .Method("LeaderBoardBack", &G::LeaderBoardBack)
        .Method("HideLeaderboardLoginPanel", &G::HideLeaderboardLoginPanel)
        .Method("LoginLeaderboard", &G::LoginLeaderboard)
        .Method("LoginTournamentLeaderboard", &G::LoginTournamentLeaderboard)
        .Method("GPGSLogin", &G::GPGSLogin)
        .Method("GPGSShowLeaderboard", &G::GPGSShowLeaderboard)
        .Method("GPGSShowAchievements", &G::GPGSShowAchievements)
        .Method("Rate", &G::Rate)
        .Method("EnableCR", &G::EnableCR)
        .Method("DebugInit", &G::DebugInit)
        .Method("TogglePlayerDamage", &G::TogglePlayerDamage)
        .Method("ForceUnlockAllMission", &G::ForceUnlockAllMission)
        .Method("ForceLockAllMission", &G::ForceLockAllMission)
        .Method("ResetProgress", &G::ResetProgress)
        .Method("FreeMedals", &G::FreeMedals)
        .Method("FreeCash", &G::FreeCash)
        .Method("TestShowInterstial", &G::TestShowInterstial)
        .Method("TestShowBanner", &G::TestShowBanner)
        .Method("QuitApplication", &G::QuitApplication)
        .Method("EmailClicked", &G::EmailClicked)
        .Method("ShowMediation", &G::ShowMediation)
        .Method("FacebookButton", &G::FacebookButton)
        .Method("FacebookButtonClose", &G::FacebookButtonClose)
        .Method("NMA", &G::NMA)
        .Method("TGR", &G::TGR)
        .Method("SocialFacebookClick", &G::SocialFacebookClick)
        .Method("SocialGoogleClick", &G::SocialGoogleClick)
        .Method("SocialTwitterClick", &G::SocialTwitterClick)
        .Method("WatchVideoForWeapon", &G::WatchVideoForWeapon)
        .Method("DisableCR", &G::DisableCR)
        .Method("ActivateAnimator", &G::ActivateAnimator)
        .Method("DisableAnimator", &G::DisableAnimator);
}

// --- Creation and the first frame

void GUIManager::Awake() {
    // Memory that nothing refers to any more is given back first, before the menu goes on to build
    // its screens.
    Resources::UnloadUnusedAssets();
    Memory::Collect();
    // Published here rather than in Start, so the reference is already set when the first frame
    // begins. There is no test for an earlier instance; the one created last is the one that
    // counts.
    instance = this;
}

void GUIManager::Start() {
    // A missing key reads as 0, so the chooser and its blocker appear on a first run. This method
    // only reads the key; until something else stores a nonzero value, the chooser returns with
    // each menu start.
    const bool chooseLanguage = PlayerPrefs::GetInt("firstTimeLanguage", 0) == 0;
    Show(languageSelectionParent, chooseLanguage);
    Show(languageSelectionBlocker, chooseLanguage);

    // The banner starts hidden. DebugInit does more than set up its panel: with debugMode off it
    // also writes "playerDamage" back to 1, so a switch made in an earlier debug session does not
    // carry over.
    ShowBanner(false);
    DebugInit();
    UpdateQuestsCount();
    clickCheck = GetComponent<ClickCheck>();

    auto& game = GameState::GetInstance();
    // The flag lives in the GameState singleton and therefore outlasts the scene change. It is
    // cleared before anything else, so that the next menu start without a new request opens the
    // main panel.
    if (game.openMissionScreen) {  // back from a mission: straight to the mission canvas
        game.openMissionScreen = false;
        Log::Info("turning off OPenMission:{}", game.openMissionScreen);
        Show(mapGui, true);
        Show(mapGuiWorld, true);
        // The panels are switched by hand here because ShowMapGui runs only a second later.
        // Without this the main panel would stay visible behind the map during that second.
        for (const auto& panel : {soldierImage, splash, mainGui, Settingobject, gunpannelGui})
            Show(panel, false);
        if (LevelManager::instance) LevelManager::instance->OpenMissionSelection();
        Invoke("ShowMapGui", 1);
        if (TournamentManager::instance)
            TournamentManager::instance->CheckTournamentsAndShowButton();
    } else {
        ShowMainMenu();
    }

    // The time scale is global to the engine, so a pause or slow motion left over from an earlier
    // scene would otherwise carry into the menu.
    Time::SetTimeScale(1);
    // Must come before the mode calls below, since they copy the totals of the statistics object
    // into the labels.
    if (GameStatisticsManager::instance) GameStatisticsManager::instance->LoadStats();

    // Restores both halves of the mode display: the Clicked call picks the statistics tab, the
    // ModeSelected call the mode itself. Any name other than the heroic one takes the second
    // branch, where LegendaryModeSelected still checks the progress and may refuse.
    if (game.currentGameMode == GameState::NameOf(GameState::GameMode::Heroic)) {
        HeroicClicked();
        HeroicModeSelected();
    } else {
        LegendaryClicked();
        LegendaryModeSelected();
    }
}

// --- The frame

void GUIManager::Update() {
    // The labels, flames and video button are polled each frame, so other code can change totals
    // or panels without telling this class. The back key comes last and acts on release, once per
    // press; the flames and the video button follow what it closed on the next frame.
    UpdateLabels();
    UpdateFlames();
    UpdateWatchVideoButton();
    if (Input::GetKeyUp(KeyCode::Escape)) BackKey();
}

// Without a statistics object the three labels keep their last text. The star label does not
// depend on that object, so it is refreshed either way.
void GUIManager::UpdateLabels() {
    if (Ref<GameStatisticsManager> stats = GameStatisticsManager::instance) {
        const std::string medals = std::to_string(stats->totalMedals);
        if (MainMenuMedals) MainMenuMedals->text = medals;
        if (totalMedalsStats) totalMedalsStats->text = medals;
        if (starsText) starsText->text = std::to_string(stats->totalCash);
    }
    UpdateStarLabels();
}

// Writes earned stars over the maximum, at three per mission: with 36 missions and 57 stars the
// label reads "57/108". The first number follows the current mode, while the second is built from
// the heroic mission count in both modes. HeroicModeSelected calls this too, so a switch shows at
// once.
void GUIManager::UpdateStarLabels() {
    if (!starsTextReal) return;
    const GameState& game = GameState::GetInstance();
    starsTextReal->text   = std::to_string(game.GetTotalStarsForCurrentMode()) + "/" +
                          std::to_string(game.totalMissionsHeroic * 3);
}

void GUIManager::UpdateFlames() {
    // One open panel of this list is enough to put the flames out. The quit, social and
    // game-services dialogs are not in it, so the flames keep burning behind those.
    bool subScreen = false;
    for (const auto& panel :
         {mapGui, gunpannelGui, Settingobject, statsGui, shopGui, achievementsObj, leaderBoardMenu})
        subScreen = subScreen || Shown(panel);
    Show(flames, !subScreen);
}

void GUIManager::UpdateWatchVideoButton() {
    if (!watchVideoMission) return;
    Ref<LevelManager> levels  = LevelManager::instance;
    Ref<AdsManagerWG> ads     = AdsManagerWG::instance;
    // The value -1 stands for a missing LevelManager. It fails the test for chapter 0 or 1, and
    // because && stops at the first false operand, the levels pointer is not dereferenced after
    // that. Keep the chapter test ahead of both uses of levels.
    const int         chapter = levels ? levels->selectedChapter : -1;
    // The cheap visibility test comes first, so the ad service is not asked while the map is
    // closed. The progress test is strict: with 36 missions the button can still appear at 35
    // completed, but not at 36, when no story mission is left to unlock.
    const bool offer = Shown(mapGui) && ads && ads->KorvaRewardedAdAvailable("rewardedVideo") &&
                       PlayerPrefs::GetInt("MissionsCompleted", 0) <
                           GameState::GetInstance().totalMissionsHeroic &&
                       (chapter == 0 || chapter == 1) && levels->chapterSelected &&
                       !levels->ChapterCheckLockedWarning(chapter);
    Show(watchVideoMission, offer);
}

// --- The back key: the first entry that matches acts. An entry whose receiver (a singleton, a
// component or a named object) is missing is skipped.

void GUIManager::BackKey() {
    // Runs before any test, so it happens even when the press closes nothing.
    ButtonClick();
    if (Shown(leaderBoardLOGINPANEL)) {
        Show(leaderBoardLOGINPANEL, false);
        return;
    }
    // The web view is tested inside the tickets panel's entry and closes first, so leaving both
    // takes two presses. One press never closes both.
    if (Ref<TicketsManager> tickets = TicketsManager::instance;
        tickets && Shown(tickets->ticketsPanel)) {
        if (Shown(tickets->webViewPanel))
            tickets->CloseWebView();
        else
            tickets->CloseTicketsMenu();
        return;
    }
    // The popup and the leaderboard share one entry; which of them closes is left to AndroidBack.
    if (Ref<TournamentManager> t = TournamentManager::instance;
        t && (Shown(t->tournamentPopup) || Shown(t->tournamentLeaderBoard))) {
        t->AndroidBack();
        return;
    }
    if (Shown(adRewardPopup)) {
        // The component is looked up from the popup object towards its parents, since the object
        // that is shown and hidden need not carry it. If none is found, the key falls through to
        // the entries below.
        if (Ref<AdRewardPopup> popup = adRewardPopup->GetComponentInParent<AdRewardPopup>()) {
            popup->HidePopup();
            return;
        }
    }
    // Looked up once for both weapon popups. With no shop on this object neither entry can act,
    // and the search goes on.
    Ref<ShopManagerNew> shop = Shop();
    if (Shown(weaponBuyPopup) && shop) {
        shop->VanishConfirmPurchase();
        return;
    }
    if (Shown(weaponUpgradePopup) && shop) {
        shop->VanishConfirmUpgrade();
        return;
    }
    if (Shown(ratePopup)) {
        // This class holds no reference to the rating component, so it is found by object name.
        // Renaming that object in the scene would silently disable this entry.
        Ref<GameObject> rateObject = GameObject::Find("RateScript");
        Ref<RateScript> rate       = rateObject ? rateObject->GetComponent<RateScript>() : nullptr;
        if (rate) {
            rate->Later();
            return;
        }
    }
    // The open chooser swallows the key, so the language choice cannot be skipped with it. The
    // popups above are tested earlier and still close while the chooser is up.
    if (Shown(languageSelectionParent)) return;

    // The states are read once, before anything closes. From here on most entries match an exact
    // combination of open panels, not just one visible panel.
    const bool gpgs = Shown(GPGSMenuObj), social = Shown(socialMenuObj), shopOpen = Shown(shopGui),
               achievementsOpen         = Shown(achievementsObj);
    const bool            noOverlay     = !gpgs && !social && !shopOpen && !achievementsOpen;
    const Ref<GameObject> subScreens[]  = {quitMenuObj,  Settingobject, mapGui,
                                           gunpannelGui, statsGui,      leaderBoardMenu};
    // True only if the given panel is open and the other five are closed. With mapGui and statsGui
    // both open, a question about mapGui fails at statsGui, which is shown but is not the one
    // asked for, and the reverse fails likewise, so neither is closed. The final test rejects an
    // unassigned panel.
    auto                  onlySubScreen = [&](const Ref<GameObject>& which) {
        for (const auto& s : subScreens)
            if (Shown(s) != (s == which)) return false;
        return which != nullptr;
    };
    bool anySubScreen = false;
    for (const auto& s : subScreens) anySubScreen = anySubScreen || Shown(s);

    if (noOverlay && !anySubScreen) return;
    // The quit dialog is left open on purpose of this entry alone: the key neither confirms nor
    // dismisses it.
    if (noOverlay && onlySubScreen(quitMenuObj)) return;
    if (noOverlay && onlySubScreen(Settingobject)) return BackFromSettings();
    if (noOverlay && onlySubScreen(gunpannelGui)) return BackFromWeapons();
    // The shop counts as an overlay and so can never pass noOverlay, which is why it has its own
    // test. It leaves through the same method as the weapon panel.
    if (shopOpen && !gpgs && !social && !achievementsOpen && !anySubScreen)
        return BackFromWeapons();
    if (noOverlay && onlySubScreen(mapGui)) return BackFromMapGui();
    if (noOverlay && onlySubScreen(statsGui)) return BackFromStatsGui();
    // Looser than the entries above: the leaderboard closes even if another sub-screen is open
    // beneath it.
    if (noOverlay && Shown(leaderBoardMenu)) return LeaderBoardBack();
    // Sub-screens may be open behind the achievements. The return stands outside the inner test
    // because the two entries below both need this screen closed and could not match anyway.
    if (achievementsOpen && !gpgs && !social && !shopOpen) {
        if (Ref<AchievementsUI> screen = achievementsObj->GetComponent<AchievementsUI>())
            screen->Back();
        return;
    }
    // Each of the last two dialogs closes only as the sole open overlay. With both open at once,
    // neither entry matches and the key does nothing more.
    if (social && !gpgs && !shopOpen && !achievementsOpen) return HideSocialDialogue();
    if (gpgs && !social && !shopOpen && !achievementsOpen) return HideGPGSDialogue();
}

// --- Helpers

void GUIManager::PlayOnce(const std::string& clip) {
    // A missing "soundfx" key reads as 0, so sound stays off until the key holds exactly 1. This
    // test precedes the search for the source, which keeps the warning out of the log while sound
    // is off.
    if (PlayerPrefs::GetInt("soundfx", 0) != 1 || clip.empty()) return;
    Ref<AudioSource> source = GetComponent<AudioSource>();
    if (!source) {
        Log::Warning("GUIManager on '{}': no audio source for '{}'", name(), clip);
        return;
    }
    source->PlayOneShot(AudioClip::Load(clip));
}

// Without an ads manager the request is dropped, not remembered for later.
void GUIManager::ShowBanner(bool on) {
    Ref<AdsManagerWG> ads = AdsManagerWG::instance;
    if (!ads) return;
    if (on)
        ads->AdmobShowBanner();
    else
        ads->AdmobHideBanner();
}

// Searched anew on each call and null when the object has no shop, so callers have to test the
// result.
Ref<ShopManagerNew> GUIManager::Shop() const {
    return GetComponent<ShopManagerNew>();
}

Ref<Tutorial> GUIManager::TutorialHere() const {
    return GetComponent<Tutorial>();
}
