/*
 * Passes requests from the level objects on to the managers of the mission scene. The functions
 * keep no state: each looks up the receiver's instance or object when called, so a manager that
 * appears or goes during the mission is handled. Banner and objective calls go through Objectives,
 * which logs a missing manager once per call. The low-time and arrow calls skip a missing receiver
 * silently.
 */
#include "mission/LevelObjects_Shared.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "hud/GPSIndicator.h"
#include "hud/GUIManagerInGame.h"
#include "mission/Checkpoint.h"
#include "mission/GameController.h"
#include "mission/ObjectivesManager.h"
#include "services/AdButtonScheduling.h"

namespace levelobjects {

std::string CountdownText(float seconds) {
    const int minutes = static_cast<int>(seconds / 60);
    // Both casts cut off the fraction. For 125.7 s the minutes are 2 and the seconds 125 - 120 =
    // 5, giving "02:05".
    const int secs    = static_cast<int>(seconds) - 60 * minutes;
    char      buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, secs);
    return buffer;
}

bool MissionBegun() {
    return GameController::instance && GameController::instance->missionBegun;
}

bool SoundOn() {
    // A preference that was never stored reads as 0 here and counts as sound off.
    return PlayerPrefs::GetInt("soundfx", 0) == 1;
}

void LowTimeWarning(bool on) {
    auto screens = GUIManagerInGame::instance;
    if (!screens) return;
    if (on)
        screens->TriggerLowTime();
    else
        screens->UnTriggerLowTime();
}

void FailMissionAfter(const Component& caller, float seconds) {
    if (auto screens = GUIManagerInGame::instance)
        screens->FailMissionWithWait(seconds);
    else
        LogMissing(caller, "in-mission screen", "the mission does not fail");
}

void RewardOfferLowTime(float secondsLeft) {
    auto offers = AdButtonScheduling::instance;
    if (!offers) return;
    // Both bounds are exclusive: 14.9 sets the mark, while 15, 0 and negative values clear it, so
    // a countdown that has run out does not leave it on.
    if (secondsLeft > 0 && secondsLeft < 15)
        offers->TriggerLowTime();
    else
        offers->UnTriggerLowTime();
}

namespace {

// Looks up the manager and logs when there is none, naming what the caller skips. The empty
// reference it then returns fails the caller's if. The skipped text is built before the lookup, so
// callers pay for that string even when nothing is logged.
Ref<ObjectivesManager> Objectives(const Component& caller, std::string_view skipped) {
    auto objectives = ObjectivesManager::instance;
    if (!objectives) LogMissing(caller, "objectives manager", skipped);
    return objectives;
}

}  // namespace

void Banner(const Component& caller, const std::string& text, float after) {
    if (auto objectives = Objectives(caller, "no banner \"" + text + "\""))
        objectives->ShowNotificiationAlert(text, after);
}

void BannerWithSuffix(const Component& caller, const std::string& text, const std::string& suffix,
                      float after) {
    // Text and suffix are joined just for the log line; the manager receives them as two separate
    // strings.
    if (auto objectives = Objectives(caller, "no banner \"" + text + suffix + "\""))
        objectives->ShowNotificiationAlert(text, suffix, after);
}

void BannerColor(const Component& caller, const std::string& text, float after,
                 const std::string& color) {
    if (auto objectives = Objectives(caller, "no banner \"" + text + "\""))
        objectives->ShowNotificiationAlertColor(text, after, color);
}

void CompleteObjective(const Component& caller, int index) {
    if (auto objectives = Objectives(caller, "objective " + std::to_string(index) + " not ticked"))
        objectives->ObjectiveCompleted(index);
}

std::string ObjectiveText(const Component& caller, int index) {
    auto objectives = Objectives(caller, "no objective text");
    if (!objectives) return {};
    // The size is cast to int so that a negative index is compared as a signed number. With three
    // objectives, indexes 0 to 2 pass and 3 is logged; an empty list rejects even 0.
    if (index < 0 || index >= static_cast<int>(objectives->missionObjectives.size())) {
        LogMissing(caller, "objective " + std::to_string(index), "no objective text");
        return {};
    }
    return objectives->missionObjectives[index].objective;
}

Ref<Checkpoint> TaggedCheckpoint(const Component& caller) {
    auto obj        = GameObject::FindWithTag("Checkpoint");
    // An untagged scene and a tagged object without a Checkpoint give the same empty result and
    // the same log line. Callers must test the returned reference.
    auto checkpoint = obj ? obj->GetComponent<Checkpoint>() : Ref<Checkpoint>();
    if (!checkpoint)
        LogMissing(caller, "object tagged \"Checkpoint\"", "no extraction point shown");
    return checkpoint;
}

void PointArrowAt(const Ref<GameObject>& target) {
    // The target is dereferenced as soon as an indicator exists, so the caller must pass a set
    // reference.
    if (auto arrow = GPSIndicator::instance) arrow->EnableGPSIndicator(target->transform());
}

void HideArrow() {
    if (auto arrow = GPSIndicator::instance) arrow->DisableGPSIndicator();
}

void RemoveChild(const Component& owner, std::string_view path, std::string_view label) {
    if (auto child = owner.transform()->Find(path)) {
        // The name is read for the log before the child is handed to Destroy.
        Log::Info("{} {}", label, child->gameObject()->name);
        Destroy(child->gameObject());
    } else {
        LogMissing(owner, fmt::format("child \"{}\"", path), "nothing removed");
    }
}

void LogMissing(const Component& caller, std::string_view what, std::string_view skipped) {
    Log::Warning("{} on '{}': no {}; {}", caller.TypeName(), caller.name(), what, skipped);
}

}  // namespace levelobjects
