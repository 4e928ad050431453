#include "hud/GUI_Controller.h"

#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {
// The flags live for the whole run; only a program restart (Engine::Reset) starts them again.
const int resetHook = EngineHooks::reset().Add([] {
    GUI_Controller::resume          = false;
    GUI_Controller::missionfailed   = false;
    GUI_Controller::missionSuccess  = false;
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
}  // namespace

void GUI_Controllerr::Awake() {
    timerstop = false;
    gameover  = true;
    Time::SetTimeScale(1);
    missionfailed  = false;
    missionsuccess = false;
    start          = true;
}

void GUI_Controllerr::Start() {
    Invoke("overmethod", 0.5f);
}

void GUI_Controllerr::overmethod() {
    start    = false;
    gameover = false;
}

REGISTER_COMPONENT(GUI_Controllerr) {
    type.Method("overmethod", &GUI_Controllerr::overmethod);
}
