#pragma once
// Engine internals of the UI module: the per-frame pass (scalers, layout groups, rectangles into
// transforms, fades), the enabled canvases in drawing order, the pointers of the event system and
// the immediate-mode GUI's frame. Game code never includes this.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUI.h"
#include "engine/ui/MiniMap.h"
#include "engine/ui/PointerEventData.h"

class Canvas;
class Graphic;
class RectTransform;
class ScrollRect;

namespace engine::ui {
// What the canvas groups above an object allow.
struct GroupState {
    float alpha          = 1;
    bool  interactable   = true;
    bool  blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& go);
}  // namespace engine::ui

class UIService {
  public:
    static UIService& Get();

    // --- Canvases
    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);
    // Root canvases (and nested ones that override sorting) in drawing order, bottom first.
    const std::vector<Canvas*>& SortedCanvases();
    void                        LayoutAll();
    // Raycast-target graphics a screen point hits, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out, bool firstOnly = false);
    // Game code may have changed the tree: the next cast walks it again.
    void Invalidate() { ++callbacks_; }

    // --- Event system
    struct Pointer {
        PointerEventData data;
        bool             down     = false;
        bool             released = false;  // went up: dropped on the next frame
        bool             isTouch  = false;
    };
    Pointer&         PointerFor(int id);
    const Pointer*   FindPointer(int id) const;
    void             Press(int id, Vector2 position);
    void             Move(int id, Vector2 position);
    void             Release(int id);
    void             DropReleasedPointers();
    void             ProcessInput();  // one frame of touches and the mouse from Input
    Ref<GameObject>  selected;
    Ref<EventSystem> current;
    int              dragThreshold = 10;

    // --- Immediate-mode GUI
    GUIRecord&             NextRecord();
    std::vector<GUIRecord> records;
    size_t                 usedRecords = 0;              // records of the pass in progress
    std::vector<Vector2>   pendingClicks, activeClicks;  // GUI pixels, origin top-left
    struct PendingText {
        Vector2     point;
        std::string text;
    };
    std::vector<PendingText> pendingTexts;

    // --- Minimap markers
    engine::detail::LiveList<MiniMapMarker> markers;  // enabled, in order of enabling

    void Reset();

  private:
    // A graphic in drawing order, with what the tree above it decided.
    struct Drawn {
        Graphic*       graphic;
        RectTransform* rect;
        Canvas*        root;
        int            depth;
        bool           hittable;  // raycast target under groups that block and keep alpha
        bool           hasRect;   // `own` holds its rectangle (laid out in this walk)
        Rect           own;
    };
    struct Walk;

    UIService();
    void BeginGUIFrame();
    void EndGUIFrame();
    void MediaPass();
    void Layout(bool fades);
    void Collect(bool layout, bool fades = false);
    void Visit(Transform& t, const Rect* parentRect, bool collect, engine::ui::GroupState groups,
               Walk& walk);
    void HandleEnterExit(Pointer& p, const Ref<GameObject>& over);
    Ref<GameObject> RaycastTop(Pointer& p);

    engine::detail::LiveList<Canvas, Canvas*> canvases_;  // enabled canvases, in order of enabling
    std::vector<Canvas*>                      sorted_;
    std::vector<int>                          keys_;     // sibling paths of the sorted canvases
    std::vector<size_t>                       keySpan_;  // where each canvas's path starts in keys_
    std::vector<size_t>                       order_;    // sort scratch, kept to avoid allocations
    std::vector<Canvas*>                      scratch_;
    std::list<Pointer>           pointers_;  // a list: callbacks may add pointers meanwhile
    std::vector<Drawn>           drawn_;
    std::vector<RaycastResult>   hits_;
    std::vector<Ref<ScrollRect>> scrolled_;
    Vector2                      lastMouse_{0, 0};
    // The drawing order stays usable until a callback runs or a frame passes.
    std::uint64_t callbacks_ = 0, drawnAt_ = ~0ull;
    int           drawnFrame_ = -1;
};

namespace engine::ui {

// The screen in pixels.
Vector2 ScreenSize();

// Pointer callbacks, by bit.
enum PointerHandler : unsigned {
    kPointerDown  = ::kOnPointerDown,
    kPointerUp    = ::kOnPointerUp,
    kPointerClick = ::kOnPointerClick,
    kPointerEnter = ::kOnPointerEnter,
    kPointerExit  = ::kOnPointerExit,
    kBeginDrag    = ::kOnBeginDrag,
    kDrag         = ::kOnDrag,
    kEndDrag      = ::kOnEndDrag,
};
// The pointer callbacks a component overrides.
unsigned HandlersOf(Component& c);
// The first object from `start` up its parents that handles the callback; none when no object does.
Ref<GameObject> HandlerObject(const Ref<GameObject>& start, PointerHandler kind);
// Calls the callback on the active components of that object that override it.
void Deliver(GameObject& go, PointerHandler kind, const PointerEventData& data);
// HandlerObject, then Deliver; returns the object that took it.
Ref<GameObject> DeliverUp(const Ref<GameObject>& start, PointerHandler kind,
                          const PointerEventData& data);

// The length of a rich-text tag starting at s[i], 0 when none does.
size_t RichTagLength(const std::string& s, size_t i);

}  // namespace engine::ui
