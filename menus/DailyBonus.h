#pragma once
// One day of the daily-bonus calendar: its tile dims, glows or shows a tick for its state, and
// holds the popup that names the day's reward after a claim.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

class DailyBonus : public Behaviour {
    COMPONENT(DailyBonus, Behaviour)
  public:
    enum class ClaimState : std::int32_t {
        claimed         = 0,
        readyToclaim    = 1,
        notReadyToClaim = 2,
    };

    static constexpr float kDimmedAlpha = 0.35f;  // claimed and later days

    Ref<CanvasGroup> content;  // its alpha dims the tile
    Ref<GameObject>  glow;
    Ref<GameObject>  claimedTick;
    Ref<GameObject>  popUp;
    ClaimState       _claimState = ClaimState::notReadyToClaim;

    void StateUpdate();  // shows the tile for _claimState
    void ShowPopUpView(bool show);
};
