/*
 * Runs two mission controllers: one declares success a second after the kills reach their target,
 * the other keeps a countdown in whole seconds with a warning sound for its end. Their outcome
 * flags are static and outlive the components, so each controller resets its own in Awake. The two
 * sets have similar names but are separate, and setting one does not reach the other. The
 * countdown is held from Awake until a call scheduled in Start releases it.
 */
#include "hud/GUI_Controller.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "hud/Coins.h"
#include "mission/GameController.h"
#include "player/FPSInputController.h"

namespace {
// The flags live for the whole run; only a program restart (Engine::Reset) starts them again.
const int resetHook = EngineHooks::reset().Add([] {
    GUI_Controller::resume          = false;
    GUI_Controller::missionfailed   = false;
    GUI_Controller::missionSuccess  = false;
    // Awake and Start leave the ammo and health figures alone, so without this hook they would
    // keep the previous run's values.
    GUI_Controller::magzenebullets  = 0;
    GUI_Controller::totalbullets    = 0;
    GUI_Controller::health          = 0;
    GUI_Controller::KilledAnimals   = 0;
    GUI_Controllerr::gameover       = true;
    GUI_Controllerr::timerstop      = false;
    GUI_Controllerr::missionfailed  = false;
    GUI_Controllerr::missionsuccess = false;
    GUI_Controllerr::time_Limit     = 0;
});

// Whole seconds of the game clock, truncated toward zero.
int WholeSeconds() {
    return static_cast<int>(std::trunc(Time::time()));
}
}  // namespace

REGISTER_COMPONENT(GUI_Controller) {
    using G = GUI_Controller;
    type.Field("originalWidth", &G::originalWidth)
        .Field("originalHeight", &G::originalHeight)
        .Field("scale", &G::scale)
        .Field("pause", &G::pause)
        .Field("adstatus", &G::adstatus)
        .Field("calledOnce", &G::calledOnce)
        .Field("pausebtnstyle", &G::pausebtnstyle)
        .Field("resumestyle", &G::resumestyle)
        .Field("retrystyle", &G::retrystyle)
        .Field("nextstyle", &G::nextstyle)
        .Field("homestyle", &G::homestyle)
        .Field("textstyle", &G::textstyle)
        .Field("bulletstyle", &G::bulletstyle)
        .Field("titlestyle", &G::titlestyle)
        .Field("BG", &G::BG)
        .Field("counterbg", &G::counterbg)
        .Field("healthbg", &G::healthbg)
        .Field("ammobg", &G::ammobg)
        .Field("joystick", &G::joystick)
        .Field("playerRadarScript", &G::playerRadarScript)
        .Field("hint1", &G::hint1)
        .Field("hint2", &G::hint2)
        .Field("hint3", &G::hint3)
        .Field("hint4", &G::hint4)
        .Field("hint5", &G::hint5)
        .Field("hint6", &G::hint6)
        .Field("hintno", &G::hintno)
        .Method("MissionSuccessAfterWait", &G::MissionSuccessAfterWait);
}

REGISTER_COMPONENT(GUI_Controllerr) {
    using G = GUI_Controllerr;
    type.Field("originalWidth", &G::originalWidth)
        .Field("originalHeight", &G::originalHeight)
        .Field("start", &G::start)
        .Field("a", &G::a)
        .Field("timeCount", &G::timeCount)
        .Field("timeraudio", &G::timeraudio)
        .Field("level", &G::level)
        .Field("savedlevel", &G::savedlevel)
        .Method("overmethod", &G::overmethod)
        .Method("earnings", &G::earnings)
        .Method("CheckLevel", &G::CheckLevel)
        .Method("waittoshow", &G::waittoshow);
}

// --- GUI_Controller: lifecycle and the success test

void GUI_Controller::Awake() {
    hint1 =
        "strafing can be used during gun- \nfights. Strafe to avoid heavy damage\nwhenever "
        "possible.";
    hint2 =
        "Hiding behind walls will help you\navoid enemy fire. Use cover behined\nwalls when "
        "fightining.";
    hint3 = "Rifles are powerful than pistols. \nuse them as much as u can.";
    hint4 = "Take out one enemy at a time. \ndon't over burden yourself.";
    hint5 = "Flee contact if you are taking \ntoo much damage and re work \nyour attack strategy.";
    hint6 = "Real soldiers never give up. if \nyou fail, try again until you \nsucceed.";
    PickTip();
    adstatus   = true;
    calledOnce = true;
    pause      = false;
    Time::SetTimeScale(1);
    resume         = true;
    missionfailed  = false;
    missionSuccess = false;
}

void GUI_Controller::Start() {
    // The kill count is cleared before the first Update, so the last mission's total cannot
    // trigger a success at once.
    KilledAnimals  = 0;
    pause          = false;
    adstatus       = true;
    resume         = true;
    missionfailed  = false;
    missionSuccess = false;
}

void GUI_Controller::Update() {
    // Passing the target counts as well as meeting it, since several kills can land between two
    // frames. calledOnce is true until the coroutine has been started; clearing it keeps later
    // frames, where the count still stands, from starting another.
    if (calledOnce && KilledAnimals >= GameController::enemiesShouldDie) {
        StartCoroutine(MissionSuccessAfterWait());
        calledOnce = false;
    }
}

// A failure during the wait does not stop it: success overrides the failure.
Routine GUI_Controller::MissionSuccessAfterWait() {
    co_await WaitForSeconds{1};
    resume         = false;
    missionfailed  = false;
    missionSuccess = true;
}

void GUI_Controller::PickTip() {
    // The number stands for one of hint1 to hint6, so the bounds must change along with the set of
    // tips.
    hintno = Random::Range(1, 7);
}

void GUI_Controller::ShowJoystick(bool on) {
    if (joystick) {
        joystick->SetActive(on);
    } else if (!warnedJoystick_) {
        warnedJoystick_ = true;
        Log::Warning("GUI_Controller on '{}': joystick is not set; the stick is left alone",
                     name());
    }
}

// --- GUI_Controllerr

void GUI_Controllerr::Awake() {
    timerstop = false;
    gameover  = true;
    Time::SetTimeScale(1);
    missionfailed  = false;
    missionsuccess = false;
    start          = true;
}

void GUI_Controllerr::Start() {
    // Until overmethod runs half a second later, start and gameover stay true and the countdown is
    // held.
    Invoke("overmethod", 0.5f);
}

void GUI_Controllerr::overmethod() {
    start    = false;
    gameover = false;
}

void GUI_Controllerr::Update() {
    if (start) {
        // Stamped again on each frame while start is set, so the countdown is measured from the
        // last frame before the release and not from the scene's load.
        a = WholeSeconds();
        return;
    }
    // With a limit of 60, a at 12 and the clock at 20.7, the result is 60 - (20 - 12) = 52.
    // Setting timerstop freezes timeCount but not the clock, so the stopped seconds are taken off
    // once it clears.
    if (!gameover && !timerstop) timeCount = time_Limit - (WholeSeconds() - a);
    if (PlayerPrefs::GetInt("FX", 0) != 1) return;
    if (!timeraudio) {
        if (!warnedAudio_)
            Log::Warning("GUI_Controllerr on '{}': timeraudio is not set; no warning sound",
                         name());
        warnedAudio_ = true;
        return;
    }
    // The object is on for the values 4 down to 0, and off below zero or while gameover is set.
    timeraudio->SetActive(!gameover && timeCount >= 0 && timeCount <= 4);
}

void GUI_Controllerr::earnings(int money) {
    if (Coins::earning < money) PlayerPrefs::SetInt("Earnings", money);
}

void GUI_Controllerr::CheckLevel() {
    // Replaying an earlier level keeps the stored progress: with savedlevel 5, level 3 writes
    // nothing and level 6 stores 6.
    if (savedlevel < level) PlayerPrefs::SetInt("LastLevel", level);
}

void GUI_Controllerr::waittoshow() {
    FPSInputController::firecount = 0;
}
