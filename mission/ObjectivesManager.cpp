/*
 * Holds a mission's objective list and shows it in the map panel and in banners. Start cuts the
 * scene's list down to what the mission keeps, writes and translates the texts, then queues the
 * opening banners; each step relies on the one before, since texts and banners are addressed by
 * position in the cut list. Later calls come in through ObjectiveCompleted, which ticks an entry
 * and refreshes the panel, and through the ShowNotificiationAlert methods, which translate a text
 * and show it after a delay. The mission tables at the top are plain data.
 */
#include "mission/ObjectivesManager.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/MiniMap.h"
#include "mission/LevelSoundManager.h"

namespace {

using M = GameState::AllMissions;

M Current() {
    return GameState::GetInstance().currentMission;
}

bool In(M mission, std::initializer_list<M> missions) {
    for (M m : missions)
        if (m == mission) return true;
    return false;
}

// The positions of the scene's three objectives a mission keeps, in order.
std::vector<int> KeptObjectives(M mission) {
    if (In(mission,
           {M::k_JungleNight_Sniper, M::k_CompoundNight_Boss, M::k_CompoundNight_StealthHostage,
            M::k_SeaPortFirst, M::k_SeaPortSniper, M::k_SeaPortEnemySnipers, M::k_SeaPortSniper2,
            M::k_SeaPortEnemyBazookas, M::k_SeaPortNight_CarProtect}))
        return {0, 1};
    // The scene's third objective moves up: after the cut it is at position 1, and texts, banners
    // and ObjectiveCompleted have to use that number.
    if (In(mission, {M::k_JungleDay_Easy, M::k_JungleDay_Endless})) return {0, 2};
    if (In(mission,
           {M::k_PathwayToTunnel_Part1, M::k_PathwayToTunnel_Part2, M::k_PathwayBackwards_Part1,
            M::k_PathwayBackwards_Part2, M::k_JungleNightStealth_Legendary, M::k_SeaPortSecond,
            M::k_SeaPortNight_CarGunners, M::k_SeaPortNight_Flares, M::k_SeaPortNight_Thunder,
            M::k_SeaPortNight_Escape, M::k_JungleNight_Endless, M::k_SeaPort_Endless,
            M::k_SeaPortNight_Endless}))
        return {0};
    // A mission in none of the lists keeps all three, so a new mission with fewer objectives has
    // to be added above.
    return {0, 1, 2};
}

// The mission's objective texts by position in the trimmed list (English, also the terms);
// nullptr keeps the scene's text.
using Texts = std::array<const char*, 3>;

// A row may give fewer than three texts; the rest of the array is filled with nullptr. For
// k_CompoundDay_Bombers, which keeps three objectives, positions 0 and 1 are replaced and position
// 2 keeps the scene's text. As each text is also the localization term, changing its wording here
// changes the term that is looked up.
Texts MissionTexts(M mission) {
    constexpr const char* kThreats = "Eliminate all threats.";
    constexpr const char* kHostile = "Eliminate all hostile threats.";
    switch (mission) {
        case M::k_JungleDay_Easy:
            return {"Eliminate all threats and clear the area."};
        case M::k_PathwayToTunnel_Part1:
            return {"Destroy Landmines and eliminate all hostile threats."};
        case M::k_PathwayToTunnel_Part2:
        case M::k_PathwayBackwards_Part1:
        case M::k_PathwayBackwards_Part2:
            return {kHostile};
        case M::k_TunnelDark:
            return {"Equip night vision goggles.", kHostile,
                    "Go to extraction point outside tunnel entrance."};
        case M::k_JungleNight_First:
            return {"Kill the guard with knife and collect Ammo.", kHostile,
                    "Kill the gunner on roof and equip sniper rifle"};
        case M::k_JungleNight_Getaway:
            return {"Eliminate all attackers to secure vehicle path",
                    "Shoot and destroy all visible landmines",
                    "Reach the extraction point in the escape vehicle"};
        case M::k_CompoundDay_Bombers:
            return {"Eliminate all suicide bombers in the compound.",
                    "Terminate all hostile threats."};
        case M::k_TunnelHostages_Legendary:
            return {"Rescue hostages without alerting enemy.", kHostile,
                    "Get to extraction point."};
        case M::k_JungleDaySniper_Legendary:
            return {"Terminate all hostile threats.",
                    "Reach target point and take position to kill all terrorists."};
        case M::k_JungleNightStealth_Legendary:
            return {"Stealth kill all hostile threats."};
        case M::k_CompoundNight_StealthHostage:
            return {"Rescue hostages in time without tripping alarm.",
                    "Terminate all hostile threats."};
        case M::k_CompoundNight_Documents:
            return {"Eliminate all threats from area one.", "Collect documents from area two.",
                    "Clear the area and reach the extraction point."};
        case M::k_TunnelCollection:
            return {"Collect all 5 packages.", "Clear the tunnel.", "Reach the extraction point."};
        case M::k_TunnelDestruction:
            return {"Destroy all 5 digital equipments in time.", "Clear the tunnel.",
                    "Reach the extraction point in time."};
        case M::k_PathwayDocuments:
            return {"Collect the package at other end.", "Head back to extraction point.",
                    kHostile};
        case M::k_PathwayBlockage:
            return {"Clear the blockage at the end of path.", "Eliminate all enemies.",
                    "Reach the extraction point in time."};
        case M::k_SeaPortFirst:
            return {"Destroy all enemy weapon shipments.", "Eliminate all enemies."};
        case M::k_SeaPortSecond:
            return {"Eliminate all enemies."};
        case M::k_SeaPortSniper:
            return {"Stop enemies from entering warehouse.", kThreats};
        case M::k_SeaPortEnemySnipers:
            return {"Locate and kill all enemy snipers.", kThreats};
        case M::k_SeaPortSniper2:
            return {"Counter enemy snipers.", kThreats};
        case M::k_SeaPortEnemyBazookas:
            return {"Locate and kill all bazooka enemies.", kThreats};
        case M::k_SeaPortNight_CarGunners:
            return {"Destroy 10 Enemies' Armored Vehicles"};
        case M::k_SeaPortNight_CarProtect:
            return {"Protect friendly vehicle", kThreats};
        case M::k_SeaPortNight_Flares:
        case M::k_SeaPortNight_Thunder:
        case M::k_SeaPortNight_Escape:
        case M::k_JungleDay_Endless:
        case M::k_JungleNight_Endless:
        case M::k_SeaPort_Endless:
        case M::k_SeaPortNight_Endless:
            return {kThreats};
        // All entries are nullptr, so every objective keeps its scene text.
        default:
            return {};
    }
}

// One of the first banners of a mission, as data.
struct Opening {
    // Objective takes the text from the record and Label from the map label; Text shows its own
    // literal and VoiceOver plays a sound in place of a banner.
    enum Kind { Objective, Label, Text, VoiceOver } kind;
    // Objectives and labels are counted in the cut list. A Text banner doesn't use it and has 0
    // there.
    int         index;  // objective, label or voice-over
    // Counted from Start, not from the banner before: the k_CompoundDay_Bombers labels with 2 and
    // 8 come 6 s apart.
    float       after;  // s
    // Needed for the Text kind only, where it must not be null because it is turned into a string.
    const char* text = nullptr;
};

struct OpeningRow {
    std::vector<M>       missions;
    std::vector<Opening> banners;  // in order
};

const std::vector<OpeningRow>& OpeningRows() {
    using O                                   = Opening;
    // Built on the first call and kept, so the returned reference stays valid. A mission found in
    // no row opens without a banner.
    static const std::vector<OpeningRow> rows = {
        {{M::k_PathwayToTunnel_Part2, M::k_PathwayBackwards_Part1, M::k_PathwayBackwards_Part2,
          M::k_CompoundNight_StealthHostage, M::k_PathwayRescue_Hostage, M::k_PathwayBlockage},
         {{O::Objective, 0, 1}}},
        {{M::k_JungleDay_Easy},
         {{O::Label, 0, 2},
          {O::Text, 0, 18, "Follow Minimap, <color=red>Red-Dots</color> are Enemies location"}}},
        {{M::k_CompoundDay_Bombers}, {{O::Label, 0, 2}, {O::Label, 1, 8}}},
        {{M::k_TunnelHostages_Legendary},
         {{O::Label, 0, 2}, {O::VoiceOver, 3, 3}, {O::VoiceOver, 4, 7}}},
        {{M::k_JungleNightStealth_Legendary}, {{O::Label, 0, 2}, {O::VoiceOver, 7, 2}}},
        {{M::k_TunnelDestruction, M::k_SeaPortSecond, M::k_SeaPortCollection, M::k_SeaPortSniper,
          M::k_SeaPortSniper2},
         {{O::Objective, 0, 2}}},
        {{M::k_SeaPortNight_CarProtect}, {{O::Objective, 1, 5}}},
    };
    return rows;
}

}  // namespace

void ObjectivesManager::Awake() {
    instance = this;
    // A tagged object replaces the reference set in the scene, even with null if it has no
    // PowerUpNotifier; without a tagged object the scene's reference stays.
    if (auto obj = GameObject::FindWithTag("Objective"))
        notifier = obj->GetComponent<PowerUpNotifier>();
    if (auto obj = GameObject::FindWithTag("Notification"))
        notificiationAlert = obj->GetComponent<PowerUpNotifier>();
}

void ObjectivesManager::Start() {
    ShowTitle();
    // Has to come before UpdateStatus, which hands out the mission's texts by position in the cut
    // list.
    TrimObjectives();
    UpdateStatus();
    // Comes last because the banners read the texts that UpdateStatus has just written and
    // translated.
    ShowFirstBanners();
}

// The heading and the minimap are looked up by object name and filled independently, so one
// missing still leaves the other with its title.
void ObjectivesManager::ShowTitle() {
    const auto&        game  = GameState::GetInstance();
    const std::string& title = game.MissionName(static_cast<int>(game.currentMission));
    if (auto top = GameObject::Find("Top Content"))
        missionDescriptionText = top->GetComponentInChildren<Text>();
    if (missionDescriptionText)
        missionDescriptionText->text = title;
    else
        Log::Warning("ObjectivesManager on '{}': no text label in \"Top Content\"; no title",
                     name());
    auto mapObject = GameObject::Find("MiniMap");
    auto map       = mapObject ? mapObject->GetComponent<MiniMap>() : Ref<MiniMap>();
    if (map)
        map->SetLevelName(title);
    else
        Log::Warning("ObjectivesManager on '{}': no minimap \"MiniMap\"; no level name", name());
}

void ObjectivesManager::TrimObjectives() {
    const std::vector<int> kept = KeptObjectives(Current());
    // Runs from the end so that a removal doesn't shift the positions still to be checked. With
    // {0, 2} kept out of three: 2 stays, 1 is removed, 0 stays, and the old third entry is now at
    // 1. The map labels of removed entries aren't touched here or in UpdateStatus and keep the
    // state the scene gave them.
    for (int i = static_cast<int>(missionObjectives.size()) - 1; i >= 0; --i) {
        if (std::find(kept.begin(), kept.end(), i) == kept.end())
            missionObjectives = RemoveIndices(missionObjectives, i);
    }
    // Only a warning: a scene with two objectives where three are kept goes on with two, and later
    // uses of position 2 are caught by their range checks.
    if (missionObjectives.size() < kept.size())
        Log::Warning("ObjectivesManager on '{}': the scene has {} objectives; the mission keeps {}",
                     name(), missionObjectives.size(), kept.size());
}

// Gives back a new list without the entry at RemoveAt and leaves the original alone. An index
// outside the list removes nothing.
std::vector<Objectives> ObjectivesManager::RemoveIndices(const std::vector<Objectives>& list,
                                                         int                            RemoveAt) {
    std::vector<Objectives> copy;
    copy.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        if (static_cast<int>(i) != RemoveAt) copy.push_back(list[i]);
    return copy;
}

// Works in three passes: show labels and ticks, put in the mission's texts, then translate. It
// runs again after each completed objective. A position with a mission text is set back to the
// English term before each translation, so the lookup doesn't get its own earlier result there.
void ObjectivesManager::UpdateStatus() {
    for (auto& o : missionObjectives) {
        if (o.inMapObjective) {
            o.inMapObjective->gameObject()->SetActive(true);
            o.inMapObjective->text = o.objective;
        }
        if (o.inMapComplete) {
            o.inMapComplete->gameObject()->SetActive(true);
            o.inMapComplete->SetIsOn(o.isComplete);
        }
    }
    const Texts texts = MissionTexts(Current());
    // Stops at the shorter of the two, so a text for an objective the scene lacks is ignored.
    for (size_t i = 0; i < texts.size() && i < missionObjectives.size(); ++i) {
        if (!texts[i]) continue;
        missionObjectives[i].objective = texts[i];
        if (auto label = missionObjectives[i].inMapObjective) label->text = texts[i];
    }
    const auto& game = GameState::GetInstance();
    for (auto& o : missionObjectives) {
        // The translation replaces the term in the record itself, so banners and the completion
        // notice read the translated text.
        o.objective = game.GetLocalizedString(o.objective);
        if (o.inMapObjective) o.inMapObjective->text = o.objective;
    }
}

void ObjectivesManager::ShowFirstBanners() {
    const M current = Current();
    // There is no break after a match: a mission listed in two rows would get the banners of both.
    for (const OpeningRow& row : OpeningRows()) {
        if (std::find(row.missions.begin(), row.missions.end(), current) == row.missions.end())
            continue;
        for (const Opening& banner : row.banners) {
            // Only these two kinds index missionObjectives. A voice-over number such as 7 is not a
            // list position and mustn't be held to the list's size.
            const bool byIndex = banner.kind == Opening::Objective || banner.kind == Opening::Label;
            if (byIndex && banner.index >= static_cast<int>(missionObjectives.size())) {
                Log::Warning("ObjectivesManager on '{}': no objective {} for the first banner",
                             name(), banner.index);
                // Drops this banner only; the others in the row are still queued.
                continue;
            }
            switch (banner.kind) {
                case Opening::Objective:
                    ShowNotificiationAlert(missionObjectives[banner.index].objective, banner.after);
                    break;
                case Opening::Label: {
                    const auto& o     = missionObjectives[banner.index];
                    // An objective without a map label falls back to its record's text.
                    const auto  shown = o.inMapObjective ? o.inMapObjective->text : o.objective;
                    ShowNotificiationAlert(shown, banner.after);
                    break;
                }
                case Opening::Text:
                    ShowNotificiationAlert(banner.text, banner.after);
                    break;
                case Opening::VoiceOver:
                    // The delay is handed to the sound manager, so no coroutine is started here.
                    // Without a manager the voice-over is left out silently.
                    if (auto sound = LevelSoundManager::Instance())
                        sound->PlayLevelAVoiceOver(banner.index, banner.after);
                    break;
            }
        }
    }
}

// The index counts the cut list: in k_JungleDay_Easy, which keeps {0, 2}, the scene's third
// objective is completed with 1. An index outside the list is logged and changes nothing.
void ObjectivesManager::ObjectiveCompleted(int index) {
    if (index < 0 || index >= static_cast<int>(missionObjectives.size())) {
        Log::Error("INDEX OUT OF RANGE FOR OBJECTIVE = {}", index);
        return;
    }
    auto& objective      = missionObjectives[index];
    objective.isComplete = true;
    // This notice goes through notifier at once, while the delayed alerts below use
    // notificiationAlert. A second call for the same index shows it again.
    if (notifier) notifier->Picked(objective.objective);
    UpdateStatus();
}

// Translates at the time of the call and shows later. Each call starts its own coroutine, so
// alerts don't queue behind each other: one with a delay of 1 s appears before an earlier call's 5
// s.
void ObjectivesManager::ShowNotificiationAlert(const std::string& text, float time) {
    StartCoroutine(Show(GameState::GetInstance().GetLocalizedString(text), time));
}

// Only text is translated; addText is passed on as it is, so a caller that wants it translated has
// to do so first.
void ObjectivesManager::ShowNotificiationAlert(const std::string& text, const std::string& addText,
                                               float time) {
    StartCoroutine(Show2(GameState::GetInstance().GetLocalizedString(text), addText, time));
}

void ObjectivesManager::ShowNotificiationAlertColor(const std::string& text, float time,
                                                    const std::string& color) {
    StartCoroutine(ShowColor(GameState::GetInstance().GetLocalizedString(text), time, color));
}

// The strings are taken by value because the coroutine outlives the call that started it; a
// reference could dangle once the wait begins. The same holds for Show2 and ShowColor.
Routine ObjectivesManager::Show(std::string message, float delay) {
    co_await WaitForSeconds{delay};
    // Tested after the wait, as the notifier may have gone in the meantime; the message is then
    // dropped.
    if (notificiationAlert) notificiationAlert->Picked(message);
}

Routine ObjectivesManager::Show2(std::string message, std::string addText, float delay) {
    co_await WaitForSeconds{delay};
    if (notificiationAlert) notificiationAlert->Picked(message, addText);
}

Routine ObjectivesManager::ShowColor(std::string message, float delay, std::string color) {
    co_await WaitForSeconds{delay};
    // The colour string reaches the notifier exactly as the caller gave it.
    if (notificiationAlert) notificiationAlert->PickedColor(message, color);
}

void Objectives::DescribeFields(RecordBuilder<Objectives>& record) {
    // Scene data refers to these names, so they have to stay in step with it.
    record.Field("objective", &Objectives::objective)
        .Field("inMapObjective", &Objectives::inMapObjective)
        .Field("isComplete", &Objectives::isComplete)
        .Field("inMapComplete", &Objectives::inMapComplete);
}

REGISTER_COMPONENT(ObjectivesManager) {
    // The registered spellings, such as notificiationAlert and suicdeBombers, are part of the
    // scene format too; correcting one here alone would cut it off from its stored value.
    type.Field("missionObjectives", &ObjectivesManager::missionObjectives)
        .Field("notifier", &ObjectivesManager::notifier)
        .Field("notificiationAlert", &ObjectivesManager::notificiationAlert)
        .Field("missionDescriptionText", &ObjectivesManager::missionDescriptionText)
        .Field("gunners", &ObjectivesManager::gunners)
        .Field("suicdeBombers", &ObjectivesManager::suicdeBombers)
        .Field("snipers", &ObjectivesManager::snipers)
        .Field("bazookas", &ObjectivesManager::bazookas)
        .Field("gunnersDied", &ObjectivesManager::gunnersDied)
        .Field("suicideDied", &ObjectivesManager::suicideDied)
        .Field("snipersDied", &ObjectivesManager::snipersDied)
        .Field("bazookasDied", &ObjectivesManager::bazookasDied)
        .Method("ObjectiveCompleted", &ObjectivesManager::ObjectiveCompleted)
        .Method("UpdateStatus", &ObjectivesManager::UpdateStatus);
}
