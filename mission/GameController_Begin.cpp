// GameController: the begin of play, the stealth hints and the per-mission steps of the begin.

#include <vector>

#include "engine/base/Log.h"
#include "mission/GameController.h"
#include "mission/GameController_Shared.h"
#include "mission/LevelSoundManager.h"
#include "mission/ObjectivesManager.h"
#include "player/PlayerWeapons.h"

using mission::M;

namespace {

// One step of a mission's begin, as data.
struct BeginStep {
    // Each kind reads its own fields: the two banners and the voice-over use after, Banner also
    // text, VoiceOver and Alarm index. PrimaryGun and LockMovement read none.
    enum Kind { ObjectiveBanner, Banner, PrimaryGun, LockMovement, VoiceOver, Alarm } kind;
    // Handed on to the banner or voice-over call. The steps of a row are all issued in one pass,
    // so each delay counts from the begin and not from the step before.
    float       after = 0;  // s
    int         index = 0;  // voice-over or sound index
    const char* text  = nullptr;
};

constexpr BeginStep Objective(float after) {
    return {BeginStep::ObjectiveBanner, after};
}
constexpr BeginStep Banner(const char* text, float after) {
    return {BeginStep::Banner, after, 0, text};
}
constexpr BeginStep VoiceOver(int index, float after) {
    return {BeginStep::VoiceOver, after, index};
}
constexpr BeginStep kPrimaryGun{BeginStep::PrimaryGun};
constexpr BeginStep kLockMovement{BeginStep::LockMovement};
// A negative sound raises the alarm in silence, because PlayAlarmSound returns before it asks for
// the sound manager.
constexpr BeginStep Alarm(int sound) {
    return {BeginStep::Alarm, 0, sound};
}

constexpr const char* kZoomIn = "Zoom-In your gun view before shooting.";

// FadeInAndBegin compares every row with the current mission and does not stop at a match, so two
// rows for one mission would both run.
struct BeginRow {
    M                      mission;
    std::vector<BeginStep> steps;  // in order
};

// Missions without a row do nothing further at the begin.
const std::vector<BeginRow>& BeginRows() {
    // Built on the first call and kept, so the reference handed out stays valid between calls.
    static const std::vector<BeginRow> rows = {
        {M::k_JungleDay_Hostages, {kPrimaryGun}},
        {M::k_JungleNight_Sniper, {Objective(1), kLockMovement, Banner(kZoomIn, 3)}},
        {M::k_CompoundNight_Boss, {Objective(1), kPrimaryGun}},
        {M::k_CompoundDay_Gunners, {Objective(1), kPrimaryGun}},
        {M::k_JungleDaySniper_Legendary,
         {Objective(1), VoiceOver(3, 2), kLockMovement, Banner(kZoomIn, 3)}},
        {M::k_SeaPortFirst, {Objective(2), kPrimaryGun}},
        {M::k_SeaPortEnemySnipers, {Objective(2), kPrimaryGun}},
        {M::k_SeaPortEnemyBazookas, {Objective(2), kPrimaryGun}},
        {M::k_SeaPortSniper, {Objective(1), kLockMovement}},
        {M::k_SeaPortSniper2, {Objective(1), kLockMovement}},
        {M::k_SeaPortNight_CarGunners, {Objective(1), kLockMovement}},
        {M::k_SeaPortNight_Escape, {Objective(1), kLockMovement}},
        {M::k_SeaPortNight_CarProtect, {Objective(1)}},
        {M::k_SeaPortNight_Thunder, {Objective(1)}},
        {M::k_SeaPortNight_Flares, {Objective(1), kLockMovement, Alarm(-1)}},
    };
    return rows;
}

// The stealth missions' hints, s after BeginMission's wait.
struct Hint {
    // Added to the wait given to BeginMission: with a wait of 3 the four hints are asked for at
    // 10, 20, 24 and 33 s.
    float       after;
    const char* text;  // nullptr: the recommended weapon
};
constexpr Hint kStealthHints[] = {
    {7, nullptr},
    {17, "<color=cyan>Attack enemies silently from back side.</color>"},
    {21, "<color=cyan>Hide behind the walls when they are around.</color>"},
    {30, "<color=cyan>Enemies will kill the hostages when they are Alerted</color>"},
};
constexpr const char* kHaveSilencedPistol =
    " =<color=cyan> M1911-S</color>, <color=orange>Scroll</color> <color=cyan>middle mouse "
    "button</color> to get<color=cyan> M1911-S</color> gun";
constexpr const char* kBuySilencedPistol =
    " =<color=cyan> M1911-S</color>, Buy <color=cyan> M1911-S</color> from Shop, else use "
    "<color=cyan>Knife</color>";

}  // namespace

// Splits the begin in two: what must happen at once is done here, the rest in FadeInAndBegin after
// the wait. Until then missionBegun is not set by this path.
void GameController::BeginMission(float wait) {
    // This mission has its enemies out and the player held before the wait runs, while
    // missionBegun is still unset. Its begin row asks for the banner and the lock again later.
    if (mission::IsMission({M::k_SeaPortSniper})) {
        ObjectiveBanner(1);
        disablePlayerMovement = true;
        SpawnMissionEnemies();
    }
    // The step is named by a string, so renaming the method means changing this text as well; the
    // compiler does not tie the two together.
    Invoke("FadeInAndBegin", wait);
    if (mission::IsMission({M::k_TunnelHostages_Legendary, M::k_JungleNightStealth_Legendary,
                            M::k_CompoundNight_StealthHostage, M::k_PathwayRescue_Hostage}))
        QueueStealthHints(wait);
}

// Queues all hints in one go, ahead of the begin, which is why the wait is added to each delay.
// Nothing here takes them back if the mission ends or the alarm is raised sooner.
void GameController::QueueStealthHints(float wait) {
    auto objectives = ObjectivesManager::Instance();
    if (!objectives) return mission::LogMissing(*this, "objectives manager", "no stealth hints");
    const auto& game           = GameState::GetInstance();
    using Gun                  = GameState::AllGuns;
    // The gun counts as carried whether it is in hand or in either slot. The result only picks the
    // wording of the weapon hint; no weapon is changed.
    const bool carriesSilenced = game.currentWeapon == Gun::M1911S ||
                                 game.primaryWeapon == Gun::M1911S ||
                                 game.secondaryWeapon == Gun::M1911S;
    for (const Hint& hint : kStealthHints) {
        // A hint with text is a plain banner. The one without takes the form with a localized
        // title, and its body depends on the gun carried.
        if (hint.text)
            objectives->ShowNotificiationAlert(hint.text, wait + hint.after);
        else
            objectives->ShowNotificiationAlert(
                game.GetLocalizedString("Recommended Weapon"),
                carriesSilenced ? kHaveSilencedPistol : kBuySilencedPistol, wait + hint.after);
    }
}

// The notification banner with the first objective's text.
void GameController::ObjectiveBanner(float seconds) {
    // The list is tested for being empty before its first element is read below; a missing manager
    // and an empty list end in the same log line.
    auto objectives = ObjectivesManager::Instance();
    if (!objectives || objectives->missionObjectives.empty())
        return mission::LogMissing(*this, "first objective", "no objective banner");
    objectives->ShowNotificiationAlert(objectives->missionObjectives[0].objective, seconds);
}

// Hands the view from the start camera to the main camera, marks play as begun, then runs the
// mission's row in order. Missing scene objects are logged or passed over, so the mission begins
// even in an incomplete scene.
void GameController::FadeInAndBegin() {
    // The start-camera render step disables the Camera component and leaves its object alone, so
    // the object can still be found by its tag here.
    if (Ref<GameObject> main = GameObject::FindWithTag("MainCamera")) {
        if (auto camera = main->GetComponent<Camera>()) camera->SetEnabled(true);
    } else {
        mission::LogMissing(*this, "main camera", "not switched on");
    }
    // Missions without a start camera leave this reference empty, so there is nothing to switch
    // off.
    if (startCam) startCam->SetEnabled(false);
    missionBegun = true;

    const M current = mission::CurrentMission();
    for (const BeginRow& row : BeginRows()) {
        if (row.mission != current) continue;
        for (const BeginStep& step : row.steps) {
            switch (step.kind) {
                case BeginStep::ObjectiveBanner:
                    ObjectiveBanner(step.after);
                    break;
                case BeginStep::Banner:
                    // Without an objectives manager this banner is dropped without a log line,
                    // unlike the objective banner above.
                    if (auto objectives = ObjectivesManager::Instance())
                        objectives->ShowNotificiationAlert(step.text, step.after);
                    break;
                case BeginStep::PrimaryGun:
                    // An unassigned weapon1 and one without PlayerWeapons both give an empty
                    // reference, so one branch reports either case.
                    if (auto weapons =
                            weapon1 ? weapon1->GetComponent<PlayerWeapons>() : Ref<PlayerWeapons>())
                        weapons->SelectWeaponPrimary();
                    else
                        mission::LogMissing(*this, "weapon holder on weapon1",
                                            "the primary gun is not selected");
                    break;
                case BeginStep::LockMovement:
                    // Nothing in the begin clears this again; the player stays in place until
                    // other code resets the flag.
                    disablePlayerMovement = true;
                    break;
                case BeginStep::VoiceOver:
                    if (auto sound = LevelSoundManager::Instance())
                        sound->PlayLevelAVoiceOver(step.index, step.after);
                    break;
                case BeginStep::Alarm:
                    // Runs at once and reaches the soldiers present at this moment. Those spawned
                    // later are not sent by this call, though alarmRaised stays set.
                    RaiseAlarm(step.index);
                    break;
            }
        }
    }
}
