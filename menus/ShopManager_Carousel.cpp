// ShopManager: the carousel of cards, moved by swipes over the row and by the arrows, one card
// distance per step.

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "menus/GUIManager.h"
#include "menus/MenuWidgets.h"
#include "menus/ShopManager.h"

using menus::Show;

namespace {

constexpr float kSwipe = 10;  // pixels a swipe must exceed

}  // namespace

// --- The frame

void ShopManager::Update() {
    ShowMedals();
    Swipe();
}

// Swipes count once the shop part of the walk-through is done, over the row of the open gun
// panel: a swipe to the left shows the next card.
void ShopManager::Swipe() {
    if (shopTutorial == 0 || !scrollView) return;
    Ref<GUIManager> gui = GUIManager::instance;
    if (!gui || !menus::Shown(gui->gunpannelGui)) return;
    const Vector3 pointer = Input::mousePosition();
    if (!scrollView->ContainsWorldPoint(Vector2(pointer.x, pointer.y))) return;
    if (Input::GetMouseButtonDown(0)) startSwipe = pointer.x;
    if (!Input::GetMouseButtonUp(0)) return;
    endSwipe           = pointer.x;
    const float travel = startSwipe - endSwipe;
    if (travel < -kSwipe && gunIndex > 1)
        GunSetup(-1);
    else if (travel > kSwipe && gunIndex < Slots() - 2)
        GunSetup(1);
}

// --- Moving

// The row scrolls by as many cards as the position really moved, so a call at an end leaves it
// in place.
void ShopManager::GunSetup(int num) {
    const int before = gunIndex;
    gunIndex         = std::clamp(gunIndex + num, 1, std::max(1, Slots() - 2));
    tmpSec           = 0.33f;
    if (gunIndex != before) StartCoroutine(ScrollToNext(gunIndex - before, 0));
    if (gunIndex < 2) {
        Show(prevBtnGun, false);
    } else if (gunIndex >= Slots() - 2) {
        Show(nextBtnGun, false);
    } else {
        Show(prevBtnGun, true);
        Show(nextBtnGun, true);
    }
}

// One share per physics step until `tmpSec` has passed. The shares are equal and add up to
// exactly `num` card distances, so the row stays on its cards however often it scrolls.
Routine ShopManager::ScrollToNext(int num, float secs) {
    const float step  = Time::fixedDeltaTime();
    const float span  = (tmpSec - secs) / step;  // physics steps still to go
    const int   steps = span > 0 ? static_cast<int>(std::ceil(std::min(span, 10000.0f))) : 0;
    const float share = steps > 0 ? dist * static_cast<float>(num) / static_cast<float>(steps) : 0;
    for (int i = 0; i < steps; ++i) {
        co_await WaitForFixedUpdate{};
        if (!contentWeapons) co_return;
        contentWeapons->SetOffsetMin(contentWeapons->offsetMin() + Vector2(share, 0));
        contentWeapons->SetOffsetMax(contentWeapons->offsetMax() + Vector2(share, 0));
    }
}
