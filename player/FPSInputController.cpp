/*
 * Reduces the frame's touches to one look drag. Update polls them through TrackTouches, which
 * keeps the owning finger in currPanningID and the waiting one in secPanningID. A Press call on
 * touchMove marks where a finger starts, and a Drag call returns the movement that becomes the
 * result. That result is written into FPSController's fields, which its own Update reads, so the
 * two components share no call, only the stored values.
 */
#include "player/FPSInputController.h"

#include <fmt/format.h>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "hud/GUIManagerInGame.h"
#include "hud/GUI_Controller.h"
#include "player/FPSController.h"
#include "player/PlayerShared.h"

FPSInputController::FPSInputController()                          = default;
FPSInputController::FPSInputController(const FPSInputController&) = default;
FPSInputController::~FPSInputController()                         = default;

void FPSInputController::Awake() {
    if (!FPSmotor) FPSmotor = GetComponent<FPSController>();
}

void FPSInputController::Start() {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    touchMove     = TouchScreenVal(Rect(0, 0, w, h));
    touchAim      = TouchScreenVal(Rect(w / 2, 0, w, h));
    touchShoot    = TouchScreenVal(Rect(w - 200, h - 200, 200, 200));
    touchZoom     = TouchScreenVal(Rect(w - 400, h - 200, 200, 200));
    // These two are static and outlast the component, so each Start puts them back.
    firestatus    = false;
    firecount     = 0;
}

void FPSInputController::OnGUI() {
    scale = Vector3(static_cast<float>(Screen::width()) / originalWidth,
                    static_cast<float>(Screen::height()) / originalHeight, 1);
}

void FPSInputController::Log(const std::string& text) const {
    auto screens = GUIManagerInGame::instance;
    if (screens && screens->LogText) screens->LogText->text = text;
}

void FPSInputController::Update() {
    // FPSController applies whatever drag is stored in it each time it turns, so a failed mission
    // stores a zero instead of just returning; the last drag would otherwise stay there.
    if (player::MissionFailed()) {
        if (FPSmotor) {
            FPSmotor->mouseDirection = Vector2(0, 0);
            FPSmotor->mouseUsed      = true;
        }
        return;
    }
    // The older HUD object clears its game-over flag half a second after it starts.
    if (GUI_Controllerr::gameover || !player::ScreenInGame()) return;
    if (!panning) Log(fmt::format("Not Panning {}", currPanningID));
    const Vector2 delta = TrackTouches();
    if (FPSmotor) {
        FPSmotor->mouseDirection = delta;
        // The test is on the squared length, so a drag shorter than 0.00001 counts as none.
        // FPSController::Turn then takes its other branch, where a zero drag leaves the yaw and
        // pitch where the last frame put them, apart from the sway.
        FPSmotor->mouseUsed      = delta.x * delta.x + delta.y * delta.y >= 1e-10f;
    }
}

// A finger counts for the look when it went down on UI and the event system selected the look
// area for it.
bool FPSInputController::OnLookArea(int fingerId) const {
    auto events = EventSystem::current();
    if (!events || !events->IsPointerOverGameObject(fingerId)) return false;
    auto selected = events->currentSelectedGameObject();
    return selected && selected->CompareTag("Panning");
}

// Finger identifiers beyond the tracker's five slots share them.
int FPSInputController::Slot(int fingerId) {
    // With five slots, finger 7 uses slot 2. Negative identifiers are caught first because % keeps
    // the sign: -1 % 5 is -1, not a valid slot.
    return fingerId < 0 ? 0 : fingerId % TouchScreenVal::kSlots;
}

Vector2 FPSInputController::TrackTouches() {
    Vector2    delta(0, 0);
    const auto touches = Input::touches();  // a copy: the handlers below may log
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                // Passing this check also proves that there is a current event system, which the
                // name test further down relies on when it uses current() without a null check.
                if (!OnLookArea(t.fingerId)) break;
                // The first finger becomes the owner. A later one is only remembered, and only if
                // the selected object is also named "Panning"; a third finger replaces the second
                // as the one waiting.
                if (!panning) {
                    panning       = true;
                    currPanningID = t.fingerId;
                    touchMove.OnDragDirection(t.position, true, Slot(t.fingerId),
                                              TouchScreenVal::Press);
                } else if (auto selected = EventSystem::current()->currentSelectedGameObject();
                           selected && selected->name == "Panning") {
                    secPanningID = t.fingerId;
                }
                break;
            case TouchPhase::Moved:
                Log(fmt::format("Moved ID: {} PanID: {} {} SecPanID:{}", t.fingerId, currPanningID,
                                panning ? "True" : "False", secPanningID));
                if (panning && t.fingerId == currPanningID)
                    delta = touchMove.OnDragDirection(t.position, true, Slot(t.fingerId),
                                                      TouchScreenVal::Drag);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (panning && t.fingerId == currPanningID) {
                    // With no finger waiting the look ends; otherwise the waiting finger becomes
                    // the owner and panning stays true throughout.
                    if (secPanningID < 0) {
                        panning       = false;
                        currPanningID = -1;
                    } else {
                        Invoke("PanSecIDAssign", 0.1f);
                        currPanningID = secPanningID;
                        secPanningID  = -1;
                    }
                    // This loop must come before the one below. If fingers 0 and 1 are down and 0
                    // lifts, slots 0 and 1 both get the lifted finger's position, and then slot 1
                    // is pressed again at finger 1's own.
                    for (int i = 0; i < static_cast<int>(touches.size()); ++i)
                        touchMove.OnDragDirection(t.position, true, i, TouchScreenVal::Press);
                    // The finger taking over starts from where it is, so the view does not jump.
                    for (const Touch& next : touches)
                        if (next.fingerId == currPanningID)
                            touchMove.OnDragDirection(next.position, true, Slot(next.fingerId),
                                                      TouchScreenVal::Press);
                } else if (t.fingerId == secPanningID) {
                    // The waiting finger lifted first, so it must not be handed the look later.
                    secPanningID = -1;
                }
                break;
            default:
                break;
        }
    }
    return delta;
}

REGISTER_COMPONENT(FPSInputController) {
    using F = FPSInputController;
    type.Field("FPSmotor", &F::FPSmotor)
        .Field("enablePanning", &F::enablePanning)
        .Method("EnablePanning", &F::EnablePanning)
        .Method("PanSecIDAssign", &F::PanSecIDAssign);
}
