#pragma once
// Class-level flags of the older immediate-mode HUDs. Live code still writes and reads them
// whether or not a scene carries those HUDs: the failure paths, enemy deaths, the HUD texts and
// the touch look. They are never reset by a scene load.

#include "engine/core/Component.h"

class GUI_Controller {
  public:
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
};

// The older HUD's timer object: created, it marks the game as over for the touch look, and half a
// second after its first frame it clears that mark (the look then turns the view).
class GUI_Controllerr : public Behaviour {
    COMPONENT(GUI_Controllerr, Behaviour)
  public:
    static inline bool gameover       = true;  // touch look runs only while false
    static inline bool timerstop      = false;
    static inline bool missionfailed  = false;
    static inline bool missionsuccess = false;
    static inline int  time_Limit     = 0;  // s of the older countdown

    bool start = true;  // the countdown has not begun

    void overmethod();

  protected:
    void Awake() override;
    void Start() override;
};
