#pragma once
// Small helpers shared by the level objects of the missions (hostages, bombs, mines,
// checkpoints, packages and targets): the mission flow they report to, the HUD countdown calls
// and the banners. A missing receiver is logged, naming the caller, and skipped.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Checkpoint;

namespace levelobjects {

// Minutes and seconds of a countdown, each the integer part and at least two digits: 210 s is
// "03:30".
std::string CountdownText(float seconds);

bool MissionBegun();  // GameController says play has begun
bool SoundOn();       // preference "soundfx" is 1

// The HUD's low-time warning on or off; nothing without an in-mission screen (called per frame).
void LowTimeWarning(bool on);
// The in-mission screen's failure `seconds` later; without one it is logged and skipped.
void FailMissionAfter(const Component& caller, float seconds);
// The rewarded-offer scheduler's low-time mark for a running countdown: on between 0 and 15 s.
void RewardOfferLowTime(float secondsLeft);

// Banners and objectives of ObjectivesManager; texts are localized there.
void Banner(const Component& caller, const std::string& text, float after);
void BannerWithSuffix(const Component& caller, const std::string& text, const std::string& suffix,
                      float after);
void BannerColor(const Component& caller, const std::string& text, float after,
                 const std::string& color);
void CompleteObjective(const Component& caller, int index);
std::string ObjectiveText(const Component& caller, int index);  // "" when there is none

// The one object tagged "Checkpoint" of the mission, with its Checkpoint; none is logged.
Ref<Checkpoint> TaggedCheckpoint(const Component& caller);
void            PointArrowAt(const Ref<GameObject>& target);
void            HideArrow();

// Logs `label` + " " + the child's name and destroys the child at `path`; a missing one is logged.
void RemoveChild(const Component& owner, std::string_view path, std::string_view label);

// One line naming the caller's object and type, what is missing and what is skipped.
void LogMissing(const Component& caller, std::string_view what, std::string_view skipped);

}  // namespace levelobjects
