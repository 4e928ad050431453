/*
 * Forwards pointer, selection and raycast work to UIService, which holds the state shared here:
 * the current event system, the selected object and the pointers by id. The component side claims
 * the current role when enabled and hands it on when disabled, and only the current event system
 * drives ProcessInput from Update. The static calls bypass Update and use Press, Move and Release
 * directly. Those that take a point or a target run LayoutAll first, so the hit test works on
 * up-to-date rectangles.
 */
#include "engine/ui/EventSystem.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIService.h"

REGISTER_COMPONENT(EventSystem) {
    type.Field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject)
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents)
        .ExecutionOrder(-1000);  // pointers before the game's Updates read them
}
REGISTER_COMPONENT(StandaloneInputModule) {}
REGISTER_COMPONENT(GraphicRaycaster) {
    type.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

Ref<EventSystem> EventSystem::current() {
    // A reference into the service, so clearing it empties the shared slot for later readers too.
    Ref<EventSystem>& c = UIService::Get().current;
    if (!c) c = nullptr;  // let go of a destroyed one
    return c;
}

void EventSystem::OnEnable() {
    UIService& ui = UIService::Get();
    ui.current    = Ref<EventSystem>(this);
    // An existing selection wins: enabling another event system does not move it.
    if (firstSelectedGameObject && !ui.selected) ui.selected = firstSelectedGameObject;
}

void EventSystem::OnDisable() {
    UIService& ui = UIService::Get();
    if (ui.current.get() != this) return;
    ui.current = nullptr;
    // The role was cleared first, so it stays empty when no other is enabled. There is no break:
    // among several, the last one found takes over.
    for (const Ref<EventSystem>& other : FindObjectsOfType<EventSystem>())
        if (other.get() != this && other->enabled()) ui.current = other;
}

void EventSystem::Update() {
    UIService& ui = UIService::Get();
    // Each enabled event system gets its own Update; without this test the same input would be
    // processed once per system.
    if (ui.current.get() != this) return;
    // Copied before ProcessInput, so a changed threshold already counts for this frame's drags.
    ui.dragThreshold = pixelDragThreshold;
    ui.ProcessInput();
}

Ref<GameObject> EventSystem::currentSelectedGameObject() const {
    Ref<GameObject>& s = UIService::Get().selected;
    if (!s) s = nullptr;
    return s;
}

void EventSystem::SetSelectedGameObject(const Ref<GameObject>& selected) {
    UIService::Get().selected = selected;
}

bool EventSystem::IsPointerOverGameObject() const {
    // The mouse goes by pointer id -1.
    return IsPointerOverGameObject(-1);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const UIService::Pointer* p = UIService::Get().FindPointer(pointerId);
    return p && p->data.pointerEnter;
}

void EventSystem::RaycastAll(const PointerEventData&     eventData,
                             std::vector<RaycastResult>& results) const {
    UIService::Get().Invalidate();  // game code may have changed the tree since the last cast
    UIService::Get().RaycastAll(eventData.position, results);
}

// --- Injection -----------------------------------------------------------------------------

Ref<GameObject> EventSystem::Raycast(Vector2 screenPoint) {
    UIService& ui = UIService::Get();
    ui.LayoutAll();
    std::vector<RaycastResult> hits;
    ui.RaycastAll(screenPoint, hits);
    return hits.empty() ? Ref<GameObject>() : hits.front().gameObject;
}

Ref<GameObject> EventSystem::TapAt(Vector2 screenPoint, int pointerId) {
    UIService& ui = UIService::Get();
    ui.LayoutAll();
    ui.Press(pointerId, screenPoint);
    // Read between Press and Release, while the press is still held, and copied, because the
    // pointer is dropped below.
    const Ref<GameObject> pressed = ui.PointerFor(pointerId).data.pointerPress;
    ui.Release(pointerId);
    ui.DropReleasedPointers();
    return pressed;
}

bool EventSystem::Tap(const Ref<GameObject>& target, int pointerId) {
    if (!target || !target->activeInHierarchy()) {
        Log::Warning("EventSystem: cannot tap '{}': it is gone or inactive",
                     target ? target->name : std::string("(none)"));
        return false;
    }
    UIService& ui = UIService::Get();
    ui.LayoutAll();
    Ref<RectTransform> rt = target->GetComponent<RectTransform>();
    if (!rt) {
        Log::Warning("EventSystem: cannot tap '{}': it has no RectTransform", target->name);
        return false;
    }
    // On a screen-space canvas world units are screen pixels, so this centre is already a screen
    // point.
    Vector2     point  = rt->WorldRect().center();
    Ref<Canvas> canvas = target->GetComponentInParent<Canvas>();
    if (canvas && !canvas->rootCanvas()->isScreenSpace()) {
        Ref<Camera> cam =
            canvas->rootCanvas()->worldCamera ? canvas->rootCanvas()->worldCamera : Camera::main();
        // On a world-space canvas the centre is the midpoint of two opposite corners, which also
        // holds for a rotated rectangle: (0,0,5) and (4,2,5) give (2,1,5). The camera then
        // projects it to the screen.
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        if (cam) {
            const Vector3 s = cam->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
            point           = Vector2(s.x, s.y);
        }
    }
    ui.Press(pointerId, point);
    // The object under the press, not the one that handled it: the question here is where the tap
    // landed.
    const Ref<GameObject> hit = ui.PointerFor(pointerId).data.rawPointerPress;
    ui.Release(pointerId);
    ui.DropReleasedPointers();
    if (!hit) return false;
    // Climbs from the hit object, so a tap on a button's label counts for the button. If something
    // else covers the target the result is false, yet that object has already received the press
    // and release.
    for (const Transform* t = &hit->GetTransform(); t; t = t->Parent())
        if (&t->Owner() == target.get()) return true;
    return false;
}

void EventSystem::PointerDown(int pointerId, Vector2 screenPoint) {
    UIService::Get().LayoutAll();
    UIService::Get().Press(pointerId, screenPoint);
}

void EventSystem::PointerMove(int pointerId, Vector2 screenPoint) {
    UIService::Get().LayoutAll();
    UIService::Get().Move(pointerId, screenPoint);
}

void EventSystem::PointerUp(int pointerId) {
    UIService::Get().Release(pointerId);
}
