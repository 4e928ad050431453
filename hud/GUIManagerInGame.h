#pragma once
// The in-mission screen controller: one per mission scene. It owns the shared mission state the
// player, enemy and mission code write (kills, failure flag, health and ammo figures, screen
// state), runs the play / pause / settings / failed / success screens each frame, tests for the
// mission's end and does the once-per-end bookkeeping. Split by concern over its .cpp files.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/OnScreenStick.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/FPSController.h"
#include "player/FPSRigidBodyWalker.h"
#include "services/RatePopUpScript.h"

class GUIManagerInGame : public Behaviour {
    COMPONENT(GUIManagerInGame, Behaviour)
  public:
    enum class GamePlayState : std::int32_t {
        GAME     = 0,
        PAUSE    = 1,
        FAILED   = 2,
        SUCCESS  = 3,
        SETTINGS = 4,
        EMPTY    = 5,  // gameplay UI hidden by DisableGameUI
    };

    // --- Shared mission state (class-level; the next mission's controller resets it)
    static inline Ref<GUIManagerInGame> instance;
    static inline int                   KilledAnimals           = 0;  // enemies killed
    static inline bool                  missionfailed           = false;
    static inline float                 health                  = 0;  // the player's, for the bar
    static inline int                   magazinebullets         = 0;  // rounds in the magazine
    static inline int                   totalbullets            = 0;  // reserve rounds
    static inline int                   totalbulletsPerMagazine = 0;  // magazine size

    static Ref<GUIManagerInGame> Instance() { return instance; }

    // --- Screen state and latches
    GamePlayState stateGame       = GamePlayState::GAME;
    bool          calledOnce      = true;  // the success sequence has not started
    bool          calledOnce2     = true;  // the kills-done stage has not run
    bool          onceStatsUpdate = true;  // the end bookkeeping has not run

    // --- Panels (scene)
    Ref<GameObject> gamePlayPanelObj, pausePanelObj, settingsPanel, successFailedPanelObj;
    Ref<GameObject> succesPanelObj, successAdPanelObj, failedPanelObj, failedAdPanelObj;
    Ref<GameObject> endlessPanelObj, loadingPanel, leaderBoardMenu, fbPanel;
    Ref<GameObject> endlessStatsPanel, otherStatsPanel;

    // --- Controls (scene)
    Ref<GameObject> pauseBtnObj, settingsButton, joystick, miniMap;
    Ref<GameObject> soundOnTexture, soundOffTexture, nightVisionButton, watchVideoGiftBox;

    // --- Texts (scene)
    Ref<Text> hint, hintOnSuccess, hintOnFailed, totalPointsText, totalMedalsText;

    // --- Tips
    std::vector<std::string> hints;  // 10 localized tips, built at creation
    int                      hintno         = 1;
    std::string              sniperKillHint = "Alarm Raised! You were killed by enemy sniper.";
    std::string              stealthHint    = "Recommended Weapon = M1911S";
    bool                     killedBySniper = false;

    // --- Sounds (clip names, played one-shot on the controller's own source)
    std::string btnClick, popClip, missionPass, missionFail, grenadeThrowSound;

    // --- Found on the first frame
    Ref<GameObject> playerObj;        // tag "Player"
    Ref<GameObject> powerUpNotifier;  // tag "PowerUp"
    Ref<GameObject> sniperZoomScope;  // name "SniperZoomCanvas"

    bool keepCursorLocked = true;

    // --- Counters
    int                  randomCash            = 0;   // cash paid at this mission end
    int                  currentLevel          = 0;   // preference "currentLevel", every frame
    float                timeSinceMissionBegun = 0;   // s of play since the begin
    int                  lowTimeCutoff         = 10;  // s below which countdowns warn
    float                timerValueFromCP      = -1;  // s of a timed checkpoint; -1 none
    int                  injectionPrice        = 20;  // medals for the recovery kit
    float                minZoom               = 5;   // degrees; 2 after creation
    float                maxZoom               = 60;  // degrees; 45 after creation
    int                  maxBonusPoints        = 100;
    std::array<float, 4> tempStatsVal{};      // bar targets: headshots, accuracy, longest, bonus
    std::array<int, 4>   tempStatsOrignal{};  // the final numbers of the bars

    // --- HUD objects driven by the player, enemies and rewards
    Ref<GameObject>              armorGlow, armorHUDEquipButton, armorHUDAdButton;
    Ref<GameObject>              medalsGainedAnim, cashGainedAnim;
    Ref<Text>                    ArmorText, GrenText, armorCount, grenadeCount, medalCount;
    Ref<Text>                    suicideDistance;  // written by the bombers
    Ref<Slider>                  sniperZoomSlider;
    std::vector<Ref<GameObject>> offOnSniperZoom;  // hidden while the scope shows
    Ref<Text>                    LogText;          // touch-look diagnostics

    // --- Readouts
    Ref<Text>                    levelTimeText;  // with an animator: the low-time blink
    Ref<Text>                    killCounter;
    Ref<Slider>                  healthCounter;  // its child has an image and an animator
    Ref<Text>                    ammoCounter;
    std::vector<Ref<GameObject>> ammoBulletsHUD;  // N bullet icons
    std::string                  timeString;      // the last GetTimeString result

    // --- Warnings
    Ref<GameObject> suicideAttackWarning, attackWarning, rangeWarning;

    // --- First-mission control hints
    Ref<GameObject>         moveArea, lookArea;
    Ref<OnScreenStick>      simpleJoystick;
    Ref<FPSController>      FPSControl;
    Ref<FPSRigidBodyWalker> FPSWalker;
    bool                    crossFadeMove = false;
    bool                    crossFadeLook = false;

    // --- Recovery kit
    Ref<GameObject> injectionPanel, injectionButtonAds, injectionButtonMedals;
    bool            injectionAlreadyShown = false;
    bool            showInjectionAd       = false;

    // --- End screens
    std::vector<Ref<GameObject>> endScreenButtons;  // each with a button and an image
    std::vector<Ref<GameObject>> endScreenTexts;
    Ref<RatePopUpScript>         rpScript;  // the older rate popup
    Ref<Text>                headShotGameOverText, accuracyGameOverText, longestShotGameOverText;
    Ref<Text>                BonusPointsGameOverText;
    std::vector<Ref<Slider>> statsBar;  // headshots, accuracy, longest shot, bonus

    // --- End-screen count-ups (the two cash texts carry an audio source with the count sound)
    Ref<Text>  totalCahsOnSuccessText, totalQuestsOnSuccessText;
    Ref<Image> totalCahsOnSuccessImage, totalQuestsOnSuccessImage;
    Ref<Text>  totalCashEndlessText, totalQuestsEndlessText, totalKillsEndlessText;
    Ref<Text>  totalTimeEndlessText;
    Ref<Image> totalCashEndlessImage, totalQuestsEndlessImage, totalKillsEndlessImage;
    Ref<Image> totalTimeEndlessImage;

    // --- Gift box (scene objects; `canvas` carries the box's animator)
    Ref<GameObject> GiftBox, completeFade, canvas;
    Ref<GameObject> gift1, gift1Ray, gift2, gift2Ray, gift3, gift3Ray;
    int             boxNumber        = 0;  // 1 grenade, 2 medals, 3 armor
    bool            shouldVanishGift = false;

    // --- Buttons
    void PauseBtn();
    void SettingsButton();
    void FreezeTime();
    void Resume();
    void SettingDone();
    void Retry();
    void Menu();
    void Next();
    void SoundOnOff();
    void EnableGameUI();
    void DisableGameUI();
    void FacebookButton();
    void ButtonClick();

    // --- Sounds
    void PopSound();
    void GrenadeThrowSound();
    void MissionPassSound();
    void MissionFailSound();

    // --- Grants
    void IncrementGrenades(int n);
    void IncrementArmor(int armorAmount);
    void IncrementArmorAndEquip(int armorAmount);

    // --- Completion
    void    CheckMissionEndStatus();
    bool    AllKilled() const;
    void    FailMissionWithWait(float sec);
    Routine FailMissionIn(float sec);
    Routine waitforSuccess();
    void    waitforSuccess2();

    // --- End of mission
    void    ShowInterstitial();
    void    EnableEndScreenButtons();
    void    DisableEndScreenButtons();
    void    GameEndSequence();
    void    CheckAndShowRatePopup();
    bool    CheckRateCriteria();
    void    GameOverStats(int headShotsCount, int accuracyCount, int longestShot, int bonusPoints);
    Routine UpdateStats();
    void    ShowSuccessRewardImages();
    void    ShowSuccessRewardTexts();
    Routine CashCountUp(int total);
    Routine QuestsCountUp(int total);
    Routine KillsCountUp(int total);
    Routine TimeCountUp(int total);
    void    LeaderBoardButton();
    void    LeaderBoardBack();
    void    TrigGift();
    void    GiftBoxAward();
    void    EnableVanishGift();
    void    VanishGift();
    void    WatchVideoForGiftBox() {}

    // --- Readouts and warnings
    std::string GetTimeString(int seconds);
    void        TriggerLowTime();
    void        UnTriggerLowTime();
    void        AnimateLowHealth();
    void        DeAnimateLowHealth();
    void        EnableSuicideWarning(bool enable);
    void        SetSuicideWarningTypeAttack(bool isAttack);
    void        DisableWarningAfterDelay(float sec);
    void        DisableSuicideWarning();
    void        EnableInjection();
    void        DisableInjection();
    void        InjectionWithAds();
    void        InjectionWithMedals();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    // Screen steps (GUIManagerInGame.cpp)
    void        EnterState(GamePlayState state);
    bool        EndDecided() const;
    void        StateGame();
    void        StatePause();
    void        StateSettings();
    void        StateFailed();
    void        StateSuccess();
    void        HandleGameKeys();
    void        ReleaseCursor();
    void        DisablePlayerLook();
    void        PlayOnce(const std::string& clip);
    void        ResumePlay(bool showPauseButton);
    void        LeaveMission(const std::string& scene);
    void        ReportMissingReferences() const;
    std::string HintText() const;
    void        AddArmor(int armorAmount);

    GamePlayState enteredState_ = GamePlayState::GAME;  // the state Update last saw

    // Completion (GUIManagerInGame_Completion.cpp)
    bool HostagesSaved();
    bool BombsDefused();
    bool missingManagerLogged_ = false;  // one line for a missing hostage or bomb manager

    // End of mission (GUIManagerInGame_EndOfMission.cpp)
    void FailureBookkeeping();
    void SuccessBookkeeping();
    void FireUp();
    void PushScores();
    void ShowCashTexts(int cash);
    void SetCountSounds(bool on);
    int  giftsDrawn_ = 0;  // TrigGift calls not yet paid by GiftBoxAward

    // Readouts (GUIManagerInGame_HUD.cpp)
    void          UpdateTimerText();
    void          UpdateKillCounter();
    void          UpdateHealthBar();
    void          UpdateAmmo();
    void          SetUpZoomSlider();
    void          PrepareControlHints();
    void          UpdateControlHints();
    Ref<Animator> TimerAnimator() const;
    Ref<Animator> HealthAnimator() const;
    bool          healthBarSkipLogged_ = false;
};
