#pragma once
// EventSystem: turns pointers into UI events. Each frame, before other Updates, the current event
// system reads the touches and the mouse from Input (the mouse only when it moved or a button
// changed), casts each against the visible raycast-target graphics from the top of the drawing
// order down, and delivers enter, exit, down, up, click, begin drag, drag and end drag to the
// first object, from the hit one up its parents, that handles the event. No pointer input, no
// raycast. Tests and the console inject pointers with the static calls below, which work with or
// without an event system in the scene.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/PointerEventData.h"

class EventSystem final : public Behaviour {
    COMPONENT(EventSystem, Behaviour)
  public:
    Ref<GameObject> firstSelectedGameObject;
    int             pixelDragThreshold   = 10;  // pixels a press moves before it drags
    bool            sendNavigationEvents = true;

    // The enabled event system, the latest enabled; none when the scene has none.
    static Ref<EventSystem> current();

    Ref<GameObject> currentSelectedGameObject() const;
    void            SetSelectedGameObject(const Ref<GameObject>& selected);

    // Whether the mouse (no argument) or the pointer with that id (a finger id) is over a UI
    // object. A finger counts from the frame it goes down until the frame it goes up, which sees
    // it over nothing. The state is this frame's, from before the game's Updates.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;

    // Every hit at a screen point, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    // --- Injection for tests and the console, delivered at once
    // The topmost raycast-target object at a screen point; none when the point hits no UI.
    static Ref<GameObject> Raycast(Vector2 screenPoint);
    // A press and release at a point (enter, down, up, click); returns the object that took the
    // press, or none.
    static Ref<GameObject> TapAt(Vector2 screenPoint, int pointerId = 0);
    // A tap at the centre of the object's rectangle, through the same path. True when the press
    // landed on the object or below it.
    static bool Tap(const Ref<GameObject>& target, int pointerId = 0);
    static void PointerDown(int pointerId, Vector2 screenPoint);
    static void PointerMove(int pointerId, Vector2 screenPoint);
    static void PointerUp(int pointerId);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

// The standard pointer and keyboard input module of scene data: the event system does the work,
// so this marks the scene object and has no behaviour of its own.
class StandaloneInputModule final : public Behaviour {
    COMPONENT(StandaloneInputModule, Behaviour)
};

// Kept for scene data: a canvas whose raycaster is disabled takes no pointers; a canvas without
// one is hit as usual.
class GraphicRaycaster final : public Behaviour {
    COMPONENT(GraphicRaycaster, Behaviour)
  public:
    bool ignoreReversedGraphics = true;
};
