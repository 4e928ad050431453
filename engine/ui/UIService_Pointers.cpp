// The event system's pointers: presses, moves and releases turned into pointer callbacks.

#include "engine/base/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIService.h"

using engine::detail::TypeOf;

namespace engine::ui {

namespace {

using Handler = void (Component::*)(const PointerEventData&);
// Ties one callback bit to the member function Deliver calls for it and the name it passes to
// Guarded.
struct HandlerInfo {
    PointerHandler bit;
    Handler        method;
    const char*    name;
};
// Deliver finds its method by searching this table, so a new callback kind needs a row here before
// it can be delivered.
constexpr HandlerInfo kHandlers[] = {
    {kPointerDown, &Component::OnPointerDown, "OnPointerDown"},
    {kPointerUp, &Component::OnPointerUp, "OnPointerUp"},
    {kPointerClick, &Component::OnPointerClick, "OnPointerClick"},
    {kPointerEnter, &Component::OnPointerEnter, "OnPointerEnter"},
    {kPointerExit, &Component::OnPointerExit, "OnPointerExit"},
    {kBeginDrag, &Component::OnBeginDrag, "OnBeginDrag"},
    {kDrag, &Component::OnDrag, "OnDrag"},
    {kEndDrag, &Component::OnEndDrag, "OnEndDrag"},
};

bool Active(const Component& c) {
    return !c.IsDestroyed() && c.Owner().activeInHierarchy() && c.IsEnabledSelf();
}

}  // namespace

// The mask belongs to the type, so all instances of a component class report the same callbacks,
// whatever their state; callers combine it with Active.
unsigned HandlersOf(Component& c) {
    return c.Type().pointerCallbacks;
}

namespace {

bool Handles(GameObject& go, PointerHandler kind) {
    for (const Ref<Component>& c : go.Components())
        if (Active(*c) && (HandlersOf(*c) & kind)) return true;
    return false;
}

}  // namespace

// Climbs from the start object itself to the nearest one with an active component for this
// callback. If a cast hits a label inside a button and only the button handles clicks, the result
// is the button. Null means nothing on the path handles it.
Ref<GameObject> HandlerObject(const Ref<GameObject>& start, PointerHandler kind) {
    if (!start) return nullptr;
    for (Transform* t = &start->GetTransform(); t; t = t->Parent())
        if (Handles(t->Owner(), kind)) return Ref<GameObject>(&t->Owner());
    return nullptr;
}

// Calls every active handler on this one object and does not climb; DeliverUp or the caller picks
// the object first.
void Deliver(GameObject& go, PointerHandler kind, const PointerEventData& data) {
    UIService::Get().Invalidate();  // what the callbacks change, the next cast sees
    const HandlerInfo* info = nullptr;
    // The match is exact, so kind must be a single bit: two bits combined would find no row.
    for (const HandlerInfo& h : kHandlers)
        if (h.bit == kind) info = &h;
    // Keeps the object alive through the loop even if a callback drops the last other reference to
    // it.
    Ref<GameObject> hold(&go);
    // Index by index: a callback may add or remove components.
    for (size_t i = 0; i < go.Components().size(); ++i) {
        Ref<Component> c = go.Components()[i];
        // Checked again for each component, because an earlier callback in this loop may have
        // disabled or destroyed a later one.
        if (!Active(*c) || !(HandlersOf(*c) & kind)) continue;
        detail::Guarded(*c, info->name, [&] { ((*c).*(info->method))(data); });
        if (go.IsDestroyed()) return;
    }
}

Ref<GameObject> DeliverUp(const Ref<GameObject>& start, PointerHandler kind,
                          const PointerEventData& data) {
    Ref<GameObject> target = HandlerObject(start, kind);
    if (target) Deliver(*target, kind, data);
    return target;
}

}  // namespace engine::ui

using namespace engine::ui;

namespace {

// Unlike HandlerObject, this accepts disabled or inactive selectables; only destroyed ones are
// passed over.
Ref<GameObject> SelectableObject(const Ref<GameObject>& start) {
    static const TypeInfo& selectable = TypeOf<Selectable>();
    if (!start) return nullptr;
    for (Transform* t = &start->GetTransform(); t; t = t->Parent())
        for (const Ref<Component>& c : t->Owner().Components())
            if (!c->IsDestroyed() && c->Type().IsA(selectable)) return Ref<GameObject>(&t->Owner());
    return nullptr;
}

bool IsAncestorOrSelf(const GameObject& a, const GameObject& b) {
    for (const Transform* t = &b.GetTransform(); t; t = t->Parent())
        if (&t->Owner() == &a) return true;
    return false;
}

}  // namespace

// Creates the pointer on first use. Ids from 0 up are fingers; the mouse uses -1 and so is not a
// touch.
UIService::Pointer& UIService::PointerFor(int id) {
    for (Pointer& p : pointers_)
        if (p.data.pointerId == id) return p;
    pointers_.emplace_back();
    pointers_.back().data.pointerId = id;
    pointers_.back().isTouch        = id >= 0;
    return pointers_.back();
}

// Looks up without creating, which lets ProcessInput recognise a finger it has not seen pressed.
const UIService::Pointer* UIService::FindPointer(int id) const {
    for (const Pointer& p : pointers_)
        if (p.data.pointerId == id) return &p;
    return nullptr;
}

// A miss stores a default result, so no hit from an earlier cast lingers in the pointer.
Ref<GameObject> UIService::RaycastTop(Pointer& p) {
    RaycastAll(p.data.position, hits_, true);
    p.data.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
    return p.data.pointerCurrentRaycast.gameObject;
}

// Exit to what the pointer left and enter to what it reached, up to their common parent.
void UIService::HandleEnterExit(Pointer& p, const Ref<GameObject>& over) {
    PointerEventData& d   = p.data;
    Ref<GameObject>   old = d.pointerEnter;
    if (old == over && old) return;
    if (!old && !over) {
        d.pointerEnter = nullptr;
        return;
    }
    // Moving from Panel/A/Label to Panel/B makes Panel the common parent: Label and A get an exit,
    // B gets an enter, and Panel hears nothing. With no common parent the pointer stays null and
    // both walks run to the root.
    const GameObject* common = nullptr;
    if (old && over)
        for (const Transform* t = &old->GetTransform(); t && !common; t = t->Parent())
            if (IsAncestorOrSelf(t->Owner(), *over)) common = &t->Owner();
    if (old) {
        for (Transform* t = &old->GetTransform(); t && &t->Owner() != common; t = t->Parent())
            Deliver(t->Owner(), kPointerExit, d);
    }
    // Set between the two walks, so exit callbacks still read the old object and enter callbacks
    // read the new one.
    d.pointerEnter = over;
    if (over) {
        for (Transform* t = &over->GetTransform(); t && &t->Owner() != common; t = t->Parent())
            Deliver(t->Owner(), kPointerEnter, d);
    }
}

void UIService::Press(int id, Vector2 position) {
    Pointer&          p = PointerFor(id);
    PointerEventData& d = p.data;
    p.down              = true;
    p.released          = false;
    d.delta             = {0, 0};
    d.position          = position;
    d.pressPosition     = position;
    d.eligibleForClick  = true;
    d.dragging          = false;
    d.used              = false;
    d.button            = PointerEventData::InputButton::Left;

    Ref<GameObject> over  = RaycastTop(p);
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    HandleEnterExit(p, over);
    // Pressing outside the selected object's hierarchy clears the selection; pressing another
    // selectable does not select it here.
    if (selected != SelectableObject(over)) selected = nullptr;

    Ref<GameObject> pressed = DeliverUp(over, kPointerDown, d);
    // When nobody takes the press, the object that would take the click is remembered instead,
    // because Release clicks only what pointerPress holds.
    if (!pressed) pressed = HandlerObject(over, kPointerClick);
    const float now = Time::unscaledTime();
    // lastPress is set by a completed click, and the gap runs from press to press in unscaled
    // time. After a clicked mouse press at 10.0 s, one at 10.2 s on the same object counts 2; one
    // at 10.4 s would count 1.
    if (pressed && pressed == d.lastPress && now - d.clickTime < 0.3f)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime       = now;
    d.pointerPress    = pressed;
    d.rawPointerPress = over;
    // Looked up separately from the press, so a scroll view can take the drag that starts on a
    // button inside it.
    d.pointerDrag     = HandlerObject(over, kDrag);
}

void UIService::Move(int id, Vector2 position) {
    Pointer&          p = PointerFor(id);
    PointerEventData& d = p.data;
    d.delta             = position - d.position;
    d.position          = position;
    const bool moved    = d.delta != Vector2(0, 0);
    // A pointer at rest on a valid hit keeps that hit and skips the cast.
    if (moved || !d.pointerCurrentRaycast.isValid()) HandleEnterExit(p, RaycastTop(p));
    if (!p.down || !d.pointerDrag) return;
    if (!d.dragging) {
        const Vector2 travel = position - d.pressPosition;
        // Squared lengths are compared, which avoids a root. With a threshold of 10, a travel of
        // (6, 7) gives 85 and waits, while (6, 8) gives 100 and starts the drag.
        if (glm::dot(travel, travel) < static_cast<float>(dragThreshold * dragThreshold)) return;
        Deliver(*d.pointerDrag, kBeginDrag, d);
        d.dragging = true;
        // A drag takes the press over: the pressed object gets its release and no click.
        if (d.pointerPress && d.pointerPress != d.pointerDrag) {
            Deliver(*d.pointerPress, kPointerUp, d);
            d.eligibleForClick = false;
            d.pointerPress     = nullptr;
            d.rawPointerPress  = nullptr;
        }
    }
    // The move that starts a drag also delivers its first drag callback, right after the begin.
    if (d.dragging && moved && d.pointerDrag) Deliver(*d.pointerDrag, kDrag, d);
}

// Does nothing for an unknown pointer or one that is not down. Callbacks run in the order up,
// click, end drag, and the press state is cleared only afterwards so that they can still read it.
void UIService::Release(int id) {
    Pointer* p = nullptr;
    for (Pointer& q : pointers_)
        if (q.data.pointerId == id) p = &q;
    if (!p || !p->down) return;
    PointerEventData&     d    = p->data;
    const Ref<GameObject> over = RaycastTop(*p);
    if (d.pointerPress) Deliver(*d.pointerPress, kPointerUp, d);
    const Ref<GameObject> clickHandler = HandlerObject(over, kPointerClick);
    // A click needs the release to land on the same handler as the press: sliding off a button
    // before letting go gives it an up but no click.
    if (d.pointerPress && d.pointerPress == clickHandler && d.eligibleForClick) {
        Deliver(*d.pointerPress, kPointerClick, d);
        d.lastPress = d.pointerPress;
    }
    if (d.pointerDrag && d.dragging) Deliver(*d.pointerDrag, kEndDrag, d);
    d.pointerPress     = nullptr;
    d.rawPointerPress  = nullptr;
    d.pointerDrag      = nullptr;
    d.dragging         = false;
    d.eligibleForClick = false;
    p->down            = false;
    if (p->isTouch) {
        HandleEnterExit(*p, nullptr);  // a lifted finger is over nothing
        // Only marked here; the pointer stays findable until the next ProcessInput drops it.
        p->released = true;
    }
}

void UIService::DropReleasedPointers() {
    std::erase_if(pointers_, [](const Pointer& p) { return p.released; });
}

void UIService::ProcessInput() {
    DropReleasedPointers();
    const std::vector<Touch>& touches = Input::touches();
    const Vector3             m       = Input::mousePosition();
    const Vector2             mouse(m.x, m.y);
    const bool                mouseEvent =
        mouse != lastMouse_ || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0);
    // No pointer input, no raycast: a finger held still over what it already hit needs none.
    bool cast = mouseEvent;
    for (const Touch& t : touches) {
        const Pointer* p = FindPointer(t.fingerId);
        cast             = cast || t.phase != TouchPhase::Stationary || !p ||
               !p->data.pointerCurrentRaycast.isValid();
    }
    // With fingers resting and no cast due, the loop below still runs, so Move resets their delta
    // to zero.
    if (!cast && touches.empty()) return;
    if (cast) LayoutAll();  // the casts see this frame's rectangles
    for (size_t i = 0; i < touches.size(); ++i) {
        const Touch t = touches[i];
        switch (t.phase) {
            case TouchPhase::Began:
                Press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger first seen after its Began phase is pressed here, so its later release
                // has a press to end.
                if (!FindPointer(t.fingerId)) Press(t.fingerId, t.position);
                Move(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // Moving first brings the pointer to its final position, which Release then casts
                // from.
                Move(t.fingerId, t.position);
                Release(t.fingerId);
                break;
        }
    }
    if (mouseEvent) {
        if (Input::GetMouseButtonDown(0))
            Press(-1, mouse);
        else
            Move(-1, mouse);
        // Tested apart from the button going down, so a press and release within one frame both
        // take effect.
        if (Input::GetMouseButtonUp(0)) Release(-1);
        lastMouse_ = mouse;
    }
}
