/*
 * Runs the per-frame UI pass and keeps the drawing order that raycasts read. The media hook calls
 * Layout, which has Collect sort the canvases and walk each one's tree through Visit; the walk
 * sets rectangles, runs layout groups, advances fades and fills drawn_ from bottom to top. Scroll
 * views met on the way are reported after the walk. RaycastAll reads drawn_ backwards and walks
 * again only when a callback or a new frame has made it stale. The sort and walk buffers are
 * members that are reused, so a later call overwrites their contents.
 */
#include "engine/ui/UIService.h"

#include <algorithm>
#include <numeric>

#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

using engine::detail::TypeOf;
using engine::ui::GroupState;

namespace {
// The service exists from program start, so its frame hooks are in place before the first frame.
[[maybe_unused]] const bool kServiceCreated = (UIService::Get(), true);
}  // namespace

UIService& UIService::Get() {
    static UIService* service = new UIService();  // never destroyed: it holds handles until exit
    return *service;
}

UIService::UIService() {
    // The hooks capture this, which stays valid because the one service is never destroyed.
    EngineHooks::media().Add([this] { MediaPass(); });
    EngineHooks::frameEnd().Add([this] { EndGUIFrame(); });
    EngineHooks::reset().Add([this] { Reset(); });
}

namespace engine::ui {
Vector2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace engine::ui

void UIService::Reset() {
    // sorted_ and drawn_ hold raw pointers into the scene, so they are emptied together with the
    // canvas list. The settings further down return to their starting values.
    canvases_.Clear();
    sorted_.clear();
    keys_.clear();
    keySpan_.clear();
    pointers_.clear();
    drawn_.clear();
    hits_.clear();
    scrolled_.clear();
    selected = nullptr;
    current  = nullptr;
    records.clear();
    usedRecords = 0;
    pendingClicks.clear();
    activeClicks.clear();
    pendingTexts.clear();
    markers.Clear();
    lastMouse_    = {0, 0};
    dragThreshold = 10;
    GUI::matrix   = Matrix4x4(1.0f);
    GUI::color    = Color::white;
    GUI::depth    = 0;
    GUI::enabled  = true;
}

// --- Canvases ------------------------------------------------------------------------------

void UIService::AddCanvas(Canvas& c) {
    canvases_.Add(&c);
}

void UIService::RemoveCanvas(Canvas& c) {
    canvases_.Remove(&c);
}

namespace {

// Looks from the parent upwards, so a canvas does not count itself. It tests only the canvas's own
// enabled flag, not whether its object is active.
bool HasEnabledCanvasAbove(const Transform& t) {
    const TypeInfo& canvasType = TypeOf<Canvas>();
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        for (const Ref<Component>& c : p->Owner().Components())
            if (&c->Type() == &canvasType && !c->IsDestroyed() &&
                static_cast<Canvas*>(c.get())->enabled())
                return true;
    return false;
}

}  // namespace

const std::vector<Canvas*>& UIService::SortedCanvases() {
    sorted_.clear();
    keys_.clear();
    keySpan_.clear();
    for (Canvas* c : canvases_.Items()) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        const Transform& t = c->Owner().GetTransform();
        // A nested canvas that does not override sorting is drawn within the walk of its outer
        // canvas, so it gets no entry of its own.
        if (HasEnabledCanvasAbove(t) && !c->overrideSorting) continue;
        sorted_.push_back(c);
        // The path of sibling indices from the scene root, read bottom-up and then turned.
        const size_t start = keys_.size();
        keySpan_.push_back(start);
        // For sibling index 3 under 0 under 2 in the active scene, this pushes 3, 0, 2 and the
        // scene key 0; reversed, the path reads 0, 2, 0, 3. The scene key thus weighs most, and
        // canvases of the active scene come before those of others.
        for (const Transform* p = &t; p; p = p->Parent()) keys_.push_back(p->GetSiblingIndex());
        const GameObject& root = t.root()->Owner();
        keys_.push_back(root.scene() == &SceneManager::GetActiveScene() ? 0 : 1);
        std::reverse(keys_.begin() + static_cast<std::ptrdiff_t>(start), keys_.end());
    }
    // A closing entry, so that keySpan_[i + 1] is the end of path i for the last canvas too.
    keySpan_.push_back(keys_.size());
    // Order by a permutation, as the paths live apart from the canvases. Paths differ, so the
    // order is total (and std::sort, unlike a stable sort, needs no buffer).
    order_.resize(sorted_.size());
    std::iota(order_.begin(), order_.end(), 0);
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        const Canvas& ca = *sorted_[a];
        const Canvas& cb = *sorted_[b];
        const bool    oa = ca.renderMode == RenderMode::ScreenSpaceOverlay;
        const bool    ob = cb.renderMode == RenderMode::ScreenSpaceOverlay;
        if (oa != ob) return ob;  // overlays draw over everything else
        if (ca.sortingOrder != cb.sortingOrder) return ca.sortingOrder < cb.sortingOrder;
        // A path that is the start of another sorts first, so a parent canvas lies below its
        // nested one when their sorting orders are equal.
        return std::lexicographical_compare(
            keys_.begin() + static_cast<std::ptrdiff_t>(keySpan_[a]),
            keys_.begin() + static_cast<std::ptrdiff_t>(keySpan_[a + 1]),
            keys_.begin() + static_cast<std::ptrdiff_t>(keySpan_[b]),
            keys_.begin() + static_cast<std::ptrdiff_t>(keySpan_[b + 1]));
    });
    scratch_.clear();
    for (size_t i : order_) scratch_.push_back(sorted_[i]);
    sorted_.swap(scratch_);
    return sorted_;
}

// --- The UI pass ---------------------------------------------------------------------------

struct UIService::Walk {
    bool       layout;  // rectangles and layout groups; else drawing order only
    bool       fades;   // advance cross-fades: once a frame, in the UI pass
    Canvas*    root;
    Transform* rootTransform;
    // Shared by the whole walk of one canvas, so it counts collected graphics across all branches;
    // the next canvas starts again at 0.
    int        depth = 0;
    float      dt = 0, unscaledDt = 0;
};

namespace {

// A screen-space root canvas covers the screen: its rectangle is the screen in canvas units and its
// transform maps canvas units to pixels. Returns its rectangle.
Rect FitToScreen(Canvas& canvas, RectTransform& rt) {
    // The scaler runs first, so that a scale factor it sets is the one read below.
    Ref<CanvasScaler> scaler = canvas.GetComponent<CanvasScaler>();
    if (scaler && scaler->enabled()) scaler->Handle();
    const Vector2 screen = engine::ui::ScreenSize();
    const float   s      = canvas.scaleFactor > 0 ? canvas.scaleFactor : 1;
    rt.anchorMin = rt.anchorMax = Vector2(0, 0);
    rt.pivot                    = Vector2(0.5f, 0.5f);
    // On a 1920 x 1080 screen with a factor of 2, the rectangle is 960 x 540 units, centred at
    // pixel (960, 540) with a world scale of 2.
    rt.sizeDelta                = screen / s;
    rt.anchoredPosition         = screen * 0.5f;
    Transform&    t             = canvas.Owner().GetTransform();
    const Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0);
    if (t.position() != centre) t.SetPosition(centre);
    if (t.rotation() != Quat::identity()) t.SetRotation(Quat::identity());
    // The parent's scale is divided out: under a parent scaled by 0.5, a factor of 2 needs a local
    // scale of 4. An axis where the parent's scale is 0 takes the factor itself, avoiding a
    // division by zero.
    const Vector3 parentScale = t.Parent() ? t.Parent()->lossyScale() : Vector3(1, 1, 1);
    const Vector3 scale(parentScale.x != 0 ? s / parentScale.x : s,
                        parentScale.y != 0 ? s / parentScale.y : s,
                        parentScale.z != 0 ? s / parentScale.z : s);
    if (t.localScale() != scale) t.SetLocalScale(scale);
    return rt.rect();
}

}  // namespace

// Visits an object before its children, as they need its rectangle and group state. collect and
// groups are passed by value, so what one branch changes does not reach its siblings; the Walk is
// shared.
void UIService::Visit(Transform& t, const Rect* parentRect, bool collect, GroupState groups,
                      Walk& w) {
    static const TypeInfo& rectType   = TypeOf<RectTransform>();
    static const TypeInfo& graphic    = TypeOf<Graphic>();
    static const TypeInfo& groupType  = TypeOf<CanvasGroup>();
    static const TypeInfo& canvasType = TypeOf<Canvas>();
    static const TypeInfo& layout     = TypeOf<LayoutGroup>();
    static const TypeInfo& scroll     = TypeOf<ScrollRect>();

    GameObject& go = t.Owner();
    if (!go.activeInHierarchy()) return;
    const bool     isRoot     = &t == w.rootTransform;
    RectTransform* rt         = nullptr;
    LayoutGroup*   lg         = nullptr;
    bool           hasGraphic = false;
    for (const Ref<Component>& ref : go.Components()) {
        Component* c = ref.get();
        if (c->IsDestroyed()) continue;
        const TypeInfo& type = c->Type();
        if (&type == &rectType) {
            rt = static_cast<RectTransform*>(c);
        } else if (&type == &groupType) {
            auto* g = static_cast<CanvasGroup*>(c);
            if (!g->enabled()) continue;
            // Dropping the inherited state must come before this group's own values are applied.
            // Alpha 0.8 under a parent at 0.5 gives 0.4, or 0.8 when the parents are ignored.
            if (g->ignoreParentGroups) groups = GroupState{};
            groups.alpha *= std::clamp(g->alpha(), 0.0f, 1.0f);
            groups.interactable   = groups.interactable && g->interactable;
            groups.blocksRaycasts = groups.blocksRaycasts && g->blocksRaycasts;
        } else if (&type == &canvasType && !isRoot) {
            auto* nested = static_cast<Canvas*>(c);
            // A disabled nested canvas hides its tree; one sorting on its own is drawn as its own.
            if (!nested->enabled() || nested->overrideSorting) collect = false;
        } else if (&type == &scroll) {
            auto* sr = static_cast<ScrollRect*>(c);
            // Only noted here, because its event may run game code, which must not happen in the
            // middle of the walk.
            if (w.layout && sr->enabled()) scrolled_.emplace_back(sr);
        } else {
            // One walk up the type's bases finds either role (a type has at most one).
            for (const TypeInfo* base = &type; base; base = base->base) {
                if (base == &graphic) {
                    hasGraphic = true;
                    break;
                }
                if (base == &layout) {
                    lg = static_cast<LayoutGroup*>(c);
                    break;
                }
            }
        }
    }

    Rect        own;
    const Rect* ownRect = nullptr;
    if (rt && w.layout) {  // a layout walk starts only at canvases without one above
        if (!isRoot)
            own = rt->LayoutWithin(parentRect);
        else if (w.root->isScreenSpace())
            own = FitToScreen(*w.root, *rt);
        else
            own = rt->rect();  // a world-space root stays where the scene put it
        ownRect = &own;
    }
    // Runs once this object's rectangle is known and before the children are visited, so their
    // rectangles follow from what the group has set.
    if (w.layout && lg && lg->enabled()) lg->SetLayout();

    if (hasGraphic) {
        // A second pass over the components, because a canvas group or nested canvas may stand
        // after the graphic in the list and still decides its hittable and collect state.
        for (const Ref<Component>& ref : go.Components()) {
            Component* c = ref.get();
            if (c->IsDestroyed() || !c->Type().IsA(graphic)) continue;
            auto* g = static_cast<Graphic*>(c);
            // Comes before the collect test, so fades also advance on disabled graphics and under
            // hidden canvases.
            if (w.fades) g->AdvanceFade(w.dt, w.unscaledDt);
            if (!collect || !g->enabled()) continue;
            const bool hittable = g->raycastTarget && groups.blocksRaycasts && groups.alpha > 0;
            drawn_.push_back({g, rt, w.root, w.depth++, hittable, ownRect != nullptr, own});
        }
    }

    const ChildList& children = t.Children();
    // Children follow their parent in drawn_ and so lie on top of it. They get a null parent
    // rectangle when this object has none or the walk does no layout.
    for (size_t i = 0; i < children.size(); ++i) Visit(*children[i], ownRect, collect, groups, w);
}

void UIService::Collect(bool layout, bool fades) {
    SortedCanvases();
    drawn_.clear();
    // Stamped before the walk, so an Invalidate during it leaves the list marked as stale.
    drawnAt_    = callbacks_;
    drawnFrame_ = Time::frameCount();
    for (Canvas* c : sorted_) {
        Transform& t      = c->Owner().GetTransform();
        const bool nested = HasEnabledCanvasAbove(t);
        // A nested canvas that sorts on its own was laid out with its outer canvas.
        Walk w{layout && !nested, fades && !nested, c, &t};
        w.dt         = Time::deltaTime();
        w.unscaledDt = Time::unscaledDeltaTime();
        // The walk starts at the canvas, so the groups above it are gathered separately.
        const GroupState above =
            t.Parent() ? engine::ui::GroupStateOf(t.Parent()->Owner()) : GroupState{};
        Visit(t, nullptr, true, above, w);
    }
}

void UIService::LayoutAll() {
    // No fades here, so extra layouts within a frame do not speed them up.
    Layout(false);
}

void UIService::Layout(bool fades) {
    Collect(true, fades);
    // Scroll views report a moved content once the layout has settled.
    for (size_t i = 0; i < scrolled_.size(); ++i) {
        // A copied reference and an index, since a listener below may destroy the view or cause
        // scrolled_ to change.
        Ref<ScrollRect> sr = scrolled_[i];
        if (!sr || !sr->IsActiveAndEnabled()) continue;
        sr->SyncScrollbars();
        const Vector2 p = sr->normalizedPosition();
        if (p != sr->lastNormalized_) {
            // (-1, -1) marks a view not yet measured: its first position is stored without raising
            // the event. Storing before Invoke keeps a layout started by a listener from reporting
            // the same change again.
            const bool first    = sr->lastNormalized_ == Vector2(-1, -1);
            sr->lastNormalized_ = p;
            if (!first) sr->onValueChanged.Invoke(p);
        }
    }
    scrolled_.clear();
}

void UIService::RaycastAll(Vector2 point, std::vector<RaycastResult>& out, bool firstOnly) {
    out.clear();
    // This walk does no layout, so its entries have no stored rectangle and are tested through the
    // RectTransform's current state instead.
    if (drawnAt_ != callbacks_ || drawnFrame_ != Time::frameCount()) Collect(false);
    // Backwards, as the last drawn is topmost; firstOnly can therefore stop at the first hit.
    for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it) {
        if (!it->hittable || !it->rect) continue;
        bool hit = false;
        if (!it->root->isScreenSpace())
            hit = it->graphic->Raycast(point);
        else if (it->hasRect)
            hit = it->rect->ContainsWorldPoint(point, it->own);
        else
            hit = it->rect->ContainsWorldPoint(point);
        if (!hit) continue;
        out.push_back({it->graphic->gameObject(), point, it->root->sortingOrder, it->depth});
        if (firstOnly) return;
    }
}

void UIService::MediaPass() {
    // The one layout that advances fades. It comes before the GUI frame begins, so that frame
    // starts with the rectangles up to date.
    Layout(true);
    BeginGUIFrame();
}
