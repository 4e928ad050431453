#pragma once
// The main-menu screen manager of "Menu 1": it switches between the main panel and the
// sub-screens, closes the topmost dialog on the back key, keeps the currency, star and statistics
// labels current, switches the game mode, offers the rewarded unlock of the next mission and
// carries a debug panel. The shop and the first-run tutorial sit on the same object; mission
// selection is reached through LevelManager::instance. Split over GUIManager.cpp (lifecycle, the
// frame and the back key), GUIManager_Screens.cpp, GUIManager_Modes.cpp, GUIManager_Services.cpp
// and GUIManager_Debug.cpp.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "menus/ClickCheck.h"

class ShopManagerNew;
class Tutorial;

class GUIManager : public Behaviour {
    COMPONENT(GUIManager, Behaviour)
  public:
    static inline Ref<GUIManager> instance;  // none outside the menu scene
    static Ref<GUIManager>        Instance() { return instance; }

    // --- Sounds (clip names, played one-shot on this object's source while "soundfx" is 1)
    std::string btnClick;   // menu click, also taken by the settings panel
    std::string msnSelect;  // mission start, taken by mission selection
    std::string buySound, upgradeSound;

    // --- Panels
    Ref<GameObject> mainGui;
    Ref<GameObject> mapGui, mapGuiWorld;  // the mission map, shown and hidden together
    Ref<GameObject> gunpannelGui, shopGui;
    Ref<GameObject> Settingobject, Settingspanel, LanguagesPanel;
    Ref<GameObject> statsGui;
    Ref<GameObject> achievements;     // shown by the achievements button
    Ref<GameObject> achievementsObj;  // its screen, with the AchievementsUI
    Ref<GameObject> leaderBoardMenu, leaderBoardLOGINPANEL;
    Ref<GameObject> quitMenuObj, socialMenuObj, GPGSMenuObj;
    Ref<GameObject> adRewardPopup, weaponBuyPopup, weaponUpgradePopup, ratePopup;
    Ref<GameObject> splash, soldierImage;
    Ref<GameObject> flames;             // only on the bare main panel
    Ref<GameObject> watchVideoMission;  // rewarded unlock button
    Ref<GameObject> ModeErrorNotificationObject;
    Ref<GameObject> languageSelectionParent;   // first-run language chooser
    Ref<GameObject> languageSelectionBlocker;  // the screen behind it
    Ref<GameObject> cRButton;                  // cross-promotion button
    bool            showCR = false;            // set by the tournament client

    // --- Labels
    Ref<Text> MainMenuMedals, totalMedalsStats;
    Ref<Text> starsText;      // shows the cash total
    Ref<Text> starsTextReal;  // star total / 108
    Ref<Text> gameModeText, questsText;
    Ref<Text> totalKillStats, totalHeadShotKillStats, overallAccuracyStats, longestShotStats,
        totalTimeStats;

    // --- Mode switch
    Ref<Image>      gameModeImage;
    Sprite          heroicSprite, legendarySprite;
    Ref<GameObject> HeroicSelected, Heroic, LegendarySelected, Legendary;  // statistics tabs
    Ref<GameObject> HeroicSelectedSettings, HeroicSettings, LegendarySelectedSettings,
        LegendarySettings;  // mode buttons

    // --- Inputs handed to the game-services layer
    Ref<InputField> userName, userNameLeaderboard;

    std::vector<Sprite> allMapsSprite;  // mission pictures by a mission's SpriteNo
    Ref<ClickCheck>     clickCheck;     // the older medal shop on this object, if any

    // --- Debug panel
    bool                         debugMode = false;
    std::vector<Ref<GameObject>> debugPanels;
    Ref<GameObject>              playerDamageOn, playerDamageOff;
    Ref<InputField>              additionalStars;  // stars added to the total while debugMode

    // --- Navigation (GUIManager_Screens.cpp)
    void    ShowMainMenu();
    void    ShowMapGui();
    void    BackFromMapGui();
    void    ShowStatsGui();
    void    BackFromStatsGui();
    void    ShowSetting();
    void    BackFromSettings();
    void    showWeapons();
    void    BackFromWeapons();
    void    hideWeapons();
    void    HideStatsGui();
    void    HideMapGui();
    void    HideSettings();
    void    HideMenuRevAnim(const std::string& name);
    void    ShowMenu(const std::string& name);
    Routine ShowMenuButton(std::string name);
    void    ShowAchievements();

    // --- Dialogs and sounds (GUIManager_Screens.cpp)
    void ShowSocialDialogue();
    void HideSocialDialogue();
    void HideGPGSDialogue();
    void ShowQuitDialogue();
    void HideQuitDialogue();
    void ButtonClick();
    void MissionSelect();
    void GunBuy();
    void GunUpgrade();

    // --- Mode and statistics (GUIManager_Modes.cpp)
    void        HeroicClicked();
    void        LegendaryClicked();
    void        HeroicModeSelected();
    void        LegendaryModeSelected();
    void        UpdateStatsFunc(bool isHeroic);
    std::string GetTimeString(int seconds);
    void        UpdateQuestsCount();

    // --- Rewards and services (GUIManager_Services.cpp)
    void        WatchVideoForMission();
    void        ForceUnlockNextMission();
    void        LeaderBoardButton();
    void        LeaderBoardFB();
    void        LeaderBoardBack();
    void        HideLeaderboardLoginPanel();
    void        LoginLeaderboard();
    void        LoginTournamentLeaderboard();
    void        GPGSLogin();
    void        GPGSShowLeaderboard();
    void        GPGSShowAchievements();
    void        Rate();
    void        EnableCR();
    std::string MyEscapeURL(const std::string& url);

    // --- Debug panel (GUIManager_Debug.cpp)
    void DebugInit();
    void TogglePlayerDamage();
    void ForceUnlockAllMission();
    void ForceLockAllMission();
    void ResetProgress();
    void FreeMedals(int n);
    void FreeCash(int n);
    void TestShowInterstial();
    void TestShowBanner();

    // --- Without effect
    void QuitApplication() {}
    void EmailClicked() {}
    void ShowMediation() {}
    void FacebookButton() {}
    void FacebookButtonClose() {}
    void NMA() {}
    void TGR() {}
    void SocialFacebookClick() {}
    void SocialGoogleClick() {}
    void SocialTwitterClick() {}
    void WatchVideoForWeapon() {}
    void DisableCR() {}
    void ActivateAnimator() {}
    void DisableAnimator() {}

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    // The frame (GUIManager.cpp)
    void UpdateLabels();
    void UpdateFlames();
    void UpdateWatchVideoButton();
    void BackKey();

    void                PlayOnce(const std::string& clip);
    void                ShowBanner(bool on);
    void                ShowPlayerDamageMarkers();
    void                UpdateStarLabels();
    Ref<ShopManagerNew> Shop() const;
    Ref<Tutorial>       TutorialHere() const;
};
