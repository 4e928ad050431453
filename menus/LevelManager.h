#pragma once
// The chapter and mission selection of the menu scene: it owns the chapter canvas and the mission
// canvas of the mission map, locks chapters by stars and rows by progress, shows the stars per
// mission and starts a mission (game state, one-second loading bar, intro scene). It also keeps
// the content-download panel, the chapter-lock windows and a few steps of an older mission list.
// Split over LevelManager.cpp (selection), LevelManager_Start.cpp (starting a mission and the
// older list) and LevelManager_Download.cpp (download panel and artwork).

#include <string>
#include <vector>

#include "core/ZOR_DownloadingScreen.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class ChapterButton;
class MissionScrollerMultiple;

class LevelManager : public Behaviour {
    COMPONENT(LevelManager, Behaviour)
  public:
    static inline Ref<LevelManager> instance;  // set when it wakes
    static Ref<LevelManager>        Instance() { return instance; }

    // --- Selection state
    int  selectedChapter            = 0;      // preference "lastSelectedChapter"
    bool chapterSelected            = false;  // the mission canvas is showing
    int  missionsCompleted          = 0;      // preference "MissionsCompleted"
    int  missionsCompletedLegendary = 0;      // preference "MissionsCompletedLegendary"
    int  lastSelectedMission        = -1;     // the mission started from this scene; -1 none
    bool startingLevel              = false;  // a start is under way
    bool legendarySelected          = false;  // a tapped row records its mission, starts nothing

    Ref<MissionScrollerMultiple>         missionScrollerMultiple;  // on this object
    std::vector<std::vector<Ref<Image>>> progressBar;  // loading bars per chapter, in row order
    std::string                          btnClick;     // mission-start clip, the menu's msnSelect

    // --- Mission statement typewriter
    std::vector<Ref<Text>>   missionMainStatements;
    std::vector<std::string> missionSecStatements;
    Ref<Text>                missionMainText, missionSecText;
    std::string              tempStatement;
    bool                     setStatement      = false;
    float                    timer             = 0;  // s until the next character
    int                      indexSecStatement = 0;

    // --- Older list widgets
    std::vector<Ref<GameObject>> levelLocks, BtnDescription, playButtons, selectionFrames;
    Ref<GameObject>              missionErrorNotification;
    Ref<Text>                    missionErrorText;

    // --- Canvases and chapter lock
    Ref<GameObject>                 missionsCanvas, chaptersCanvas;
    Ref<Text>                       titleText;
    std::vector<Ref<ChapterButton>> chapterButtons;  // index = chapter index
    Ref<GameObject>                 chapterLockDialogue;
    Ref<Text>                       chapterLockText;
    Ref<Image>                      chapterLockProgress;
    Ref<GameObject>                 chapterLockedWindow;
    Ref<Text>                       percentageText, fractionText;
    Ref<Image>                      progressIMage;

    // --- Endless chapter artwork
    std::vector<Ref<GameObject>> endlessNormalImages, endlessTournamentImages;

    // --- Download panel
    Ref<GameObject>            downloadPanel;
    Ref<Image>                 downloadBar;
    Ref<Text>                  downloadText, downloadTextHeading, errorText;
    Ref<ZOR_DownloadingScreen> sceneAssetDownloader;

    // --- Mission button of the older menu
    Ref<GameObject> missions;  // with a button and an image
    Ref<Text>       missionsText;
    Color           textColorActive{0.8745098f, 0.6666667f, 0.047058824f, 1};
    Color           textColorInActive{0.2f, 0.19215687f, 0.09019608f, 1};

    // --- Legacy list stepping
    int                             levelIndex = 1;
    std::vector<Ref<RectTransform>> levelList;
    std::vector<Ref<Image>>         progressBarLegendary;

    // --- Selection (LevelManager.cpp)
    void SelectChapter(int ch);
    void OpenMissionSelection();
    void OpenChapterSelection();
    void CheckAndUpdateChapterLockState();
    bool ChapterCheckLockedWarning(int ch) const;  // the chapter is short of stars
    void CheckMissionLocksCompletedRewards();
    void CalculateAndShowStars();
    void ShowWarningChapterWarning();
    void HideChapterLockWindow();
    void EnableChapterLock();
    void DisableChapterLock();
    void TakeToShop();
    void SwitchToHeroic() {}
    void SwitchToLegendary() {}
    void CalculateAndShowStarsLegendary() {}
    void CheckMissionLocksCompletedRewardsLegendary() {}
    void ResetMenu() {}  // the map was hidden

    // --- Starting a mission (LevelManager_Start.cpp)
    void    OpenMissionStatement(int num);  // num: the mission identifier
    void    PlayLevel(int missionNum);
    Routine LoadRoutine(int num);  // num: the mission number
    void    PlayLevelLegendary(int) {}
    void    GunSetup(int) {}
    void    SetMissionStatement(int num);
    void    LockedClicked(int num);
    void    RedLockedOFF();
    bool    CheckMissionValidity(int missionNumber);
    void    EnableMission();
    void    DisableMission();
    Routine TestEnableMissions();
    Routine BlinkingStatementDash();
    void    GunSetupLegendary(int num);
    Routine ScrollToNextLegendary(int num, float secs);
    Routine LoadRoutineLegendary(int num);

    // --- Download panel and artwork (LevelManager_Download.cpp)
    void DownloadScene(int index);
    void UpdateDownloadPanel(float progress);
    void CloseDownloadPanel();
    void CloseDownloadPanelAfterAWhile();
    void CloseDownloadPanelButton();
    void ShowDownloadError(const std::string& err);
    bool MissionAlreadyDownloaded() const { return false; }
    void EnableEndlessNormalImages();
    void EnableEndlessTornamentImages();

  protected:
    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;

  private:
    int     StarsNeeded(int ch) const;  // the chapter's threshold, 0 outside the table
    int     ChapterCount() const;
    void    CollectLoadingBars();
    void    TypeStatement();
    void    PlayStartSound();
    Routine RunLoadingBar(Ref<Image> bar, int num, bool legendary);
};
