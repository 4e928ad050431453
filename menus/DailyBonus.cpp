/*
 * Turns one calendar tile's claim state into what is shown; the owner sets _claimState and then
 * calls StateUpdate, because the assignment alone changes nothing on screen.
 */
#include "menus/DailyBonus.h"

#include "engine/core/TypeRegistry.h"
#include "menus/MenuWidgets.h"

using menus::Show;

REGISTER_COMPONENT(DailyBonus) {
    type.Field("content", &DailyBonus::content)
        .Field("glow", &DailyBonus::glow)
        .Field("claimedTick", &DailyBonus::claimedTick)
        .Field("popUp", &DailyBonus::popUp)
        .Field("_claimState", &DailyBonus::_claimState)
        .Method("StateUpdate", &DailyBonus::StateUpdate)
        .Method("ShowPopUpView", &DailyBonus::ShowPopUpView);
}

void DailyBonus::StateUpdate() {
    // For notReadyToClaim both glow and tick are off, so dimming alone marks the day.
    const bool ready = _claimState == ClaimState::readyToclaim;
    Show(glow, ready);
    Show(claimedTick, _claimState == ClaimState::claimed);
    if (content) content->SetAlpha(ready ? 1.0f : kDimmedAlpha);
}

void DailyBonus::ShowPopUpView(bool show) {
    Show(popUp, show);
}
