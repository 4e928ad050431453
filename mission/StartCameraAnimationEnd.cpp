/*
 * Carries out a mission's opening steps when the start camera's animation state is left. Rows maps
 * each listed mission to an ordered list of steps, and OnStateExit passes the steps of the current
 * mission to Run, which carries out each one directly or through a helper. A mission without a row
 * gets no steps. A missing manager is logged and the steps after it still run. The animator passed
 * along is also the object that log messages refer to.
 */
#include "mission/StartCameraAnimationEnd.h"

#include <array>
#include <vector>

#include "core/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "mission/Checkpoint.h"
#include "mission/GameController.h"
#include "mission/LevelObjects_Shared.h"
#include "mission/LevelSoundManager.h"
#include "mission/ObjectivesManager.h"
#include "player/LevelLoadFade.h"

namespace {

using M = GameState::AllMissions;

// One entry of a mission's list. Only ObjectiveText and MapLabel read objective and after; the
// other kinds leave both at 0. The helpers below fill the fields by position, so their order must
// stay kind, objective, after.
struct Step {
    enum Kind {
        Fade,            // a black screen fade from the controller's template, 1 s
        Begin,           // GameController.BeginMission(1)
        ShowCheckpoint,  // the object tagged "Checkpoint", when there is one
        Music,           // the level's background music
        ObjectiveText,   // banner: the objective's text, `after` s later
        MapLabel,        // banner: the text of the objective's label in the map panel
        AnimatorOff,     // the camera's animator switched off
        Deactivate,      // the camera's object deactivated
    };
    Kind  kind;
    int   objective = 0;
    float after     = 0;  // s
};

struct Row {
    M                 mission;
    std::vector<Step> steps;
};

constexpr Step kFade{Step::Fade};
constexpr Step kBegin{Step::Begin};
constexpr Step kCheckpoint{Step::ShowCheckpoint};
constexpr Step kMusic{Step::Music};
constexpr Step kAnimatorOff{Step::AnimatorOff};
constexpr Step kDeactivate{Step::Deactivate};
constexpr Step Objective(int i, float after) {
    return {Step::ObjectiveText, i, after};
}
constexpr Step Label(int i, float after) {
    return {Step::MapLabel, i, after};
}

// Built on the first call and shared by later ones. Steps run from left to right, so the order
// inside a row is behaviour: the jungle night row deactivates the camera's object last, after its
// banner has been requested. In the hostage row the banners are set for 2 s and 9 s, which puts 7
// s between them.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {M::k_CompoundDay_Gunners, {kBegin, kFade}},
        {M::k_JungleNight_First,
         {kCheckpoint, kFade, kBegin, kMusic, Objective(0, 1), kAnimatorOff, kDeactivate}},
        {M::k_TunnelBombs, {kFade, Label(0, 2), kAnimatorOff, kBegin}},
        {M::k_JungleDay_Hostages, {kFade, Label(0, 2), Label(1, 9), kAnimatorOff, kBegin}},
        {M::k_CompoundNight_Boss, {kFade, kAnimatorOff, kBegin}},
        {M::k_CompoundNight_StealthHostage, {kFade, kAnimatorOff, kBegin}},
        {M::k_SeaPortFirst, {kFade, kAnimatorOff, kBegin}},
        {M::k_SeaPortSniper, {kFade, kAnimatorOff, kBegin}},
        {M::k_SeaPortEnemySnipers, {kFade, kAnimatorOff, kBegin}},
        {M::k_SeaPortEnemyBazookas, {kFade, kAnimatorOff, kBegin}},
    };
    return rows;
}

void Fade(const Animator& camera) {
    auto controller = GameController::instance;
    if (!controller || !controller->levelLoadFadeObject)
        return levelobjects::LogMissing(camera, "fade template (levelLoadFadeObject)", "no fade");
    // The tag and the fade go to a fresh copy, and the template keeps its own state.
    Ref<GameObject> fade = Instantiate(controller->levelLoadFadeObject);
    fade->tag            = "fadein";
    if (auto fader = fade->GetComponent<LevelLoadFade>())
        fader->FadeAndLoadLevel(Color(0, 0, 0, 1), 1, false);
}

// Passes 1 to BeginMission, where the widening in StartCamScript passes 0.
void Begin(const Animator& camera) {
    if (auto controller = GameController::instance)
        controller->BeginMission(1);
    else
        levelobjects::LogMissing(camera, "mission controller", "the mission does not begin");
}

// Shows the map panel's text for one objective. The checks run in order, so the list is read only
// once the manager exists and the index is below its size: index 1 with a single objective fails 1
// < 1 and is logged instead. Just the upper bound is tested, so index must not be negative; the
// table uses 0 and 1.
void MapLabelBanner(const Animator& camera, int index, float after) {
    auto       objectives = ObjectivesManager::instance;
    const bool known      = objectives &&
                       index < static_cast<int>(objectives->missionObjectives.size()) &&
                       objectives->missionObjectives[static_cast<size_t>(index)].inMapObjective;
    if (!known)
        return levelobjects::LogMissing(camera, "map label of objective " + std::to_string(index),
                                        "no banner");
    levelobjects::Banner(
        camera, objectives->missionObjectives[static_cast<size_t>(index)].inMapObjective->text,
        after);
}

void Run(Animator& animator, const Step& step) {
    switch (step.kind) {
        case Step::Fade:
            return Fade(animator);
        case Step::Begin:
            return Begin(animator);
        case Step::ShowCheckpoint:
            if (auto checkpoint = levelobjects::TaggedCheckpoint(animator)) checkpoint->Enable();
            return;
        case Step::Music:
            if (auto sound = LevelSoundManager::instance)
                sound->PlayBackGroundMusic();
            else
                levelobjects::LogMissing(animator, "level sound manager", "no music");
            return;
        case Step::ObjectiveText:
            return levelobjects::Banner(
                animator, levelobjects::ObjectiveText(animator, step.objective), step.after);
        case Step::MapLabel:
            return MapLabelBanner(animator, step.objective, step.after);
        case Step::AnimatorOff:
            // Switching the animator off does not end the list: the loop in OnStateExit goes on to
            // the steps that follow, such as Begin.
            return animator.SetEnabled(false);
        case Step::Deactivate:
            return animator.gameObject()->SetActive(false);
    }
}

}  // namespace

// The search does not stop at the first match, so a mission must keep a single row; with a second
// one, the steps of both would run.
void StartCameraAnimationEnd::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    const M current = GameState::GetInstance().currentMission;
    for (const Row& row : Rows())
        if (row.mission == current)
            for (const Step& step : row.steps) Run(animator, step);
}

REGISTER_STATE_BEHAVIOUR(StartCameraAnimationEnd);
