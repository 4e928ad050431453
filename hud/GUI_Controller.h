#pragma once
// The older immediate-mode HUDs: GUI_Controller draws the play HUD, the pause, success and
// game-over screens on a 1024 x 728 virtual canvas scaled to the screen; GUI_Controllerr is the
// older countdown. Their class-level flags are shared mission state: live code still writes and
// reads them whether or not a scene carries these HUDs (the failure paths, enemy deaths, the HUD
// texts, the touch look), and no scene load resets them.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/GUI.h"

class GUI_Controller : public Behaviour {
    COMPONENT(GUI_Controller, Behaviour)
  public:
    // --- Shared mission flags (one copy for the whole run)
    static inline bool  resume         = false;  // the older HUD is in play
    static inline bool  missionfailed  = false;  // set by every failure path
    static inline bool  missionSuccess = false;
    static inline int   magzenebullets = 0;  // rounds in the magazine
    static inline int   totalbullets   = 0;  // reserve rounds
    static inline float health         = 0;
    static inline int   KilledAnimals  = 0;  // +1 at every enemy death

    // A failure path: both flags in one step; missionSuccess is left alone.
    static void MarkMissionFailed() {
        resume        = false;
        missionfailed = true;
    }

    // --- Virtual canvas
    float   originalWidth  = 1024;  // W, virtual units
    float   originalHeight = 728;   // H
    Vector3 scale{1, 1, 1};         // virtual to screen units, recomputed on every pass

    // --- Screen state
    bool pause      = false;  // the pause screen is open
    bool adstatus   = true;   // the once-per-end latch of the end screens
    bool calledOnce = true;   // the success test has not fired yet

    // --- Looks; buttons are drawn with an empty caption, so a style's name tells them apart
    GUIStyle pausebtnstyle{"pausebtnstyle"}, resumestyle{"resumestyle"}, retrystyle{"retrystyle"},
        nextstyle{"nextstyle"}, homestyle{"homestyle"};
    GUIStyle    textstyle{"textstyle"};       // kill counter, health, tips
    GUIStyle    bulletstyle{"bulletstyle"};   // ammo
    GUIStyle    titlestyle{"titlestyle"};     // screen titles
    std::string BG;                           // texture behind the pause and end screens
    std::string counterbg, healthbg, ammobg;  // HUD backgrounds

    // --- Linked objects
    Ref<GameObject> joystick;           // the movement stick, shown only in play
    Ref<GameObject> playerRadarScript;  // carries the radar

    // --- Tips: one of the six shows on the pause and end screens
    std::string hint1, hint2, hint3, hint4, hint5, hint6;
    int         hintno = 1;  // 1..6

    Routine MissionSuccessAfterWait();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

  private:
    // One pass, split by screen (GUI_Controller_Screens.cpp).
    void DrawPlay();
    void DrawPause();
    void DrawSuccess();
    void DrawGameOver();
    void DrawTip();
    bool EndScreenButton(float y, const GUIStyle& style);  // 274 x 80 at x = 80
    void RetryButton(float y);
    void HomeButton(float y);
    void ApplyCampaignProgress();
    void ShowJoystick(bool on);
    void PickTip();

    bool warnedJoystick_ = false, warnedRadar_ = false;
};

// The older countdown: created, it marks the game as over for the touch look; half a second after
// its first frame it opens play and counts `time_Limit` seconds down, sounding `timeraudio` in
// the last seconds when the older sound effects ("FX") are on. It draws nothing, so it keeps no
// GUI pass.
class GUI_Controllerr : public Behaviour {
    COMPONENT(GUI_Controllerr, Behaviour)
  public:
    static inline bool gameover       = true;  // touch look runs only while false
    static inline bool timerstop      = false;
    static inline bool missionfailed  = false;
    static inline bool missionsuccess = false;
    static inline int  time_Limit     = 0;  // s of the older countdown

    float           originalWidth  = 1024;
    float           originalHeight = 728;
    bool            start          = true;  // the countdown has not begun
    int             a              = 0;     // whole s of game time when counting began
    int             timeCount      = 0;     // s left
    Ref<GameObject> timeraudio;             // the last-seconds warning sound
    int             level      = 0;
    int             savedlevel = 1;

    void overmethod();
    void earnings(int money);  // stores a higher "Earnings"
    void CheckLevel();         // stores a higher "LastLevel"
    void waittoshow();         // clears the touch look's fire counter

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    bool warnedAudio_ = false;
};
