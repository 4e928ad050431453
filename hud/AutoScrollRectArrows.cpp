/*
 * Scrolls the first active chapter view while an arrow is held. The bound methods only record the
 * hold and its direction; Update does the work each frame, choosing the view, moving it and then
 * refreshing the arrows from the new position. The view must be chosen first, because the later
 * steps use it without a null check.
 */
#include "hud/AutoScrollRectArrows.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

REGISTER_COMPONENT(AutoScrollRectArrows) {
    using A = AutoScrollRectArrows;
    type.Field("leftArrow", &A::leftArrow)
        .Field("rightArrow", &A::rightArrow)
        .Field("chapterScrollRects", &A::chapterScrollRects)
        .Field("scrollSpeed", &A::scrollSpeed)
        .Method("StartScrollRight", &A::StartScrollRight)
        .Method("StartScrollLeft", &A::StartScrollLeft)
        .Method("StopScroll", &A::StopScroll);
}

namespace {

// The arrow's icons (every image below it, inactive ones too, but its own background) are
// opaque while it can scroll and clear while it cannot.
void ShowArrow(const Ref<Button>& arrow, bool canScroll) {
    if (!arrow) return;
    arrow->interactable         = canScroll;
    // Null when the arrow has no image of its own; then every image below it is treated as an
    // icon.
    const Ref<Image> background = arrow->GetComponent<Image>();
    for (const Ref<Image>& icon : arrow->GetComponentsInChildren<Image>(true)) {
        if (icon == background) continue;
        icon->color.a = canScroll ? 1.0f : 0.0f;
    }
}

}  // namespace

void AutoScrollRectArrows::StartScrollRight() {
    isHeld    = true;
    moveRight = true;
}

void AutoScrollRectArrows::StartScrollLeft() {
    isHeld    = true;
    moveRight = false;
}

void AutoScrollRectArrows::StopScroll() {
    isHeld = false;
}

void AutoScrollRectArrows::Update() {
    FindActiveScroll();
    // With no active view the arrows keep their last look, and a hold stays recorded for the next
    // view.
    if (!activeScroll) return;
    Scroll();
    UpdateArrows();
}

void AutoScrollRectArrows::FindActiveScroll() {
    activeScroll = nullptr;
    for (const Ref<ScrollRect>& scroll : chapterScrollRects) {
        if (scroll && scroll->gameObject()->activeInHierarchy()) {
            activeScroll = scroll;
            return;
        }
    }
}

void AutoScrollRectArrows::Scroll() {
    if (!isHeld) return;
    // At speed 0.5 a 0.02 s frame moves 0.01, so the full range takes 2 s; from 0.995 the clamp
    // stops it at 1.
    const float step = scrollSpeed * Time::deltaTime() * (moveRight ? 1.0f : -1.0f);
    activeScroll->SetHorizontalNormalizedPosition(
        std::clamp(activeScroll->horizontalNormalizedPosition() + step, 0.0f, 1.0f));
}

void AutoScrollRectArrows::UpdateArrows() {
    const float p = activeScroll->horizontalNormalizedPosition();
    // The small margins let a position within 0.001 of an end count as having reached it.
    ShowArrow(leftArrow, p > 0.001f);
    ShowArrow(rightArrow, p < 0.999f);
}
